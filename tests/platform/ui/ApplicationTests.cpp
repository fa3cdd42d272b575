/*
 * Tests the shared Application. Launch builds its delegate from a class name registered with
 * ClassRegistry. Lifecycle steps call the delegate's hooks, post platform notifications and move
 * the application state. Incoming URLs go to whichever open-URL interface the delegate implements.
 * The tests also cover the records Application keeps of requests to the system (badge, status bar,
 * external opens, push registration), window ordering and the key window, screen geometry taken
 * from the device profile, and sound players created from files. Delegate hooks write to a static
 * log because launch constructs the delegate itself and the test has no handle to it.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <fstream>
#include <functional>

namespace {

using namespace ui;

// A function-local static shared by every delegate instance. SetUp and individual steps clear it
// so that each check sees only its own calls.
std::vector<std::string>& delegateLog()
{
    static std::vector<std::string> log;
    return log;
}

class RecordingDelegate : public base::Object
    , public ApplicationDelegate {
    BASE_CLASS(RecordingDelegate)
public:
    RecordingDelegate() { delegateLog().push_back("init"); }
    bool applicationDidFinishLaunchingWithOptions(Application& app, base::Dictionary const& options) override
    {
        // The "who" option's text is logged next to the state as an integer. A launch without
        // "who" logs an empty word, which gives "launched  1" with two spaces.
        note("launched " + options.get("who").toText() + " " + std::to_string(static_cast<int>(app.applicationState())));
        return true;
    }
    void applicationDidBecomeActive(Application&) override { note("active"); }
    void applicationWillResignActive(Application&) override { note("resign"); }
    void applicationDidEnterBackground(Application&) override { note("background"); }
    void applicationWillEnterForeground(Application&) override { note("foreground"); }
    void applicationWillTerminate(Application&) override { note("terminate"); }
    void applicationDidReceiveMemoryWarning(Application&) override { note("memory"); }
    void applicationDidRegisterUserNotificationSettings(Application& app, int types) override
    {
        note("settings " + std::to_string(types));
        // Asking for remote registration from inside the settings hook is why a token entry
        // follows "settings" in the same run of the main loop.
        app.registerForRemoteNotifications();
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, base::Data const& token) override
    {
        note("token " + std::to_string(token.size()));
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, std::string const& error) override
    {
        note("failed " + error);
    }
    void applicationDidReceiveRemoteNotification(Application&, base::Dictionary const& payload) override
    {
        note("push " + payload.get("aps").toText());
    }

private:
    static void note(std::string what) { delegateLog().push_back(std::move(what)); }
};

class UrlDelegate : public RecordingDelegate
    , public ApplicationOpenUrlDelegate {
public:
    bool applicationOpenURLSourceApplicationAnnotation(Application&, std::string const& url, std::string const& source,
        base::Value const&) override
    {
        delegateLog().push_back("open " + url + " from " + source);
        // Accepts a URL only from one exact source string and refuses every other source, while
        // logging the call either way.
        return source == "com.tencent.xin";
    }
};

class OlderUrlDelegate : public RecordingDelegate
    , public ApplicationHandleUrlDelegate {
public:
    // A delegate with only the single-argument hook. It handles every URL it is given.
    bool applicationHandleOpenURL(Application&, std::string const& url) override
    {
        delegateLog().push_back("handle " + url);
        return true;
    }
};

class ApplicationTest : public testing_support::MirelleTest {
protected:
    Application& app = Application::shared();

    void SetUp() override
    {
        MirelleTest::SetUp();
        delegateLog().clear();
        auto& registry = base::ClassRegistry::shared();
        // Each class is registered by name with its parent's name and a factory. PlainObject can
        // be built but is not an ApplicationDelegate, so launching it fails.
        registry.registerClass("RecordingDelegate", "Object", [] { return std::make_shared<RecordingDelegate>(); });
        registry.registerClass("UrlDelegate", "RecordingDelegate", [] { return std::make_shared<UrlDelegate>(); });
        registry.registerClass("OlderUrlDelegate", "RecordingDelegate", [] { return std::make_shared<OlderUrlDelegate>(); });
        registry.registerClass("PlainObject", "Object", [] { return std::make_shared<base::Object>(); });
    }
    // Returns the names of the notifications posted since the last reset, in posting order.
    std::vector<std::string> posted() const
    {
        std::vector<std::string> names;
        for (auto const& record : base::NotificationCenter::defaultCenter().postLog())
            names.push_back(record.name);
        return names;
    }
};

TEST_F(ApplicationTest, LaunchMakesTheDelegateByNameAndDrivesItToActive)
{
    // An unknown class name and a class that is not a delegate both fail, and no delegate is left
    // set.
    EXPECT_FALSE(app.launch("NoSuchDelegate"));
    EXPECT_FALSE(app.launch("PlainObject"));
    EXPECT_EQ(app.delegate(), nullptr);

    base::Dictionary options;
    options.set("who", "push");
    ASSERT_TRUE(app.launch("RecordingDelegate", options));
    // Launch constructs the delegate, calls didFinishLaunching with the options, then makes the
    // app active. Of these steps, only becoming active posts a notification.
    EXPECT_EQ(delegateLog(), (std::vector<std::string> { "init", "launched push 1", "active" }));
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    EXPECT_EQ(posted(), (std::vector<std::string> { base::notifications::applicationDidBecomeActive }));
}

TEST_F(ApplicationTest, LifeCycleHooksRunWithTheirNotificationsAndStates)
{
    using namespace base::notifications;
    ASSERT_TRUE(app.launch("RecordingDelegate"));
    struct Case {
        char const* name;
        std::function<void(Application&)> step;
        std::vector<std::string> calls;
        std::vector<std::string> posts;
        ApplicationState state;
    } const cases[] = {
        { "resign", [](Application& a) { a.resignActive(); }, { "resign" }, { applicationWillResignActive }, ApplicationState::Inactive },
        { "active again", [](Application& a) { a.becomeActive(); }, { "active" }, { applicationDidBecomeActive }, ApplicationState::Active },
        { "background", [](Application& a) { a.enterBackground(); }, { "resign", "background" }, { applicationWillResignActive, applicationDidEnterBackground },
            ApplicationState::Background },
        { "background twice", [](Application& a) { a.enterBackground(); }, {}, {}, ApplicationState::Background },
        { "foreground", [](Application& a) { a.enterForeground(); }, { "foreground", "active" },
            { applicationWillEnterForeground, applicationDidBecomeActive }, ApplicationState::Active },
        { "memory", [](Application& a) { a.receiveMemoryWarning(); }, { "memory" }, { applicationDidReceiveMemoryWarning }, ApplicationState::Active },
        { "terminate", [](Application& a) { a.terminate(); }, { "terminate" }, {}, ApplicationState::Background },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        delegateLog().clear();
        // Clearing both logs before each step ensures every case sees only the calls and posts its
        // own step caused.
        base::NotificationCenter::defaultCenter().resetForTesting();
        c.step(app);
        EXPECT_EQ(delegateLog(), c.calls);
        EXPECT_EQ(posted(), c.posts);
        EXPECT_EQ(app.applicationState(), c.state);
    }
}

// Terminating ends the app the way its host does (the program exits): the delegate hears it
// first, the host's handler runs once, and a second terminate does nothing.
TEST_F(ApplicationTest, TerminatingTellsTheDelegateThenEndsTheAppOnce)
{
    ASSERT_TRUE(app.launch("RecordingDelegate"));
    delegateLog().clear();
    app.setTerminationHandler([] { delegateLog().push_back("ended"); });
    app.terminate();
    app.terminate();
    EXPECT_EQ(delegateLog(), (std::vector<std::string> { "terminate", "ended" }));
    EXPECT_TRUE(app.isTerminated());
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
}

// Each call relaunches with a fresh delegate. A delegate that implements neither URL interface
// gets no call, and the answer is false.
TEST_F(ApplicationTest, IncomingUrlsReachTheEntryTheDelegateHasAndAreRecorded)
{
    auto opened = [&](char const* delegateClass, char const* url, char const* source) {
        EXPECT_TRUE(app.launch(delegateClass));
        delegateLog().clear();
        bool answer = app.openIncomingUrl(url, source);
        return std::make_pair(answer, delegateLog());
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(opened("UrlDelegate", "wx123://pay", "com.tencent.xin"), std::make_pair(true, Calls { "open wx123://pay from com.tencent.xin" }));
    EXPECT_EQ(opened("UrlDelegate", "wx123://pay", "com.evil.app"), std::make_pair(false, Calls { "open wx123://pay from com.evil.app" }));
    EXPECT_EQ(opened("OlderUrlDelegate", "karvo://x", "any"), std::make_pair(true, Calls { "handle karvo://x" }));
    EXPECT_EQ(opened("RecordingDelegate", "karvo://y", "any"), std::make_pair(false, Calls {}));

    // Every incoming URL is kept in call order with its source and answer, including the refused
    // URL and the unhandled one.
    ASSERT_EQ(app.incomingUrls().size(), 4u);
    EXPECT_EQ(app.incomingUrls()[1].sourceApplication, "com.evil.app");
    EXPECT_FALSE(app.incomingUrls()[1].answer);
    EXPECT_TRUE(app.incomingUrls()[2].answer);
}

TEST_F(ApplicationTest, ALaunchUrlIsOpenedAfterLaunchingFinishes)
{
    base::Dictionary options;
    options.set(Application::launchOptionsUrlKey, "wx123://pay");
    options.set(Application::launchOptionsSourceApplicationKey, "com.tencent.xin");
    ASSERT_TRUE(app.launch("UrlDelegate", options));
    // A URL given in the launch options is opened after didFinishLaunching and before the app
    // becomes active.
    EXPECT_EQ(delegateLog(), (std::vector<std::string> { "init", "launched  1", "open wx123://pay from com.tencent.xin", "active" }));
}

TEST_F(ApplicationTest, RecordsWhatTheAppAsksOfTheSystem)
{
    app.setApplicationIconBadgeNumber(1);
    app.setApplicationIconBadgeNumber(0);
    // The badge history keeps every value in order, including the reset to 0.
    EXPECT_EQ(app.badgeHistory(), (std::vector<int> { 1, 0 }));

    app.setStatusBarHidden(true, /*animated=*/true);
    app.setStatusBarStyle(1);
    app.setStatusBarOrientation(3);
    // Each status bar call is recorded as kind, value and animated flag. Hiding is recorded as
    // value 1.
    EXPECT_EQ(app.statusBarCalls(), (std::vector<Application::StatusBarCall> { { "hidden", 1, true }, { "style", 1, false }, { "orientation", 3, false } }));

    app.setCanOpenScheme("WEIXIN", true);
    app.setCanOpenScheme("http", false);
    struct Case {
        char const* url;
        bool canOpen;
    } const cases[] = { { "weixin://app", true }, { "Weixin://x", true }, { "https://a.b", true }, { "http://a.b", false },
        { "mqq://x", false }, { "no scheme", false } };
    for (auto const& c : cases)
        EXPECT_EQ(app.canOpenExternal(c.url), c.canOpen) << c.url;
    EXPECT_TRUE(app.openExternal("weixin://app"));
    EXPECT_FALSE(app.openExternal("mqq://x"));
    // openExternal answers as canOpenExternal does and records every attempt, including ones that
    // were refused.
    EXPECT_EQ(app.openedExternal(), (std::vector<std::string> { "weixin://app", "mqq://x" }));

    app.setApplicationSupportsShakeToEdit(true);
    EXPECT_TRUE(app.applicationSupportsShakeToEdit());
}

