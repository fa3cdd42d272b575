/*
 * Answers interface lookups either from a provider that tests install or from the host's
 * getifaddrs list. lookup copies the provider under a mutex and calls it after releasing the lock,
 * so a provider may itself call setProvider without deadlock. An empty provider falls through to
 * readHost.
 */
#include "platform/base/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace base {

namespace {

std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

NetworkInterfaces::Provider& currentProvider()
{
    static NetworkInterfaces::Provider provider;
    return provider;
}

} // namespace

void NetworkInterfaces::setProvider(Provider provider)
{
    std::lock_guard lock(providerMutex());
    currentProvider() = std::move(provider);
}

std::optional<InterfaceAddresses> NetworkInterfaces::lookup(std::string const& hostName)
{
    Provider provider;
    {
        std::lock_guard lock(providerMutex());
        provider = currentProvider();
    }
    return provider ? provider(hostName) : readHost(hostName);
}

std::optional<InterfaceAddresses> NetworkInterfaces::readHost(std::string const& hostName)
{
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;

    std::string name = hostName;
    // "*" takes the name of the first entry in the list that has an IPv4 address and no loopback
    // flag. When there is none, name stays empty, the loop below never runs and the result is no
    // value.
    if (name == "*") {
        name.clear();
        for (auto* entry = list; entry; entry = entry->ifa_next) {
            if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && !(entry->ifa_flags & IFF_LOOPBACK)) {
                name = entry->ifa_name;
                break;
            }
        }
    }

    std::optional<InterfaceAddresses> found;
    for (auto* entry = list; entry && !name.empty(); entry = entry->ifa_next) {
        if (name != entry->ifa_name)
            continue;
        // Any entry with a matching name makes the result present, even one with no address. A
        // known interface without addresses therefore yields empty fields rather than no value.
        if (!found)
            found.emplace();
        if (!entry->ifa_addr)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            auto const* address = reinterpret_cast<sockaddr_in const*>(entry->ifa_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                found->ipv4.emplace_back(text);
        } else if (entry->ifa_addr->sa_family == AF_PACKET) {
            auto const* link = reinterpret_cast<sockaddr_ll const*>(entry->ifa_addr);
            // Only six-byte link addresses fill the MAC. If several such entries match, the last
            // one read wins.
            if (link->sll_halen == 6) {
                MacAddress mac;
                std::memcpy(mac.data(), link->sll_addr, mac.size());
                found->mac = mac;
            }
        }
    }
    ::freeifaddrs(list);
    return found;
}

} // namespace base
