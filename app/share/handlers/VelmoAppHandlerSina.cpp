/*
 * Hands each URL Weibo returns with to the Weibo library, with this handler as its delegate, and
 * rebroadcasts every response the library passes back.
 */
#include "app/share/handlers/VelmoAppHandlerSina.h"

#include "platform/base/NotificationCenter.h"
#include "platform/sdk/Weibo.h"

namespace app {

void VelmoAppHandlerSina::handleOpenURL(std::shared_ptr<net::Url> const& url)
{
    sdk::Weibo::handleOpenUrl(url, base::sharedFrom(this));
}

bool VelmoAppHandlerSina::acceptsSourceApplication(std::string_view sourceApplication) const
{
    return sdk::Weibo::isExpectedSender(sourceApplication);
}

void VelmoAppHandlerSina::didReceiveWeiboResponse(std::shared_ptr<sdk::WeiboResponse> const& response)
{
    // Posted with no sender object; the response travels only in the userInfo, under "response".
    base::NotificationCenter::defaultCenter().post(KDAppSinaDidResponseNotification, nullptr,
        base::Dictionary { { "response", response } });
}

} // namespace app
