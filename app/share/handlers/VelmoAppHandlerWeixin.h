#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/sdk/WechatMessages.h"

namespace app {

// Posted for every answer WeChat returns with (a shared message, a sign-in or a payment), with
// {"resp": the sdk::WechatResponse}; observers take the kind they know.
using kd::KDBAppWeixinDidResponseNotification;

// Takes the URLs WeChat reopens the app with and hands them to the WeChat library, as its
// delegate; the library's answer is broadcast at once. Main thread only.
class VelmoAppHandlerWeixin final : public VelmoAppHandlerBase
    , public sdk::WechatDelegate {
    BASE_CLASS(VelmoAppHandlerWeixin)
public:
    void handleOpenURL(std::shared_ptr<net::Url> const& url) override;
    bool acceptsSourceApplication(std::string_view sourceApplication) const override;

    void onResp(std::shared_ptr<sdk::WechatResponse> const& response) override;
};

} // namespace app
