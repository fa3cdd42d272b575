/*
 * Forwards each URL RenRen returns with, and each sender check, to the RenRen library; the handler
 * holds no state of its own.
 */
#include "app/share/handlers/VelmoAppHandlerRenRen.h"

#include "platform/sdk/Renren.h"

namespace app {

void VelmoAppHandlerRenRen::handleOpenURL(std::shared_ptr<net::Url> const& url)
{
    sdk::Renren::handleOpenUrl(url);
}

bool VelmoAppHandlerRenRen::acceptsSourceApplication(std::string_view sourceApplication) const
{
    return sdk::Renren::isExpectedSender(sourceApplication);
}

} // namespace app
