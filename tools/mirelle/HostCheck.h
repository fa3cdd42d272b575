#pragma once

#include <string>
#include <vector>

namespace mirelle {

struct HostEntry {
    std::string role;
    std::string url;
};

// Reads a hosts file ({"hosts": {"role": "http://host:port/path", ...}, "trustedCaFile": ...});
// false with `error` (one line) when it can't be read, isn't that shape or holds a URL that
// isn't http(s).
bool readHostsFile(std::string const& path, std::vector<HostEntry>& hosts, std::string& error);
// The same, with the path of the CA file it names in `caFile` ("" when it names none).
bool readHostsFile(std::string const& path, std::vector<HostEntry>& hosts, std::string& caFile, std::string& error);

// Tries a TCP connection to each host (all at once, `timeout` seconds at most); false with
// `error` naming the first role whose server does not answer.
bool checkHostsReachable(std::vector<HostEntry> const& hosts, double timeout, std::string& error);

} // namespace mirelle
