/*
 * Tests KDBaseViewCTL on a live window: how its parameters make a screen modal, how goBack reports
 * back through the go-back callback for pushed and for presented screens, which appearance
 * notifications it posts, how it makes its custom navigator bar and what frame its default view
 * gets. The fixture gives each test a key, visible window and one shared call log that every
 * recorder() callback appends to. Tests drive pushes, pops and dismissals with the fixture clock,
 * so they can check a callback both before and after a transition's duration has passed.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigatorItem.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDBaseViewCTL;

// A screen whose code initialiser is overridden, as the app's screens do.
class Screen : public KDBaseViewCTL {
public:
    // Counts initWithNibName calls so a test can check that makeWithParams runs the code
    // initialiser exactly once.
    int nibInits = 0;
    void initWithNibName(std::optional<std::string> nibName) override
    {
        // The base initialiser runs first, so the count only goes up after the base setup is done.
        KDBaseViewCTL::initWithNibName(std::move(nibName));
        ++nibInits;
    }
};

// One recorded run of the go-back callback: the modal flag and the parameters it was given.
struct BackCall {
    bool modal = false;
    base::Value params;
};

class KDBaseViewCTLTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The window covers the main screen's bounds and is made key, so the controllers that
        // tests set as its root are on screen.
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }

    // The screen's callback, recording each call.
    KDBaseViewCTL::GoBackBlock recorder()
    {
        // The lambda holds its own copy of the shared log pointer, so every callback it makes
        // appends to the same vector the test reads through calls.
        return [calls = calls](bool modal, base::Value const& params) { calls->push_back({ modal, params }); };
    }

    // (name, object, userInfo) of the screens' appearance posts so far.
    std::vector<base::NotificationCenter::PostRecord> appearancePosts() const
    {
        std::vector<base::NotificationCenter::PostRecord> posts;
        // The log holds every post on the default centre; only the two appearance names are kept,
        // in the order they were posted.
        for (auto const& post : base::NotificationCenter::defaultCenter().postLog()) {
            if (post.name == KDBaseViewCTL::didAppearNotification || post.name == KDBaseViewCTL::didDisappearNotification)
                posts.push_back(post);
        }
        return posts;
    }

    std::shared_ptr<ui::Window> window;
    // Shared with every recorder() callback; tests that loop over cases clear it before each case.
    std::shared_ptr<std::vector<BackCall>> calls = std::make_shared<std::vector<BackCall>>();
};

// Only whether isModelKey is present decides modality: the key set to false still makes the screen
// modal, and other keys alone do not.
TEST_F(KDBaseViewCTLTest, ParametersMakeTheScreenModalByThePresenceOfTheKeyAlone)
{
    struct Case {
        char const* name;
        base::Value params;
        bool modal;
    } const cases[] = {
        { "none", base::Value(), false },
        { "other keys", base::Dictionary { { "id", 7 } }, false },
        { "key with NO", base::Dictionary { { KDBaseViewCTL::isModelKey, false } }, true },
        { "key with YES", base::Dictionary { { KDBaseViewCTL::isModelKey, true }, { "id", 7 } }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = KDBaseViewCTL::makeWithParams<Screen>(c.params);
        EXPECT_EQ(made->nibInits, 1);
        EXPECT_EQ(made->paramDict(), c.params);
        EXPECT_EQ(made->isModelViewCTL(), c.modal);

        // A plain create starts with nil parameters and is not modal; setParameters later applies
        // the same presence rule.
        auto later = KDBaseViewCTL::create();
        EXPECT_FALSE(later->isModelViewCTL());
        EXPECT_TRUE(later->paramDict().isNil());
        later->setParameters(c.params);
        EXPECT_EQ(later->paramDict(), c.params);
        EXPECT_EQ(later->isModelViewCTL(), c.modal);
    }
}

// For a pushed screen, goBack returns the screen and runs the callback once, right away, with
// modal false and the parameters as they were at that moment.
TEST_F(KDBaseViewCTLTest, PushedScreenTellsItsOpenerOnceBeforeThePop)
{
    struct Case {
        char const* name;
        base::Value result;
    } const cases[] = {
        { "no result", base::Value() },
        { "a result", base::Dictionary { { "cityId", "021" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        calls->clear();
        auto root = KDBaseViewCTL::create();
        auto navigation = kd::KDUINavigationController::create(root);
        window->setRootViewController(navigation);
        auto screen = KDBaseViewCTL::create();
        navigation->pushViewController(screen, /*animated=*/false);
        screen->setGoBackParams(c.result);
        screen->setGoBackBlock(recorder());

        EXPECT_EQ(screen->goBack(/*animated=*/true), screen);
        // Later changes don't reach the opener.
        screen->goBackParams().set("late", 1);
        ASSERT_EQ(calls->size(), 1u);
        EXPECT_FALSE(calls->at(0).modal);
        EXPECT_EQ(calls->at(0).params, c.result);
        // The callback is cleared once it has run, so it cannot fire a second time.
        EXPECT_FALSE(screen->goBackBlock());
        // The stack is already back to the root when goBack returns, even though the pop is
        // animated.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);

        // Letting the pop transition finish does not run the callback again.
        clock().advance(ui::NavigationController::transitionDuration);
        EXPECT_EQ(calls->size(), 1u);
    }
}

