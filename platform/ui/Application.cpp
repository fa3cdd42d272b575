/*
 * Drives the single application object: it makes the delegate by class name, then moves it through
 * the Active, Inactive and Background states. At each step it calls the delegate first, then posts
 * the matching notification. Hand-overs and registration answers are posted to the main run loop
 * and act on shared() when they run, so they see the state of that later turn. Requests to the
 * system are appended to record vectors that only reset() clears. Windows are held weakly and
 * sorted by level on each read.
 */
#include "platform/ui/Application.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/Digest.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ui {

Application& Application::shared()
{
    // Made on first use and kept for the life of the process; resetForTesting() reuses the same
    // object.
    static std::shared_ptr<Application> const application = std::make_shared<Application>();
    return *application;
}

void Application::resetForTesting()
{
    shared().reset();
}

// Returns every member to the default it is declared with; a member added to the class needs a
// line here too.
void Application::reset()
{
    m_delegate.reset();
    m_terminated = false;
    m_terminationHandler = nullptr;
    m_state = ApplicationState::Inactive;
    m_notices.clear();
    m_otherApp = {};
    m_handOvers.clear();
    m_incomingUrls.clear();
    m_badge = 0;
    m_badgeHistory.clear();
    m_statusBarHidden = false;
    m_statusBarStyle = 0;
    m_statusBarOrientation = 1;
    m_networkActivity = false;
    m_statusBarCalls.clear();
    m_canOpen.clear();
    m_openedExternal.clear();
    m_registered = false;
    m_registrationCalls.clear();
    m_notificationsAllowed = true;
    m_shakeToEdit = false;
    m_windows.clear();
    m_keyWindow.reset();
}

// argc and argv are not read. When launch fails, the run loop is never started.
int Application::main(int, char**, std::string const& delegateClassName)
{
    if (!shared().launch(delegateClassName))
        return 1;
    base::RunLoop::main().run();
    return 0;
}

bool Application::launch(std::string const& delegateClassName)
{
    return launch(delegateClassName, base::Dictionary());
}

bool Application::launch(std::string const& delegateClassName, base::Dictionary const& options)
{
    // The cast yields null both when the registry makes nothing and when it makes an object that
    // is not an ApplicationDelegate. Either way launch fails and the current delegate and state
    // are left as they were.
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(base::ClassRegistry::shared().create(delegateClassName));
    if (!delegate)
        return false;
    m_delegate = delegate;
    m_terminated = false;
    m_state = ApplicationState::Inactive;
    bool accepted = delegate->applicationDidFinishLaunchingWithOptions(*this, options);
    // The URL is opened only when the delegate accepted the launch and the option is text; a
    // non-text source becomes an empty string. Order: did-finish-launching, then the URL, then
    // did-become-active.
    if (auto url = options.find(launchOptionsUrlKey); accepted && url && url->isText()) {
        auto source = options.get(launchOptionsSourceApplicationKey);
        openIncomingUrl(url->text(), source.isText() ? source.text() : std::string());
    }
    becomeActive();
    return true;
}

void Application::post(char const* name)
{
    base::NotificationCenter::defaultCenter().post(name);
}

void Application::becomeActive()
{
    // Prevents a second did-become-active while the app is already active.
    if (m_state == ApplicationState::Active)
        return;
    m_state = ApplicationState::Active;
    if (auto delegate = m_delegate)
        delegate->applicationDidBecomeActive(*this);
    post(base::notifications::applicationDidBecomeActive);
}

void Application::resignActive()
{
    // The state flips only after the callback and the notification, so both still see Active.
    if (m_state != ApplicationState::Active)
        return;
    if (auto delegate = m_delegate)
        delegate->applicationWillResignActive(*this);
    post(base::notifications::applicationWillResignActive);
    m_state = ApplicationState::Inactive;
}

void Application::enterBackground()
{
    // With another app in front, pressing home only clears that app; the state is already
    // Background, so goToBackground returns at once.
    m_otherApp = {};
    goToBackground();
}

void Application::goToBackground()
{
    if (m_state == ApplicationState::Background)
        return;
    // From Active this sends will-resign first; from Inactive, resignActive does nothing and only
    // the background callbacks follow.
    resignActive();
    m_state = ApplicationState::Background;
    if (auto delegate = m_delegate)
        delegate->applicationDidEnterBackground(*this);
    post(base::notifications::applicationDidEnterBackground);
}

void Application::switchToOtherApp(OtherApp app)
{
    // Recorded at once, while the state change waits for the next run-loop turn. A terminate in
    // between cancels the change but not the record.
    m_handOvers.push_back(app);
    base::RunLoop::main().post([app = std::move(app)] {
        auto& application = shared();
        if (application.m_terminated)
            return;
        application.goToBackground();
        // Set after goToBackground, which leaves m_otherApp alone, so the other app stays named as
        // in front.
        application.m_otherApp = app;
    });
}

void Application::returnFromOtherApp(std::function<void()> const& answer)
{
    // Only a live app in the background comes to the front. Otherwise the answer, when one is
    // given, runs at once in the current state.
    if (m_state == ApplicationState::Background && !m_terminated)
        comeToFront(answer);
    else if (answer)
        answer();
}

