#pragma once

#include "platform/base/Object.h"
#include "platform/ui/ApplicationDelegate.h"

#include <memory>

namespace ui {
class Window;
}

namespace app {

class QNPushManage;
class VelmoAppHandler;

// The shared code's application delegate base: no window of its own.
class KarvoAppDelegate : public base::Object
    , public ui::ApplicationDelegate {
    BASE_CLASS(KarvoAppDelegate)
public:
    virtual std::shared_ptr<ui::Window> getAppWindow() const { return nullptr; }
};

// The app's delegate. Made, it registers with the social libraries, makes the URL dispatcher and
// the push manager, records the start and hands the device header to every later request. At
// launch it keeps the version bookkeeping, builds the window with the tab container in the
// drag-back navigation controller, registers for pushes and starts the analytics client. It is
// the one entry for pushes, the device token, activation and URLs from other apps (every URL is
// accepted). Main thread only.
class QNAppDelegate : public KarvoAppDelegate
    , public ui::ApplicationOpenUrlDelegate
    , public ui::ApplicationHandleUrlDelegate {
    BASE_CLASS(QNAppDelegate)
public:
    // A delegate after its creation steps (installApp() must have run).
    static std::shared_ptr<QNAppDelegate> create();
    // The creation steps (registration, dispatcher, start record, header, push manager); once.
    void init();

    std::shared_ptr<ui::Window> getAppWindow() const override { return m_window; }
    std::shared_ptr<ui::Window> window() const override { return m_window; }
    std::shared_ptr<VelmoAppHandler> const& appHandler() const { return m_appHandler; }
    std::shared_ptr<QNPushManage> const& pushManage() const { return m_pushManage; }

    void registerApp();
    void showNotification(base::Dictionary const& payload);
    void initNotification(ui::Application& application);

    bool applicationDidFinishLaunchingWithOptions(ui::Application& application, base::Dictionary const& options) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationDidReceiveRemoteNotification(ui::Application& application, base::Dictionary const& payload) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application, base::Data const& token) override;
    // No token (notifications refused): nothing is sent; the log says why.
    void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application& application, std::string const& error) override;
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application& application, std::string const& url,
        std::string const& sourceApplication, base::Value const& annotation) override;
    bool applicationHandleOpenURL(ui::Application& application, std::string const& url) override;

    // The setting names of the two app keys.
    static constexpr char const* weiboAppKeySetting = "weiboAppKey";
    static constexpr char const* analyticsAppKeySetting = "analyticsAppKey";

private:
    bool m_initialised = false;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<VelmoAppHandler> m_appHandler;
    std::shared_ptr<QNPushManage> m_pushManage;
};

} // namespace app
