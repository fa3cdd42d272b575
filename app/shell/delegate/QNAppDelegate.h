#pragma once

#include "app/shell/delegate/KarvoAppDelegate.h"

#include <string>
#include <vector>

namespace app {

class QNPushManage;
class VelmoAppHandler;

// The application delegate, made by class name when the application launches (create() runs
// its initialiser). Made: installApp(), the social libraries' registrations, the URL dispatcher,
// the start record, the request header, the push manager. Launched: status bar, version
// bookkeeping, the window with the tab container in the drag-back navigation controller, a
// launch notification shown 2 s later, remote-notification registration, analytics, shake to
// edit. Active: the badge cleared and the usage log's launch event sent at once. Incoming URLs
// go to the dispatcher and are always accepted. It keeps the window, the dispatcher and the push
// manager for the life of the process. Main thread only.
class QNAppDelegate : public KarvoAppDelegate
    , public ui::ApplicationOpenUrlDelegate
    , public ui::ApplicationHandleUrlDelegate {
    BASE_CLASS(QNAppDelegate)
public:
    static std::shared_ptr<QNAppDelegate> create();

    // Settings (ApplicationConfig "secrets") holding the social and analytics app keys.
    static constexpr char const* weiboAppKeySetting = "weiboAppKey";
    static constexpr char const* analyticsAppKeySetting = "analyticsAppKey";
    static constexpr double launchNotificationDelay = 2.0;
    // The notification types badge, sound and alert.
    static constexpr int notificationTypes = 7;
    static constexpr int statusBarLightContent = 1;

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
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application& application, std::string const& url,
        std::string const& sourceApplication, base::Value const& annotation) override;
    bool applicationHandleOpenURL(ui::Application& application, std::string const& url) override;

    // What the start-up did, in order, by step name (the console shows it; tests read it).
    std::vector<std::string> const& startUpSteps() const { return m_steps; }

private:
    void init();
    void versionBookkeeping();

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<VelmoAppHandler> m_appHandler;
    std::shared_ptr<QNPushManage> m_pushManage;
    std::vector<std::string> m_steps;
};

} // namespace app
