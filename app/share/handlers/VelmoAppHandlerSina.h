#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"
#include "platform/sdk/WeiboMessages.h"

namespace app {

// Posted for every answer Weibo returns with (a shared message or a sign-in), with
// {"response": the sdk::WeiboResponse}.
inline constexpr char const* KDAppSinaDidResponseNotification = "KDAppSinaDidResponseNotification";

// Takes the URLs Weibo reopens the app with and hands them to the Weibo library, as its
// delegate; the library's answer is broadcast at once. Main thread only.
class VelmoAppHandlerSina final : public VelmoAppHandlerBase
    , public sdk::WeiboDelegate {
    BASE_CLASS(VelmoAppHandlerSina)
public:
    void handleOpenURL(std::shared_ptr<net::Url> const& url) override;
    bool acceptsSourceApplication(std::string_view sourceApplication) const override;

    void didReceiveWeiboResponse(std::shared_ptr<sdk::WeiboResponse> const& response) override;
};

} // namespace app
