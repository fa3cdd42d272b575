#pragma once

#include "platform/base/Value.h"

#include <string>
#include <vector>

namespace kd {

// The servers by role ("envelope", "api", "passport", ...): read from the bundle's hosts.json,
// with entries of the file named by MIRELLE_HOSTS taking precedence. No host is written in code;
// by default the roles point at the stand-in servers on loopback. One instance, which can't be
// copied. Main thread only.
class HostTable {
public:
    HostTable(HostTable const&) = delete;
    HostTable& operator=(HostTable const&) = delete;

    static HostTable& shared();
    static void resetForTesting();

    // The base URL of a role, without a trailing "/"; "" (and a log line) for an unknown role.
    std::string baseUrl(std::string const& role) const;
    bool hasRole(std::string const& role) const;
    // Every role's base URL as the table holds it, in the file's order.
    std::vector<std::string> baseUrls() const;
    // The CA file the transport trusts besides the system's, "" when none is configured.
    std::string trustedCaFile() const;

private:
    HostTable() = default;
    // For the reset to the defaults only.
    HostTable& operator=(HostTable&&) = default;
    void load() const;

    mutable bool m_loaded = false;
    mutable base::Dictionary m_roles;
    mutable std::string m_caFile;
};

} // namespace kd
