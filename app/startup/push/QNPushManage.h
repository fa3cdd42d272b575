#pragma once

#include "app/startup/services/KDApnsApi.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Application;
}

namespace app {

// The app's push manager: it registers the device's push token with the main API host (role
// "api", which the usage log of the app's pages shares), records every pushed message in the usage log and uploads the log at once, shows a
// message that arrives while the app is in front as an alert, and clears the badge. The
// application delegate makes one and keeps it for the process. Main thread only.
class QNPushManage final : public base::Object
    , public KDApnsApiDelegate
    , public ui::AlertViewDelegate {
    BASE_CLASS(QNPushManage)
public:
    static constexpr char const* hostRole = "api";
    // The token registration's push types.
    static constexpr int pushTypeAccepting = 0;
    static constexpr int pushTypeDeclined = 1;

    static std::shared_ptr<QNPushManage> create();

    std::shared_ptr<KDApnsApi> const& aPNSApi() const { return m_aPNSApi; }
    base::Value const& pushDict() const { return m_pushDict; }
    void setPushDict(base::Value pushDict) { m_pushDict = std::move(pushDict); }
    std::int32_t pushType() const { return m_pushType; }
    void setPushType(std::int32_t pushType) { m_pushType = pushType; }

    // Registers the token (lower-case hex) with the device, app and user; nothing without one.
    void sendToken(std::optional<std::string> const& token, int pushType);
    // A registration the server accepted ("status" 0 or none) is remembered in the app state.
    void sendDeviceTokenFinish(base::Dictionary const& reply) override;
    // Clears the badge, records "poll" (and "pc" when the message opened the app) and commits
    // the usage log at once; in front, shows the message in an alert.
    void showPush(base::Dictionary const& payload, bool active);
    void clearRemoteNotification(ui::Application& application, bool fore);

private:
    QNPushManage() = default;

    std::shared_ptr<KDApnsApi> m_aPNSApi;
    base::Value m_pushDict;
    std::int32_t m_pushType = 0;
};

} // namespace app
