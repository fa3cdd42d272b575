#pragma once

#include "platform/base/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class ApplicationDelegate;
class View;
class Window;

enum class ApplicationState { Active,
    Inactive,
    Background };

// The one application object: launches the delegate by class name and drives its life cycle,
// keeps the windows (weakly, back to front by level) and the key window, and records what the
// app asks of the system (badge, status bar, external URLs, notification registration) so tests
// can read it. Life-cycle changes also post the platform notifications. Main thread only.
class Application : public Responder {
    BASE_CLASS(Application)
public:
    // Launch option keys.
    static constexpr char const* launchOptionsRemoteNotificationKey = "remoteNotification";
    static constexpr char const* launchOptionsUrlKey = "url";
    static constexpr char const* launchOptionsSourceApplicationKey = "sourceApplication";

    static Application& shared();
    static void resetForTesting();

    // Launches, then serves the main run loop until it quits; 1 when the delegate cannot be made.
    static int main(int argc, char** argv, std::string const& delegateClassName);
    // Makes the delegate from the class registry and runs did-finish-launching then did-become-active.
    bool launch(std::string const& delegateClassName);
    bool launch(std::string const& delegateClassName, base::Dictionary const& options);
    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    ApplicationState applicationState() const { return m_state; }

    // The system's side of the life cycle (the program's console and tests call these).
    void becomeActive();
    void resignActive();
    // The home button: the app goes to the background, or, with another app in front, that
    // app leaves for the home screen.
    void enterBackground();
    void enterForeground();

    // The notices the phone shows on its home screen while the app is in the background (a
    // local notification that fired meanwhile), oldest first. Tapping one brings the app to the
    // front and runs the notice's step while the app is still inactive, after will-enter-foreground
    // and before did-become-active, as the phone hands the app what was tapped. Once the app is
    // in front, by any road, the home screen and its notices are gone.
    struct Notice {
        std::string text;
        std::function<void()> open;
    };
    void addNotice(std::string text, std::function<void()> open);
    std::vector<Notice> const& notices() const { return m_notices; }
    // False (and nothing happens) when the app is not in the background or there is no such notice.
    bool openNotice(std::size_t index);
    // Another app the phone shows in front of this one, which this one handed something to.
    struct OtherApp {
        // "WeChat", "QQ", "Alipay", "the browser"; empty when no other app is in front.
        std::string name;
        // What it was handed: "share", "payment", "sign-in"; empty when it was only opened.
        std::string errand;
        // The URL it was opened with, when the app handed the phone a URL to open (openExternal).
        std::string url;
    };
    // The app hands the phone over to another app (a message to share, a payment, a sign-in):
    // on the next turn of the run loop the other app comes to the front and this one resigns
    // active and goes to the background, as when a person switches apps. It stays there until
    // the other app hands the phone back (returnFromOtherApp), the person goes back to the app
    // (enterForeground, a notice) or to the home screen (enterBackground).
    void switchToOtherApp(OtherApp app);
    OtherApp const& otherAppInFront() const { return m_otherApp; }
    // Every hand-over to another app, in the order the app made them.
    std::vector<OtherApp> const& handOvers() const { return m_handOvers; }
    // The other app hands the phone back and reopens this one with its answer (a return URL,
    // its library's result): from the background the app comes to the front and `answer` runs
    // after will-enter-foreground and before did-become-active, as the phone hands an app the URL
    // it is opened with; in front, `answer` runs at once.
    void returnFromOtherApp(std::function<void()> const& answer);
    // The app ends: the delegate hears it will terminate (once), then the termination handler
    // runs, which on the phone is the end of the process.
    void terminate();
    bool isTerminated() const { return m_terminated; }
    // What ends the app once it has terminated; the host program installs it (the console's
    // program exits). Without one, as in tests, terminating only tells the delegate.
    void setTerminationHandler(std::function<void()> handler) { m_terminationHandler = std::move(handler); }
    void receiveMemoryWarning();
    // Hands an incoming URL to the delegate; answers and records what it said.
    bool openIncomingUrl(std::string const& url, std::string const& sourceApplication);
    bool openIncomingUrl(std::string const& url, std::string const& sourceApplication, base::Value const& annotation);
    void receiveRemoteNotification(base::Dictionary const& payload);
    // A remote notification as the phone delivers it: to the app at once while it is not in the
    // background (answers true); in the background, as a notice on the home screen when it has
    // an alert text, handed to the app when the person taps it (openNotice), else nowhere.
    bool deliverRemoteNotification(base::Dictionary const& payload);
    // The text a notification's alert shows: "aps" "alert" as text, or its "body".
    static std::string alertTextOf(base::Dictionary const& payload);
    void completeRemoteRegistration(base::Data const& deviceToken);
    void failRemoteRegistration(std::string const& error);