void Application::enterForeground()
{
    if (m_state != ApplicationState::Background)
        return;
    comeToFront(nullptr);
}

void Application::comeToFront(std::function<void()> const& whileInactive)
{
    // Coming to the front by any road drops the home-screen notices and any app in front.
    m_notices.clear();
    m_otherApp = {};
    if (auto delegate = m_delegate)
        delegate->applicationWillEnterForeground(*this);
    post(base::notifications::applicationWillEnterForeground);
    // Set after will-enter-foreground and its notification, so the step runs in Inactive and
    // becomeActive() then sends did-become-active.
    m_state = ApplicationState::Inactive;
    if (whileInactive)
        whileInactive();
    becomeActive();
}

void Application::addNotice(std::string text, std::function<void()> open)
{
    m_notices.push_back({ std::move(text), std::move(open) });
}

bool Application::openNotice(std::size_t index)
{
    if (m_state != ApplicationState::Background || m_terminated || index >= m_notices.size())
        return false;
    // Moved out first because comeToFront() clears m_notices, which would destroy the function
    // before it ran.
    auto open = std::move(m_notices[index].open);
    comeToFront(open);
    return true;
}

void Application::terminate()
{
    if (m_terminated)
        return;
    // Set before the delegate is told, so a terminate from inside the callback or handler returns
    // at once. The state then becomes Background with no callbacks or notifications.
    m_terminated = true;
    if (auto delegate = m_delegate)
        delegate->applicationWillTerminate(*this);
    m_state = ApplicationState::Background;
    // Taken out first: the handler may end the process, or terminate again.
    if (auto handler = std::exchange(m_terminationHandler, nullptr))
        handler();
}

void Application::receiveMemoryWarning()
{
    if (auto delegate = m_delegate)
        delegate->applicationDidReceiveMemoryWarning(*this);
    post(base::notifications::applicationDidReceiveMemoryWarning);
}

bool Application::openIncomingUrl(std::string const& url, std::string const& sourceApplication)
{
    return openIncomingUrl(url, sourceApplication, base::Value());
}

bool Application::openIncomingUrl(std::string const& url, std::string const& sourceApplication, base::Value const& annotation)
{
    bool answer = false;
    auto delegate = m_delegate;
    // Prefers the interface that takes a source and annotation, then falls back to the URL-only
    // one. A delegate with neither gives false. Every call is recorded, answered or not.
    if (auto withSource = std::dynamic_pointer_cast<ApplicationOpenUrlDelegate>(delegate))
        answer = withSource->applicationOpenURLSourceApplicationAnnotation(*this, url, sourceApplication, annotation);
    else if (auto older = std::dynamic_pointer_cast<ApplicationHandleUrlDelegate>(delegate))
        answer = older->applicationHandleOpenURL(*this, url);
    m_incomingUrls.push_back({ url, sourceApplication, answer });
    return answer;
}

void Application::receiveRemoteNotification(base::Dictionary const& payload)
{
    if (auto delegate = m_delegate)
        delegate->applicationDidReceiveRemoteNotification(*this, payload);
}

bool Application::deliverRemoteNotification(base::Dictionary const& payload)
{
    // Both Active and Inactive count as in front.
    if (m_state != ApplicationState::Background) {
        receiveRemoteNotification(payload);
        return true;
    }
    if (auto text = alertTextOf(payload); !text.empty())
        addNotice(std::move(text), [payload] { shared().receiveRemoteNotification(payload); });
    return false;
}

std::string Application::alertTextOf(base::Dictionary const& payload)
{
    // Example: {"aps":{"alert":"Hi"}} and {"aps":{"alert":{"body":"Hi"}}} both give "Hi"; any
    // other shape gives an empty string.
    auto const& alert = payload.get("aps")["alert"];
    if (alert.isText())
        return alert.text();
    auto const& body = alert["body"];
    return body.isText() ? body.text() : std::string();
}

void Application::completeRemoteRegistration(base::Data const& deviceToken)
{
    m_registered = true;
    if (auto delegate = m_delegate)
        delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, deviceToken);
}

void Application::failRemoteRegistration(std::string const& error)
{
    if (auto delegate = m_delegate)
        delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    m_badge = number;
    // Every call is recorded, repeats included.
    m_badgeHistory.push_back(number);
}

void Application::setStatusBarHidden(bool hidden, bool animated)
{
    // Each call is recorded, but windows refit only when the hidden state actually changes.
    bool const changed = m_statusBarHidden != hidden;
    m_statusBarHidden = hidden;
    m_statusBarCalls.push_back({ "hidden", hidden ? 1 : 0, animated });
    // Before system 7 a window's root view keeps clear of the status bar: it moves when the bar
    // comes or goes.
    if (changed)
        for (auto const& window : windows())
            window->fitRootViewToStatusBar();
}

void Application::setStatusBarStyle(int style, bool animated)
{
    m_statusBarStyle = style;
    m_statusBarCalls.push_back({ "style", style, animated });
}