TEST_F(ApplicationTest, RemoteNotificationRegistrationIsRecordedAndAnsweredByThePushService)
{
    ASSERT_TRUE(app.launch("RecordingDelegate"));
    delegateLog().clear();
    // The system's answer is queued on the main run loop, so nothing reaches the delegate until
    // the loop runs.
    app.registerUserNotificationSettings(7);
    EXPECT_TRUE(delegateLog().empty()) << "the system answers later";
    // The settings, then the registration the delegate asks for then: the device's token.
    base::RunLoop::main().runUntilIdle();
    // The token is 32 bytes, and deviceToken returns the same value on each call.
    EXPECT_EQ(delegateLog(), (std::vector<std::string> { "settings 7", "token 32" }));
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
    EXPECT_EQ(Application::deviceToken(), Application::deviceToken());

    // Tests may hand over anything.
    app.completeRemoteRegistration({ 1, 2, 3, 4 });
    app.failRemoteRegistration("no entitlement");
    base::Dictionary payload;
    payload.set("aps", "hello");
    app.receiveRemoteNotification(payload);
    EXPECT_EQ(delegateLog().back(), "push hello");

    // Notifications refused: the older registration, too, ends in an error.
    delegateLog().clear();
    app.unregisterForRemoteNotifications();
    app.setNotificationsAllowed(false);
    app.registerForRemoteNotificationTypes(7);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegateLog(), (std::vector<std::string> { std::string("failed ") + Application::notificationsRefusedError }));
    EXPECT_FALSE(app.isRegisteredForRemoteNotifications());
    // registrationCalls lists only requests the app made, including the "register" the delegate
    // issued from its settings hook. The completions, failures and pushes handed in by the test
    // are not listed.
    EXPECT_EQ(app.registrationCalls(), (std::vector<std::string> { "settings 7", "register", "unregister", "types 7" }));
}

