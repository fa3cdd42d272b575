/*
 * Hands each URL WeChat returns with to the WeChat library, with this handler as its delegate, and
 * rebroadcasts every response the library passes back.
 */
#include "app/share/handlers/VelmoAppHandlerWeixin.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/sdk/Wechat.h"

namespace app {

void VelmoAppHandlerWeixin::handleOpenURL(std::shared_ptr<net::Url> const& url)
{
    sdk::Wechat::handleOpenUrl(url, base::sharedFrom(this));
}

bool VelmoAppHandlerWeixin::acceptsSourceApplication(std::string_view sourceApplication) const
{
    return sdk::Wechat::isExpectedSender(sourceApplication);
}

void VelmoAppHandlerWeixin::onResp(std::shared_ptr<sdk::WechatResponse> const& response)
{
    // The key here is "resp", unlike Weibo's "response"; observers read the response by that name.
    base::NotificationCenter::defaultCenter().post(KDBAppWeixinDidResponseNotification, nullptr,
        base::Dictionary { { "resp", response } });
}

} // namespace app
