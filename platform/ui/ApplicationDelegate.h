#pragma once

#include "platform/base/Forward.h"

#include <memory>
#include <string>

namespace ui {

class Application;
class Window;

// The app's side of the application object, made by class name at launch. Called in this
// order: did-finish-launching, did-become-active; later will-resign-active, did-enter-background,
// will-enter-foreground (then did-become-active), will-terminate, memory warnings, URLs and
// remote notifications as they come. Every operation is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(Application&, base::Dictionary const& /*options*/) { return true; }
    virtual void applicationDidBecomeActive(Application&) { }
    virtual void applicationWillResignActive(Application&) { }
    virtual void applicationDidEnterBackground(Application&) { }
    virtual void applicationWillEnterForeground(Application&) { }
    virtual void applicationWillTerminate(Application&) { }
    virtual void applicationDidReceiveMemoryWarning(Application&) { }

    virtual void applicationDidRegisterUserNotificationSettings(Application&, int /*types*/) { }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, base::Data const&) { }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, std::string const&) { }
    virtual void applicationDidReceiveRemoteNotification(Application&, base::Dictionary const& /*payload*/) { }

    // The delegate's main window.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// A delegate that takes incoming URLs with the sending application; preferred when present.
class ApplicationOpenUrlDelegate {
public:
    virtual ~ApplicationOpenUrlDelegate() = default;
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application&, std::string const& url,
        std::string const& sourceApplication, base::Value const& annotation)
        = 0;
};

// The older entry for incoming URLs, used when the delegate lacks the one above.
class ApplicationHandleUrlDelegate {
public:
    virtual ~ApplicationHandleUrlDelegate() = default;
    virtual bool applicationHandleOpenURL(Application&, std::string const& url) = 0;
};

} // namespace ui
