/*
 * Reads a JSON hosts file into role/URL pairs, with an optional CA file path, and checks that each
 * host accepts a TCP connection. authorityOf splits an http or https URL into host and port, and
 * startConnecting begins a non-blocking connect to every address the host resolves to.
 * checkHostsReachable starts every host's connects before waiting on any, then polls each host's
 * sockets against one shared deadline, so the whole check takes at most `timeout` seconds.
 * Failures come back as a single line in `error`.
 */
#include "tools/mirelle/HostCheck.h"

#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netdb.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace mirelle {

namespace {

struct Authority {
    std::string host;
    std::string port;
};

bool authorityOf(std::string const& url, Authority& authority)
{
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return false;
    auto scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https")
        return false;
    auto rest = url.substr(schemeEnd + 3);
    auto text = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = text.rfind('@'); at != std::string::npos)
        text = text.substr(at + 1);
    std::string host = text;
    std::string port = scheme == "https" ? "443" : "80";
    if (!text.empty() && text[0] == '[') {
        auto close = text.find(']');
        if (close == std::string::npos)
            return false;
        host = text.substr(1, close - 1);
        // A bracketed literal with no ':' after ']' keeps the default port.
        if (close + 1 < text.size() && text[close + 1] == ':')
            port = text.substr(close + 2);
    } else if (auto colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    authority = { host, port };
    return !host.empty() && !port.empty();
}

// A non-blocking connect to each address of the host; answers the sockets in progress and
// whether one connected at once.
struct Attempt {
    std::vector<int> sockets;
    bool connected = false;
};

// If resolving fails, the attempt is empty, which the caller reports as unreachable. The first
// connect that succeeds at once ends the loop, so later addresses are not tried. Sockets still in
// progress stay open, and the caller closes them.
Attempt startConnecting(Authority const& authority)
{
    Attempt attempt;
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(authority.host.c_str(), authority.port.c_str(), &hints, &found) != 0)
        return attempt;
    for (auto* address = found; address; address = address->ai_next) {
        int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        if (connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            attempt.connected = true;
            close(fd);
            break;
        }
        if (errno == EINPROGRESS)
            attempt.sockets.push_back(fd);
        else
            close(fd);
    }
    freeaddrinfo(found);
    return attempt;
}

} // namespace

bool readHostsFile(std::string const& path, std::vector<HostEntry>& hosts, std::string& error)
{
    std::string caFile;
    return readHostsFile(path, hosts, caFile, error);
}

bool readHostsFile(std::string const& path, std::vector<HostEntry>& hosts, std::string& caFile, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "can't read the hosts file " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto document = base::parseJson(text.str());
    if (!document || !document->isDictionary() || !(*document)["hosts"].isDictionary()) {
        error = "the hosts file " + path + " is malformed (expected {\"hosts\": {\"role\": \"http://host:port\", ...}})";
        return false;
    }
    auto const& ca = (*document)["trustedCaFile"];
    if (!ca.isNil() && !ca.isText()) {
        error = "the hosts file " + path + " is malformed (\"trustedCaFile\" is not a path)";
        return false;
    }
    if (ca.isText()) {
        std::filesystem::path caPath(ca.text());
        // A relative CA path is taken from the hosts file's directory: "ca.pem" named in
        // "/etc/m/hosts.json" becomes "/etc/m/ca.pem".
        if (caPath.is_relative())
            caPath = std::filesystem::path(path).parent_path() / caPath;
        // The error_code overload makes an unreadable path answer false instead of throwing.
        std::error_code unreadable;
        if (!std::filesystem::is_regular_file(caPath, unreadable)) {
            error = "the CA file " + caPath.string() + " that " + path + " names does not exist";
            return false;
        }
        caFile = caPath.string();
    }
    // `hosts` is cleared only after the CA entry passes; a bad URL later still returns false,
    // leaving the entries before it already added.
    hosts.clear();
    for (auto const& [role, url] : (*document)["hosts"].dictionary()) {
        Authority authority;
        if (!url.isText() || !authorityOf(url.text(), authority)) {
            error = "the hosts file " + path + " is malformed (\"" + role + "\" is not an http or https URL)";
            return false;
        }
        hosts.push_back({ role, url.text() });
    }
    return true;
}

bool checkHostsReachable(std::vector<HostEntry> const& hosts, double timeout, std::string& error)
{
    struct Pending {
        HostEntry const* host;
        Attempt attempt;
    };
    std::vector<Pending> pending;
    for (auto const& host : hosts) {
        Authority authority;
        if (!authorityOf(host.url, authority)) {
            error = "host " + host.role + " (" + host.url + ") is not an http or https URL";
            return false;
        }
        pending.push_back({ &host, startConnecting(authority) });
    }
    // A single deadline covers every host. The connects were all started together, so the time one
    // host waits was also available to the others.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    for (auto& entry : pending) {
        auto& sockets = entry.attempt.sockets;
        while (!entry.attempt.connected && !sockets.empty()) {
            // The time left is recomputed before each poll and truncated to milliseconds; at zero
            // or less, the host's remaining sockets are given up.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            std::vector<pollfd> waiting;
            for (int fd : sockets)
                waiting.push_back({ fd, POLLOUT, 0 });
            if (left <= 0 || poll(waiting.data(), waiting.size(), static_cast<int>(left)) <= 0)
                break;
            std::vector<int> still;
            for (auto const& item : waiting) {
                // A socket with no events is still connecting. Any event, whether POLLOUT, POLLERR
                // or POLLHUP, ends that socket's attempt, and SO_ERROR decides whether it
                // connected.
                if (!item.revents) {
                    still.push_back(item.fd);
                    continue;
                }
                int problem = 0;
                socklen_t length = sizeof(problem);
                getsockopt(item.fd, SOL_SOCKET, SO_ERROR, &problem, &length);
                // One address connecting is enough for the host; the loop then stops, and the
                // sockets still pending are closed below.
                if (problem == 0)
                    entry.attempt.connected = true;
                close(item.fd);
            }
            sockets = still;
        }
        for (int fd : sockets)
            close(fd);
        sockets.clear();
    }
    // The error names the first unreached role in the file's order, not the first to time out.
    for (auto const& entry : pending) {
        if (!entry.attempt.connected) {
            error = "host " + entry.host->role + " (" + entry.host->url + ") is unreachable";
            return false;
        }
    }
    return true;
}

} // namespace mirelle
