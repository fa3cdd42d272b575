#include "app/sharing/VelmoAppShare.h"

#include "framework/Network/HostTable.h"

namespace app {

namespace {

std::string onStaticHost(char const* path)
{
    auto& hosts = kd::HostTable::shared();
    return (hosts.hasRole("static") ? hosts.baseUrl("static") : std::string()) + path;
}

} // namespace

std::string VelmoAppShare::downloadPageUrl()
{
    return onStaticHost(downloadPagePath);
}

std::string VelmoAppShare::logoUrl()
{
    return onStaticHost(logoPath);
}

} // namespace app
