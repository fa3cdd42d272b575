#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"
#include "platform/base/Value.h"
#include "platform/sdk/QqMessages.h"

namespace app {

// Posted for a QQ sign-in's outcome: {"logintag": 0} signed in, {"logintag": 1, "cancelled":
// bool} not signed in, {"logintag": 2} no network.
inline constexpr char const* KDAppQQDidResponseNotification = "KDAppQQDidResponseNotification";
// Posted for a URL from QQ that is no sign-in return (the answer to a QQ or QZone share), with
// {"url": the net::Url}.
inline constexpr char const* VelmoAppHandlerQQMessageDidResponseNotification = "VelmoAppHandlerQQMessageDidResponseNotification";

// Takes the URLs QQ reopens the app with. A share's answer is broadcast as it came; a sign-in
// return is read just enough to drop a failed one, then handed to the QQ library, whose
// authorisation object tells its own session delegate (the QQ channel that signed in). The
// handler's own sign-in callbacks broadcast the outcome to every QQ channel. Main thread only.
class VelmoAppHandlerQQ final : public VelmoAppHandlerBase
    , public sdk::QqApiDelegate
    , public sdk::QqSessionDelegate {
    BASE_CLASS(VelmoAppHandlerQQ)
public:
    // The "logintag" values.
    static constexpr int loginTagSignedIn = 0;
    static constexpr int loginTagNotSignedIn = 1;
    static constexpr int loginTagNoNetwork = 2;

    void handleOpenURL(std::shared_ptr<net::Url> const& url) override;
    bool acceptsSourceApplication(std::string_view sourceApplication) const override;

    // Posts KDAppQQDidResponseNotification with `userInfo`.
    void sendNotification(base::Dictionary userInfo);

    void didLogin() override;
    void didNotLogin(bool cancelled) override;
    void didNotNetwork() override;
};

} // namespace app
