#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace base {

using MacAddress = std::array<std::uint8_t, 6>;

// What the system tells about one network interface: its hardware address (when it has one)
// and its IPv4 addresses in dotted form, in the system's order.
struct InterfaceAddresses {
    std::optional<MacAddress> mac;
    std::vector<std::string> ipv4;
};

// The host's network interfaces, behind a provider that tests replace. The app's interface
// names are mapped to the host's by the device profile; the host name "*" stands for the first
// interface that isn't the loopback and has an IPv4 address.
class NetworkInterfaces {
public:
    using Provider = std::function<std::optional<InterfaceAddresses>(std::string const& hostName)>;

    // Null restores the host's real interfaces.
    static void setProvider(Provider provider);
    static std::optional<InterfaceAddresses> lookup(std::string const& hostName);
    // The real answer, read with getifaddrs.
    static std::optional<InterfaceAddresses> readHost(std::string const& hostName);
};

} // namespace base
