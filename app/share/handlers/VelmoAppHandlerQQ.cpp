#include "app/share/handlers/VelmoAppHandlerQQ.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"

namespace app {

namespace {

// A sign-in return failed when the first query part beginning with "error" is anything but
// "error=0". NOTE: that first part decides even when it is "error_description". A failed return
// is dropped without a word, so the QQ channel keeps its callbacks for the next try.
bool reportsFailure(std::string const& query)
{
    for (auto const& part : base::split(query, "&")) {
        if (part.starts_with("error"))
            return part != "error=0";
    }
    return false;
}

} // namespace

void VelmoAppHandlerQQ::handleOpenURL(std::shared_ptr<net::Url> const& url)
{
    if (!url)
        return;
    if (!sdk::QqAuthorization::canHandleOpenUrl(url)) {
        base::NotificationCenter::defaultCenter().post(VelmoAppHandlerQQMessageDidResponseNotification, nullptr,
            base::Dictionary { { "url", url } });
        return;
    }
    if (reportsFailure(url->query()))
        return;
    if (url->query().empty()) {
        sendNotification({ { "logintag", loginTagNotSignedIn }, { "cancelled", true } });
        return;
    }
    auto protector = base::sharedFrom(this);
    sdk::QqApi::handleOpenUrl(url, protector);
    if (sdk::QqAuthorization::canHandleOpenUrl(url))
        sdk::QqAuthorization::handleOpenUrl(url);
}

bool VelmoAppHandlerQQ::acceptsSourceApplication(std::string_view sourceApplication) const
{
    return sdk::QqApi::isExpectedSender(sourceApplication);
}

void VelmoAppHandlerQQ::sendNotification(base::Dictionary userInfo)
{
    base::NotificationCenter::defaultCenter().post(KDAppQQDidResponseNotification, nullptr, std::move(userInfo));
}

void VelmoAppHandlerQQ::didLogin()
{
    sendNotification({ { "logintag", loginTagSignedIn } });
}

void VelmoAppHandlerQQ::didNotLogin(bool cancelled)
{
    sendNotification({ { "logintag", loginTagNotSignedIn }, { "cancelled", cancelled } });
}

void VelmoAppHandlerQQ::didNotNetwork()
{
    sendNotification({ { "logintag", loginTagNoNetwork } });
}

} // namespace app