    struct IncomingUrl {
        std::string url;
        std::string sourceApplication;
        bool answer = false;
    };
    std::vector<IncomingUrl> const& incomingUrls() const { return m_incomingUrls; }

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);
    std::vector<int> const& badgeHistory() const { return m_badgeHistory; }

    // Status bar: style 0 default, 1 light; orientation 1-4 (0 unknown).
    struct StatusBarCall {
        std::string property; // "hidden", "style" or "orientation"
        int value = 0;
        bool animated = false;
        friend bool operator==(StatusBarCall const&, StatusBarCall const&) = default;
    };
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    int statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(int style, bool animated = false);
    int statusBarOrientation() const { return m_statusBarOrientation; }
    void setStatusBarOrientation(int orientation, bool animated = false);
    Rect statusBarFrame() const;
    std::vector<StatusBarCall> const& statusBarCalls() const { return m_statusBarCalls; }
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }

    // Handing URLs to other apps: every call is recorded; the answer comes from a per-scheme
    // script (http and https open by default, other schemes do not). A URL that opens is a
    // hand-over (switchToOtherApp): the browser, or the app of its scheme, comes to the front and
    // this app goes to the background.
    bool openExternal(std::string const& url);
    bool canOpenExternal(std::string const& url) const;
    void setCanOpenScheme(std::string const& scheme, bool canOpen);
    std::vector<std::string> const& openedExternal() const { return m_openedExternal; }

    // Remote notifications. Calls are recorded as "settings 7", "register", "types 7", "unregister".
    // A registration is answered on a later turn of the run loop, as the push service does:
    // with this device's token, or, when the user has refused the app notifications, with an
    // error.
    void registerUserNotificationSettings(int types);
    void registerForRemoteNotifications();
    void registerForRemoteNotificationTypes(int types);
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_registered; }
    std::vector<std::string> const& registrationCalls() const { return m_registrationCalls; }
    // The user's answer to whether the app may notify (yes until set).
    bool areNotificationsAllowed() const { return m_notificationsAllowed; }
    void setNotificationsAllowed(bool allowed) { m_notificationsAllowed = allowed; }
    // The token the push service gives this device: 32 bytes made from the device's id, the same
    // on every launch.
    static base::Data deviceToken();
    static constexpr char const* notificationsRefusedError = "remote notifications are not allowed for this app";

    bool applicationSupportsShakeToEdit() const { return m_shakeToEdit; }
    void setApplicationSupportsShakeToEdit(bool on) { m_shakeToEdit = on; }

    // Windows, back to front: by level, then in the order they were made.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    // Called by Window.
    void addWindow(std::shared_ptr<Window> const& window);
    void setKeyWindow(std::shared_ptr<Window> const& window);

    std::shared_ptr<Responder> nextResponder() const override;

    // A system alert (AlertView) shows in a window of its own, in front of the app's windows,
    // which holds the phone's key status while it is up: motions reach no screen and touches
    // reach only the alert. The app's windows keep their key window (keyWindow() still names it,
    // so the app can host views and open pages from an alert's answer) and their first
    // responders, which take events again once the last alert has gone. The front-most alert
    // up, else none.
    std::shared_ptr<View> systemAlertInFront() const;

    // The first responder of the key window, else the key window: where motions start; none
    // while a system alert is up.
    std::shared_ptr<Responder> motionResponder() const;

private:
    void post(char const* name);
    void reset();
    void answerRegistration();
    // Back from the background: will-enter-foreground, then `whileInactive`, then did-become-active.
    void comeToFront(std::function<void()> const& whileInactive);
    void goToBackground();

    std::shared_ptr<ApplicationDelegate> m_delegate;
    bool m_terminated = false;
    std::function<void()> m_terminationHandler;
    ApplicationState m_state = ApplicationState::Inactive;
    std::vector<Notice> m_notices;
    OtherApp m_otherApp;
    std::vector<OtherApp> m_handOvers;
    std::vector<IncomingUrl> m_incomingUrls;
    int m_badge = 0;
    std::vector<int> m_badgeHistory;
    bool m_statusBarHidden = false;
    int m_statusBarStyle = 0;
    int m_statusBarOrientation = 1;
    bool m_networkActivity = false;
    std::vector<StatusBarCall> m_statusBarCalls;
    std::map<std::string, bool> m_canOpen;
    std::vector<std::string> m_openedExternal;
    bool m_registered = false;
    std::vector<std::string> m_registrationCalls;
    bool m_notificationsAllowed = true;
    bool m_shakeToEdit = false;
    std::vector<std::weak_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
};

} // namespace ui