class KeyWatcher : public Window {
public:
    // Must be pointed at a vector before the window's key state changes, because both hooks write
    // through it without a check.
    std::vector<std::string>* log = nullptr;
    void becomeKeyWindow() override { log->push_back(std::to_string(tag()) + " key"); }
    void resignKeyWindow() override { log->push_back(std::to_string(tag()) + " not key"); }
};

TEST_F(ApplicationTest, WindowsAreListedByLevelAndOneIsKey)
{
    std::vector<std::string> log;
    auto watched = [&](int tag, double level) {
        auto window = View::make<KeyWatcher>(Screen::main().bounds());
        window->setTag(tag);
        window->setWindowLevel(level);
        window->log = &log;
        return window;
    };
    auto main = watched(1, WindowLevel::Normal);
    auto alert = watched(2, WindowLevel::Alert);
    auto tips = watched(3, WindowLevel::StatusBar + 1);
    auto order = [&] {
        std::vector<int> tags;
        for (auto const& w : app.windows())
            tags.push_back(w->tag());
        return tags;
    };
    // Windows are listed by ascending level: Normal, then StatusBar + 1, then Alert. A new window
    // starts hidden.
    EXPECT_EQ(order(), (std::vector<int> { 1, 3, 2 }));
    EXPECT_TRUE(main->isHidden());

    main->makeKeyAndVisible();
    EXPECT_FALSE(main->isHidden());
    alert->makeKeyAndVisible();
    EXPECT_EQ(app.keyWindow(), alert);
    EXPECT_FALSE(main->isKeyWindow());
    // When another window becomes key, the previous key window resigns before the new one becomes
    // key.
    EXPECT_EQ(log, (std::vector<std::string> { "1 key", "1 not key", "2 key" }));

    // The application does not keep the window alive. Once it is released, it leaves the list, and
    // keyWindow becomes null rather than passing to main.
    alert.reset();
    EXPECT_EQ(order(), (std::vector<int> { 1, 3 }));
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_EQ(main->nextResponder().get(), &app);
}