void Application::setStatusBarOrientation(int orientation, bool animated)
{
    m_statusBarOrientation = orientation;
    m_statusBarCalls.push_back({ "orientation", orientation, animated });
}

Rect Application::statusBarFrame() const
{
    if (m_statusBarHidden)
        return {};
    // Spans the screen's width at the top, with the screen's status bar height.
    return { 0, 0, Screen::main().bounds().width(), Screen::main().statusBarHeight() };
}

static std::string schemeOf(std::string const& url)
{
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool Application::openExternal(std::string const& url)
{
    // Recorded before the check, so refused URLs appear too.
    m_openedExternal.push_back(url);
    if (!canOpenExternal(url))
        return false;
    // The app that opens the URL comes to the front, as for any other hand-over.
    auto const scheme = schemeOf(url);
    // Example: "tel:123" is handed to "the app that opens tel: URLs", with an empty errand and the
    // URL kept.
    auto name = scheme == "http" || scheme == "https" ? std::string("the browser") : "the app that opens " + scheme + ": URLs";
    switchToOtherApp({ std::move(name), "", url });
    return true;
}

bool Application::canOpenExternal(std::string const& url) const
{
    auto scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    // Scripted answers override the defaults, so setCanOpenScheme("http", false) blocks http too.
    if (auto it = m_canOpen.find(scheme); it != m_canOpen.end())
        return it->second;
    return scheme == "http" || scheme == "https";
}

void Application::setCanOpenScheme(std::string const& scheme, bool canOpen)
{
    // Appending a colon runs the scheme through schemeOf, so "HTTP" is stored as "http", as
    // lookups expect.
    m_canOpen[schemeOf(scheme + ":")] = canOpen;
}

void Application::registerUserNotificationSettings(int types)
{
    m_registrationCalls.push_back("settings " + std::to_string(types));
    // The system answers on a later turn of the run loop.
    base::RunLoop::main().post([types] {
        auto& app = shared();
        if (auto delegate = app.m_delegate)
            delegate->applicationDidRegisterUserNotificationSettings(app, types);
    });
}

void Application::registerForRemoteNotifications()
{
    m_registrationCalls.push_back("register");
    answerRegistration();
}

void Application::registerForRemoteNotificationTypes(int types)
{
    m_registrationCalls.push_back("types " + std::to_string(types));
    answerRegistration();
}

void Application::answerRegistration()
{
    // The allowed flag is read when the task runs, not when the request was made. Success also
    // marks the app registered.
    base::RunLoop::main().post([] {
        auto& app = shared();
        if (app.m_notificationsAllowed)
            app.completeRemoteRegistration(deviceToken());
        else
            app.failRemoteRegistration(notificationsRefusedError);
    });
}

base::Data Application::deviceToken()
{
    // SHA-512 of a fixed prefix and the device id, cut to its first 32 bytes, so the same device
    // id always gives the same token.
    auto digest = base::digest(base::DigestAlgorithm::Sha512, "push device token|" + base::DeviceIds::openUdid());
    digest.resize(32);
    return digest;
}

void Application::unregisterForRemoteNotifications()
{
    m_registered = false;
    m_registrationCalls.push_back("unregister");
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> live;
    // Expired windows are skipped. stable_sort keeps windows of the same level in the order they
    // were added, with the lowest level first.
    for (auto const& weak : m_windows) {
        if (auto window = weak.lock())
            live.push_back(window);
    }
    std::stable_sort(live.begin(), live.end(), [](auto const& a, auto const& b) { return a->windowLevel() < b->windowLevel(); });
    return live;
}

void Application::addWindow(std::shared_ptr<Window> const& window)
{
    // Prunes dead entries on each addition so the weak list does not grow with closed windows.
    std::erase_if(m_windows, [](auto const& weak) { return weak.expired(); });
    m_windows.push_back(window);
}

void Application::setKeyWindow(std::shared_ptr<Window> const& window)
{
    auto old = m_keyWindow.lock();
    // Setting the current key window again does nothing. A null window clears the key window after
    // the old one resigns.
    if (old == window)
        return;
    // Updated before either callback, so both the resigning and the new window see the new key
    // window.
    m_keyWindow = window;
    if (old)
        old->resignKeyWindow();
    if (window)
        window->becomeKeyWindow();
}

std::shared_ptr<Responder> Application::nextResponder() const
{
    // The chain continues to the delegate only when it is also a Responder; otherwise it ends
    // here.
    return std::dynamic_pointer_cast<Responder>(m_delegate);
}

std::shared_ptr<View> Application::systemAlertInFront() const
{
    auto alerts = AlertView::visibleAlerts();
    // The last visible alert in show order is the front-most.
    return alerts.empty() ? nullptr : alerts.back();
}

std::shared_ptr<Responder> Application::motionResponder() const
{
    // While an alert is up, motions go nowhere, even when a key window exists.
    if (systemAlertInFront())
        return nullptr;
    auto window = keyWindow();
    if (!window)
        return nullptr;
    if (auto responder = window->firstResponder())
        return responder;
    return window;
}

} // namespace ui
