/*
 * Tests KDNavigationViewCTL's forwarding. forwardTo opens a screen by class name, made either by
 * class with initWithParams or from a registered storyboard scene, and hands it a copy of its
 * parameters with a forwardKey added. The controller records each key against its class in
 * forwordDict, and canDealForward later uses that record to tell whether an appearance
 * notification came from a forwarded screen. The fixture sets the clock, roots a
 * CountingNavigation in a key window, and captures log lines for the failure cases.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDBaseViewCTL;
using kd::KDNavigationViewCTL;

// A screen that notes how it was made and every parameter hand-over.
class ForwardedScreen : public KDBaseViewCTL {
    BASE_CLASS(ForwardedScreen)
public:
    std::vector<std::string> steps;
    void initWithParams(base::Value const& params) override
    {
        // The step is logged before the base call, while setParameters logs after it, so steps
        // shows the order in which the two run.
        steps.push_back("initWithParams");
        KDBaseViewCTL::initWithParams(params);
    }
    void setParameters(base::Value const& params) override
    {
        KDBaseViewCTL::setParameters(params);
        steps.push_back("setParameters");
    }
};

class PlainScreen : public ui::ViewController {
    BASE_CLASS(PlainScreen)
};

// Counts the appearance notifications it hears.
class CountingNavigation : public KDNavigationViewCTL {
public:
    int appeared = 0;
    int disappeared = 0;
    // Count the appearance notifications instead of handling them, so tests can check how many
    // arrived.
    void viewDidAppearFromNotification(base::Notification const&) override { ++appeared; }
    void viewDidDisappearFromNotification(base::Notification const&) override { ++disappeared; }
};

class ForwardTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::registerClass<ForwardedScreen, KDBaseViewCTL>();
        base::registerClass<PlainScreen, ui::ViewController>();
        // 2023-11-15 06:13:20 in Shanghai.
        clock().setNow(1700000000.0);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = ui::NavigationController::make<CountingNavigation>(KDBaseViewCTL::create());
        window->setRootViewController(navigation);
        // Log lines are captured for the failure tests, and TearDown puts the previous sink back.
        previousSink = base::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        base::setLogSink(previousSink);
        MirelleTest::TearDown();
    }

    // Null when the top screen is not a ForwardedScreen.
    std::shared_ptr<ForwardedScreen> top() const { return std::dynamic_pointer_cast<ForwardedScreen>(navigation->topViewController()); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CountingNavigation> navigation;
    std::vector<std::string> logged;
    base::LogSink previousSink;
};

TEST_F(ForwardTest, ScreenOpenedByClassGetsACopyOfItsParametersWithTheForwardKey)
{
    struct Case {
        char const* name;
        base::Value params;
        base::Value expected;
    } const cases[] = {
        { "no parameters", base::Value(), base::Dictionary { { "forwardKey", "ForwardedScreen231115061320" } } },
        { "parameters", base::Dictionary { { "KDNavigationCTLPageTagKey", 22 } },
            base::Dictionary { { "KDNavigationCTLPageTagKey", 22 }, { "forwardKey", "ForwardedScreen231115061320" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller's parameters are unchanged afterwards, so the screen got a copy with the key
        // added.
        auto const callers = c.params;
        navigation->forwardTo<ForwardedScreen>(c.params);
        EXPECT_EQ(c.params, callers);

        auto screen = top();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->createdFromStoryboard());
        // A screen made by class gets initWithParams and then setParameters.
        EXPECT_EQ(screen->steps, (std::vector<std::string> { "initWithParams", "setParameters" }));
        EXPECT_EQ(screen->paramDict(), c.expected);
        EXPECT_FALSE(screen->isModelViewCTL());
        EXPECT_EQ(navigation->transitionLog().back(), (ui::TransitionRecord { "push", true, "ForwardedScreen" }));
        clock().advance(ui::NavigationController::transitionDuration);
    }
    // Both screens were opened within one second: one key, one entry.
    EXPECT_EQ(navigation->forwordDict(), (std::map<std::string, std::string> { { "ForwardedScreen231115061320", "ForwardedScreen" } }));
    // The root plus the two pushed screens makes three.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(ForwardTest, OnlyScreenClassesAreOpened)
{
    // PlainScreen is not a KDBaseViewCTL, NoSuchClass is not registered, and ViewController is the
    // base class itself; none of them is pushed or recorded.
    for (char const* name : { "PlainScreen", "NoSuchClass", "ViewController" }) {
        SCOPED_TRACE(name);
        navigation->forwardTo(name, base::Value());
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_TRUE(navigation->forwordDict().empty());
    }
}

TEST_F(ForwardTest, StoryboardParameterMakesTheSceneNamedByTheClass)
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    storyboards.registerStoryboard("Personal", "Other");
    // The scene is registered under the class name, which is what forwardTo looks up.
    storyboards.registerScene("Personal", "ForwardedScreen", ui::StoryboardRegistry::scene<ForwardedScreen>());

    base::Value params = base::Dictionary { { KDNavigationViewCTL::loadFromStoryboardKey, "Personal" } };
    navigation->forwardTo<ForwardedScreen>(params);
    auto screen = top();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->createdFromStoryboard());
    EXPECT_EQ(screen->sceneCoder()->sceneId, "ForwardedScreen");
    // A screen made from a storyboard skips initWithParams and only gets setParameters.
    EXPECT_EQ(screen->steps, (std::vector<std::string> { "setParameters" }));
    EXPECT_EQ(screen->paramDict()["forwardKey"], base::Value("ForwardedScreen231115061320"));
    EXPECT_EQ(screen->paramDict()[KDNavigationViewCTL::loadFromStoryboardKey], base::Value("Personal"));
}

TEST_F(ForwardTest, UnknownStoryboardOrScenePushesNothingAndIsLogged)
{
    ui::StoryboardRegistry::shared().registerStoryboard("Personal", "Other");
    // "Personal" is registered without the scene and "Missing" is not registered at all; each must
    // push nothing and log one line naming the class.
    for (char const* storyboard : { "Personal", "Missing" }) {
        SCOPED_TRACE(storyboard);
        logged.clear();
        navigation->forwardTo<ForwardedScreen>(base::Dictionary { { KDNavigationViewCTL::loadFromStoryboardKey, storyboard } });
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        auto const mentions = std::count_if(logged.begin(), logged.end(), [](std::string const& line) {
            return line.find("ForwardedScreen") != std::string::npos && line.find("nothing pushed") != std::string::npos;
        });
        EXPECT_EQ(mentions, 1);
    }
}

TEST_F(ForwardTest, AppearanceNotificationsOfScreensOpenedByClassCanBeTold)
{
    navigation->forwardTo<ForwardedScreen>(base::Value());
    clock().advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(navigation->appeared, 2); // the root, then the screen
    EXPECT_EQ(navigation->disappeared, 1);

    base::Notification opened { KDBaseViewCTL::didAppearNotification, top(), top()->paramDict() };
    // A notification carrying the screen's own parameters matches the key recorded when it was
    // opened.
    EXPECT_TRUE(navigation->canDealForward(opened));
    base::Notification other { KDBaseViewCTL::didAppearNotification, top(), base::Dictionary { { "forwardKey", "Elsewhere231115061320" } } };
    // A key that was never recorded, or no parameters at all, is not the controller's to handle.
    EXPECT_FALSE(navigation->canDealForward(other));
    EXPECT_FALSE(navigation->canDealForward(base::Notification { KDBaseViewCTL::didAppearNotification, nullptr, base::Value() }));
}

} // namespace