TEST_F(ApplicationTest, ScreenAndStatusBarShapeTheApplicationFrame)
{
    auto& screen = Screen::main();
    EXPECT_EQ(screen.bounds(), (Rect { 0, 0, 320, 568 }));
    EXPECT_EQ(screen.currentModeSize(), (Size { 640, 1136 }));
    // The default profile is 320×568 points with a 640×1136 mode. The 20-point status bar is taken
    // off the top of the application frame.
    EXPECT_EQ(screen.applicationFrame(), (Rect { 0, 20, 320, 548 }));
    EXPECT_EQ(app.statusBarFrame(), (Rect { 0, 0, 320, 20 }));
    app.setStatusBarHidden(true);
    EXPECT_EQ(screen.applicationFrame(), (Rect { 0, 0, 320, 568 }));
    EXPECT_EQ(app.statusBarFrame(), (Rect {}));
    auto profile = base::DeviceProfile::phone(480, "6.0");
    profile.currentMode.reset();
    base::DeviceProfile::setCurrent(profile);
    EXPECT_FALSE(screen.currentModeSize());
    // With no current mode, currentModeSize is empty. The frame is 320×480 at the origin because
    // the status bar is still hidden from earlier in this test.
    EXPECT_EQ(screen.applicationFrame(), (Rect { 0, 0, 320, 480 }));
}

TEST_F(ApplicationTest, SoundsPlayByFileNameAndMissingFilesMakeNone)
{
    auto path = tempRoot() / "shake sound.wav";
    std::ofstream(path) << "RIFF";
    // A file URL with a percent-encoded space finds the same file as the plain path, yet each
    // create returns its own nonzero id. A missing file gives 0.
    auto byUrl = SoundPlayer::create("file://" + (tempRoot() / "shake%20sound.wav").string());
    auto byPath = SoundPlayer::create(path.string());
    auto missing = SoundPlayer::create((tempRoot() / "shake_get.caf").string());
    EXPECT_NE(byUrl, 0u);
    EXPECT_NE(byPath, byUrl);
    EXPECT_EQ(missing, 0u);
    SoundPlayer::play(byUrl);
    SoundPlayer::play(missing);
    SoundPlayer::play(byPath);
    SoundPlayer::dispose(byPath);
    SoundPlayer::play(byPath);
    // Only the file name is recorded. Playing id 0 and playing a disposed id record nothing.
    EXPECT_EQ(SoundPlayer::played(), (std::vector<std::string> { "shake sound.wav", "shake sound.wav" }));
}

} // namespace