TEST_F(KDBaseViewCTLTest, PushedScreenWithoutACallbackOnlyPops)
{
    auto root = KDBaseViewCTL::create();
    auto navigation = kd::KDUINavigationController::create(root);
    window->setRootViewController(navigation);
    auto screen = KDBaseViewCTL::create();
    navigation->pushViewController(screen, /*animated=*/false);
    // Without a callback, goBack still pops and returns the screen.
    EXPECT_EQ(screen->goBack(/*animated=*/false), screen);
    EXPECT_EQ(navigation->topViewController(), root);
    // A screen in no navigation stack gets a null result from goBack.
    EXPECT_FALSE(KDBaseViewCTL::create()->goBack(/*animated=*/false));
}

// A modal screen's goBack returns null and waits for the dismissal to finish before it runs the
// callback, with modal true.
TEST_F(KDBaseViewCTLTest, ModalScreenHearsOfTheReturnAfterTheDismissal)
{
    auto root = KDBaseViewCTL::create();
    window->setRootViewController(root);
    auto screen = KDBaseViewCTL::create(base::Dictionary { { KDBaseViewCTL::isModelKey, true } });
    root->presentViewController(kd::KDUINavigationController::create(screen), /*animated=*/false);
    screen->setGoBackParams(base::Dictionary { { "paid", true } });
    screen->setGoBackBlock(recorder());

    EXPECT_FALSE(screen->goBack(/*animated=*/true));
    // Parameters set after goBack are not the ones passed: the callback still sees paid true.
    screen->setGoBackParams(base::Dictionary { { "paid", false } });
    EXPECT_TRUE(calls->empty());
    clock().advance(ui::ViewController::presentationDuration);
    // The presented navigation controller is gone once the presentation duration has passed.
    EXPECT_FALSE(root->presentedViewController());
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_TRUE(calls->at(0).modal);
    EXPECT_EQ(calls->at(0).params, (base::Value(base::Dictionary { { "paid", true } })));
    // The callback stays set.
    EXPECT_TRUE(screen->goBackBlock());
}

// If the screen is destroyed before the dismissal finishes, the deferred callback never runs.
TEST_F(KDBaseViewCTLTest, ModalCallbackIsDroppedWhenTheScreenIsGoneBeforeTheDismissalEnds)
{
    auto root = KDBaseViewCTL::create();
    window->setRootViewController(root);
    auto screen = KDBaseViewCTL::create(base::Dictionary { { KDBaseViewCTL::isModelKey, true } });
    root->presentViewController(kd::KDUINavigationController::create(screen), /*animated=*/false);
    screen->setGoBackBlock(recorder());
    std::weak_ptr<KDBaseViewCTL> watch = screen;

    screen->goBack(/*animated=*/true);
    // Replacing the window's root and dropping both local pointers releases the last owners; watch
    // proves the screen is gone.
    window->setRootViewController(KDBaseViewCTL::create());
    root.reset();
    screen.reset();
    EXPECT_TRUE(watch.expired());
    clock().advance(1.0);
    EXPECT_TRUE(calls->empty());
}

// Expected order: the root appears; the push makes the root disappear and the screen appear;
// goBack makes the screen disappear and the root appear again. Each post's userInfo is that
// screen's parameters, nil for the root.
TEST_F(KDBaseViewCTLTest, EveryAppearanceAndDisappearancePostsTheScreenAndItsParameters)
{
    auto root = KDBaseViewCTL::create();
    auto navigation = kd::KDUINavigationController::create(root);
    window->setRootViewController(navigation);
    base::Value params = base::Dictionary { { "dealId", 42 } };
    auto screen = KDBaseViewCTL::create(params);
    navigation->pushViewController(screen, /*animated=*/true);
    // Letting the animated push finish makes the screen's appearance post land before goBack.
    clock().advance(ui::NavigationController::transitionDuration);
    screen->goBack(/*animated=*/false);

    struct Expected {
        std::string name;
        std::shared_ptr<KDBaseViewCTL> object;
        base::Value userInfo;
    } const expected[] = {
        { KDBaseViewCTL::didAppearNotification, root, base::Value() },
        { KDBaseViewCTL::didDisappearNotification, root, base::Value() },
        { KDBaseViewCTL::didAppearNotification, screen, params },
        { KDBaseViewCTL::didDisappearNotification, screen, params },
        { KDBaseViewCTL::didAppearNotification, root, base::Value() },
    };
    auto posts = appearancePosts();
    ASSERT_EQ(posts.size(), std::size(expected));
    for (std::size_t i = 0; i < posts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posts[i].name, expected[i].name);
        // The post's object is a weak reference, so it is locked before it is compared.
        EXPECT_EQ(posts[i].object.lock(), expected[i].object);
        EXPECT_EQ(posts[i].userInfo, expected[i].userInfo);
    }
}

// The bar's height follows the system version: 44 for 6.1 and 64 for 7.0. Its width matches the
// view, it is added to the view, has 5 points of padding on each side and a navigator item, and
// repeated calls return the same bar.
TEST_F(KDBaseViewCTLTest, CustomBarIsMadeOnceWhileTheViewHoldsIt)
{
    struct Case {
        char const* system;
        double height;
    } const cases[] = { { "6.1", 44 }, { "7.0", 64 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto screen = KDBaseViewCTL::create();
        auto bar = screen->kdNavigatorView();
        EXPECT_EQ(bar->frame(), (ui::Rect { 0, 0, screen->view()->frame().width(), c.height }));
        EXPECT_EQ(bar->superview(), screen->view());
        EXPECT_EQ(bar->leftPadding(), 5);
        EXPECT_EQ(bar->rightPadding(), 5);
        EXPECT_TRUE(bar->navigatorItem());
        EXPECT_EQ(screen->kdNavigatorView(), bar);

        // Once the bar is out of the view and the test drops its pointer, it is destroyed; the
        // next call makes a new bar and adds it, leaving exactly one subview.
        bar->removeFromSuperview();
        std::weak_ptr<kd::KDNavigatorView> old = bar;
        bar.reset();
        EXPECT_TRUE(old.expired());
        auto fresh = screen->kdNavigatorView();
        EXPECT_EQ(fresh->superview(), screen->view());
        EXPECT_EQ(screen->view()->subviews().size(), 1u);
    }
}

TEST_F(KDBaseViewCTLTest, ScreensMadeInCodeGetTheirFrameScreensFromNibsOrScenesKeepTheirView)
{
    auto nibView = ui::View::create({ 0, 0, 11, 11 });
    // The nib loader returns the prepared view as its only top-level object.
    ui::NibRegistry::shared().registerNib("Card", [&](std::shared_ptr<base::Object> const&) { return ui::NibRegistry::Objects { nibView }; });
    auto sceneView = ui::View::create({ 0, 0, 12, 12 });
    auto& storyboards = ui::StoryboardRegistry::shared();
    storyboards.registerStoryboard("Main", "Screen");
    // The scene factory for the Screen class hands back sceneView as its view.
    storyboards.registerScene("Main", "Screen", ui::StoryboardRegistry::scene<Screen>([&](Screen&) { return sceneView; }));

    auto app = ui::Screen::main().applicationFrame();
    auto code = KDBaseViewCTL::create();
    // A screen made in code gets the application frame's width and its height less 44, at the
    // origin, and it resizes in both directions.
    EXPECT_EQ(code->view()->frame(), (ui::Rect { 0, 0, app.width(), app.height() - 44 }));
    EXPECT_EQ(code->view()->autoresizingMask(), ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);

    auto full = KDBaseViewCTL::create();
    full->setWantsFullScreenLayout(true);
    // With full-screen layout the view covers the whole screen's bounds instead.
    EXPECT_EQ(full->view()->frame(), ui::Screen::main().bounds());

    // Screens loaded from a nib or a storyboard scene keep the view that was loaded.
    auto fromNib = ui::ViewController::make<KDBaseViewCTL>("Card");
    EXPECT_EQ(fromNib->view(), nibView);
    auto fromScene = storyboards.instantiate("Main", "Screen");
    ASSERT_TRUE(fromScene);
    EXPECT_EQ(fromScene->view(), sceneView);
}

// Logs its pre-back hook, and what its opener finds when the callback runs.
class LoggingScreen : public KDBaseViewCTL {
public:
    // Shared, so the go-back callback can write to the same log as the hooks.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    void preBackBlock() override { log->push_back("preBack"); }
    void viewWillDisappear(bool animated) override
    {
        KDBaseViewCTL::viewWillDisappear(animated);
        log->push_back("willDisappear");
    }
};

// Order of a pushed screen's goBack: the preBackBlock hook, then the callback while the stack
// still holds two screens, then viewWillDisappear from the pop.
TEST_F(KDBaseViewCTLTest, GoingBackRunsThePreBackHookThenTellsTheOpenerBeforeThePopStarts)
{
    auto root = KDBaseViewCTL::create();
    auto navigation = kd::KDUINavigationController::create(root);
    window->setRootViewController(navigation);
    auto screen = KDBaseViewCTL::makeWithParams<LoggingScreen>({});
    navigation->pushViewController(screen, /*animated=*/false);
    auto log = screen->log;
    // The callback counts the navigation stack at the moment it runs; it holds the navigation
    // controller only weakly.
    screen->setGoBackBlock([log, weakNavigation = std::weak_ptr(navigation)](bool, base::Value const&) {
        log->push_back("callback with " + std::to_string(weakNavigation.lock()->viewControllers().size()) + " screens");
    });

    screen->goBack(/*animated=*/true);
    EXPECT_EQ(*log, (std::vector<std::string> { "preBack", "callback with 2 screens", "willDisappear" }));
}

} // namespace
