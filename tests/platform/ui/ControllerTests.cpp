#include "platform/base/Clock.h"
#include "platform/base/DeviceLocale.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <functional>

namespace ui {

void PrintTo(TransitionRecord const& record, std::ostream* out)
{
    *out << record.kind << (record.animated ? " animated " : " ") << record.controller;
}

} // namespace ui

namespace {

using namespace ui;
using Trace = std::vector<std::string>;

// A screen that writes "name event" into a trace shared by every screen of a test. Its hooks do
// not call the base class, as several of the app's screens don't.
class Page : public ViewController {
public:
    std::string name;
    std::shared_ptr<Trace> trace;

    static std::shared_ptr<Page> named(std::string name, std::shared_ptr<Trace> trace)
    {
        auto screen = make<Page>();
        screen->name = std::move(name);
        screen->trace = std::move(trace);
        return screen;
    }
    void note(char const* event) { trace->push_back(name + " " + event); }
    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
};

// A tab-like container: shows one child's view at a time inside its own.
class Tabs : public Page {
public:
    void select(std::shared_ptr<ViewController> const& child)
    {
        if (auto current = shown.lock())
            current->view()->removeFromSuperview();
        if (child->parentViewController().get() != this) {
            addChildViewController(child);
            view()->addSubview(child->view());
            child->notifyDidMoveToParent(this);
        } else {
            view()->addSubview(child->view());
        }
        shown = child;
    }
    std::weak_ptr<ViewController> shown;
};

class ControllerTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    std::shared_ptr<Window> window = Window::create(Screen::main().bounds());

    std::shared_ptr<Page> screen(std::string name) { return Page::named(std::move(name), trace); }
    void show(std::shared_ptr<ViewController> const& root)
    {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    Trace take()
    {
        Trace taken;
        taken.swap(*trace);
        return taken;
    }
};

TEST_F(ControllerTest, CreationPathsAndLazyViewLoading)
{
    auto fromNib = View::create({ 0, 0, 10, 10 });
    NibRegistry::shared().registerNib("Card", [&](std::shared_ptr<base::Object> const&) { return NibRegistry::Objects { fromNib }; });

    struct Case {
        char const* name;
        std::optional<std::string> nib;
        bool nibView;
    } const cases[] = {
        { "no nib", std::nullopt, false },
        { "nib", "Card", true },
        { "missing nib", "Nothing", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = ViewController::create(c.nib);
        EXPECT_FALSE(controller->createdFromStoryboard());
        EXPECT_FALSE(controller->isViewLoaded());
        EXPECT_TRUE(controller->lifeCycleLog().empty());

        auto view = controller->view();
        EXPECT_TRUE(controller->isViewLoaded());
        EXPECT_EQ(view == fromNib, c.nibView);
        EXPECT_EQ(view->controller(), controller);
        EXPECT_EQ(controller->view(), view);
        EXPECT_EQ(controller->lifeCycleLog(), (std::vector<std::string> { "loadView", "viewDidLoad" }));
    }
    ASSERT_EQ(NibRegistry::shared().loads().size(), 1u);
    EXPECT_EQ(NibRegistry::shared().loads()[0].ownerClass, "ViewController");
}

TEST_F(ControllerTest, WindowRootAppearsAndResponderChainPassesThroughTheController)
{
    auto home = screen("home");
    show(home);
    EXPECT_EQ(take(), (Trace { "home didLoad", "home willAppear", "home didAppear" }));
    EXPECT_EQ(window->rootView(), home->view());
    EXPECT_EQ(home->view()->nextResponder(), home);
    EXPECT_EQ(home->nextResponder(), window);

    auto other = screen("other");
    window->setRootViewController(other);
    EXPECT_EQ(take(), (Trace { "home willDisappear", "other didLoad", "home didDisappear", "other willAppear", "other didAppear" }));
}

TEST_F(ControllerTest, ChildOfATabContainerFollowsTheForwardingRule)
{
    auto tabs = ViewController::make<Tabs>();
    tabs->name = "tabs";
    tabs->trace = trace;
    auto first = screen("first");
    auto second = screen("second");

    // Children added before the container shows get its calls after its own.
    tabs->select(first);
    show(tabs);
    EXPECT_EQ(take(), (Trace { "tabs didLoad", "first didLoad", "tabs willAppear", "first willAppear", "tabs didAppear", "first didAppear" }));
    EXPECT_EQ(first->lifeCycleLog().front(), "willMoveToParent");

    // A child whose view joins the visible container appears then; the one leaving disappears.
    tabs->select(second);
    EXPECT_EQ(take(), (Trace { "first willDisappear", "first didDisappear", "second didLoad", "second willAppear", "second didAppear" }));

    // Only the child on screen follows the container.
    auto modal = screen("modal");
    tabs->presentViewController(modal, /*animated=*/false);
    EXPECT_EQ(take(), (Trace { "modal didLoad", "tabs willDisappear", "second willDisappear", "modal willAppear", "tabs didDisappear", "second didDisappear", "modal didAppear" }));

    // A child asks its container's navigation controller, and presents from the top-most ancestor.
    auto navigation = NavigationController::create(screen("root"));
    EXPECT_EQ(second->navigationController(), nullptr);
    navigation->pushViewController(tabs, false);
    EXPECT_EQ(second->navigationController(), navigation);
    EXPECT_EQ(second->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), tabs);
}

TEST_F(ControllerTest, PushAndPopOrderWithDidStepsAfterTheTransition)
{
    auto root = screen("root");
    auto navigation = NavigationController::create(root);
    show(navigation);
    take();

    auto detail = screen("detail");
    navigation->pushViewController(detail, /*animated=*/true);
    EXPECT_EQ(take(), (Trace { "detail didLoad", "root willDisappear", "detail willAppear" }));
    EXPECT_EQ(navigation->topViewController(), detail);
    clock().advance(0.34);
    EXPECT_TRUE(take().empty());
    clock().advance(0.01);
    EXPECT_EQ(take(), (Trace { "root didDisappear", "detail didAppear" }));
    EXPECT_FALSE(root->view()->window());
    EXPECT_EQ(detail->view()->window(), window);
    EXPECT_EQ(detail->lifeCycleLog().back(), "didMoveToParent");

    auto popped = navigation->popViewController(/*animated=*/true);
    EXPECT_EQ(popped, detail);
    EXPECT_EQ(take(), (Trace { "detail willDisappear", "root willAppear" }));
    clock().advance(NavigationController::transitionDuration);
    EXPECT_EQ(take(), (Trace { "detail didDisappear", "root didAppear" }));
    EXPECT_EQ(detail->parentViewController(), nullptr);
    EXPECT_EQ(detail->lifeCycleLog().back(), "didLeaveParent");

    // Without animation everything happens at once; the root cannot be popped.
    navigation->pushViewController(detail, false);
    EXPECT_EQ(take(), (Trace { "root willDisappear", "detail willAppear", "root didDisappear", "detail didAppear" }));
    EXPECT_EQ(navigation->popViewController(false), detail);
    EXPECT_EQ(navigation->popViewController(false), nullptr);
    take();

    std::vector<TransitionRecord> expected {
        { "push", false, "ViewController" }, { "push", true, "ViewController" }, { "pop", true, "ViewController" }, { "push", false, "ViewController" }, { "pop", false, "ViewController" }
    };
    EXPECT_EQ(navigation->transitionLog(), expected);
}

TEST_F(ControllerTest, StackOperations)
{
    auto a = screen("a"), b = screen("b"), c = screen("c"), d = screen("d");
    auto navigation = NavigationController::create(a);
    show(navigation);
    for (auto const& next : { b, c, d })
        navigation->pushViewController(next, false);
    take();

    auto popped = navigation->popToViewController(b, false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>> { c, d }));
    EXPECT_EQ(take(), (Trace { "d willDisappear", "b willAppear", "d didDisappear", "b didAppear" }));
    EXPECT_TRUE(navigation->popToViewController(screen("stranger"), false).empty());

    // Setting the stack drops the controllers left out, from the middle too.
    navigation->setViewControllers({ a, c, b }, false);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>> { a, c, b }));
    EXPECT_TRUE(take().empty());
    navigation->setViewControllers({ a, d }, true);
    EXPECT_EQ(b->parentViewController(), navigation);
    clock().advance(NavigationController::transitionDuration);
    EXPECT_EQ(take(), (Trace { "b willDisappear", "d willAppear", "b didDisappear", "d didAppear" }));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(c->parentViewController(), nullptr);

    EXPECT_EQ(navigation->popToRootViewController(false), (std::vector<std::shared_ptr<ViewController>> { d }));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // A step started during an animated one completes it first.
    navigation->pushViewController(b, true);
    navigation->pushViewController(c, true);
    EXPECT_EQ(b->appearance(), ViewController::Appearance::Disappearing);
    clock().advance(NavigationController::transitionDuration);
    EXPECT_EQ(c->appearance(), ViewController::Appearance::Appeared);

    // An emptied stack shows nothing until the next push.
    take();
    navigation->setViewControllers({}, false);
    EXPECT_TRUE(navigation->viewControllers().empty());
    EXPECT_EQ(take(), (Trace { "c willDisappear", "c didDisappear" }));
    EXPECT_EQ(c->parentViewController(), nullptr);
    EXPECT_FALSE(c->view()->superview());
    navigation->pushViewController(c, false);
    EXPECT_EQ(take(), (Trace { "c willAppear", "c didAppear" }));
}

TEST_F(ControllerTest, BarShowsTheTopItemWithABackButtonThatPops)
{
    auto root = screen("root");
    root->setTitle("首页");
    auto navigation = NavigationController::create(root);
    show(navigation);
    auto bar = navigation->navigationBar();
    EXPECT_TRUE(bar->findByText("首页"));
    EXPECT_FALSE(bar->backButton());

    auto detail = screen("detail");
    detail->navigationItem()->setTitle("详情");
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->currentTitle(), "首页");
    // The bar shows the items' changes at once: a new title, the item below's back title.
    detail->setTitle("商品详情");
    EXPECT_TRUE(bar->findByText("商品详情"));
    EXPECT_FALSE(bar->findByText("详情"));
    root->navigationItem()->setBackBarButtonItem(BarItem::create("返回首页"));
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->currentTitle(), "返回首页");
    bar->backButton()->tap();
    clock().advance(NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), root);

    navigation->setNavigationBarHidden(true, true);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(navigation->barVisibilityLog(), (std::vector<NavigationController::BarVisibilityRecord> { { true, true } }));
}

// The platform's own titles are in the phone's language (Chinese), not the host's.
TEST_F(ControllerTest, ThePlatformsOwnTitlesFollowThePhonesLanguage)
{
    base::DeviceLocale::setLocale("en_US");
    auto navigation = NavigationController::create(screen("untitled"));
    show(navigation);
    auto detail = screen("detail");
    detail->navigationItem()->setRightBarButtonItem(BarItem::create(SystemBarItem::Done));
    navigation->pushViewController(detail, false);
    auto bar = navigation->navigationBar();
    EXPECT_TRUE(bar->findByText("返回"));
    EXPECT_TRUE(bar->findByText("完成"));
    EXPECT_EQ(BarItem::create(SystemBarItem::Cancel)->title(), "取消");

    auto english = *base::DeviceProfile::current();
    english.language = "en-US";
    base::DeviceProfile::setCurrent(english);
    auto next = screen("next");
    next->navigationItem()->setRightBarButtonItem(BarItem::create(SystemBarItem::Done));
    detail->navigationItem()->setTitle("");
    navigation->pushViewController(next, false);
    EXPECT_TRUE(bar->findByText("Back"));
    EXPECT_TRUE(bar->findByText("Done"));
}

TEST_F(ControllerTest, PresentAndDismissRunTheCompletionAfterTheAppearanceCalls)
{
    auto home = screen("home");
    show(home);
    take();

    auto sheet = screen("sheet");
    auto navigation = NavigationController::create(sheet);
    navigation->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    home->presentViewController(navigation, /*animated=*/true, [&] { trace->push_back("presented"); });
    EXPECT_EQ(take(), (Trace { "sheet didLoad", "home willDisappear", "sheet willAppear" }));
    EXPECT_EQ(home->presentedViewController(), navigation);
    EXPECT_EQ(home->modalViewController(), navigation);
    EXPECT_EQ(sheet->presentingViewController(), home);
    clock().advance(0.39);
    EXPECT_TRUE(take().empty());
    clock().advance(0.01);
    EXPECT_EQ(take(), (Trace { "home didDisappear", "sheet didAppear", "presented" }));
    EXPECT_FALSE(home->view()->window());
    EXPECT_EQ(sheet->view()->window(), window);

    // Presenting twice from the same screen is refused.
    home->presentViewController(screen("second"), false);
    EXPECT_EQ(home->presentedViewController(), navigation);

    EXPECT_FALSE(navigation->isBeingDismissed());
    // The presented screen (or anything inside it) dismisses; the completion sees it gone.
    bool goneInCompletion = false;
    sheet->dismissViewController(/*animated=*/true, [&] {
        goneInCompletion = !home->presentedViewController() && !navigation->view()->window();
        trace->push_back("dismissed");
    });
    EXPECT_EQ(take(), (Trace { "sheet willDisappear", "home willAppear" }));
    EXPECT_TRUE(navigation->isBeingDismissed());
    clock().advance(ViewController::presentationDuration);
    EXPECT_EQ(take(), (Trace { "sheet didDisappear", "home didAppear", "dismissed" }));
    EXPECT_FALSE(navigation->isBeingDismissed());
    EXPECT_TRUE(goneInCompletion);
    EXPECT_EQ(home->view()->window(), window);
    EXPECT_EQ(home->transitionLog(), (std::vector<TransitionRecord> { { "present", true, "NavigationController" }, { "dismiss", true, "NavigationController" } }));
}

TEST_F(ControllerTest, MemoryWarningReachesLiveControllersAndOldSystemsUnloadHiddenViews)
{
    struct Case {
        char const* system;
        bool unloads;
    } const cases[] = { { "5.0", true }, { "6.0", false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto shown = screen("shown");
        auto hidden = screen("hidden");
        show(shown);
        hidden->view();
        Application::shared().receiveMemoryWarning();
        for (auto const& controller : { shown, hidden }) {
            auto const& log = controller->lifeCycleLog();
            EXPECT_NE(std::find(log.begin(), log.end(), "didReceiveMemoryWarning"), log.end());
        }
        EXPECT_TRUE(shown->isViewLoaded());
        EXPECT_EQ(hidden->isViewLoaded(), !c.unloads);
        EXPECT_EQ(hidden->lifeCycleLog().back(), c.unloads ? "viewDidUnload" : "didReceiveMemoryWarning");
    }
}

// Turns only to landscape on old systems; on newer ones answers through its mask.
class LandscapeScreen : public Page {
public:
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override { return isLandscape(o); }
    unsigned supportedInterfaceOrientations() override { return OrientationMask::Portrait; }
};

TEST_F(ControllerTest, RotationAsksByTheSystemsRuleAndReachesShownChildren)
{
    struct Case {
        char const* system;
        InterfaceOrientation to;
        bool turns;
    } const cases[] = {
        { "5.0", InterfaceOrientation::LandscapeLeft, true },
        { "5.0", InterfaceOrientation::PortraitUpsideDown, false },
        { "7.0", InterfaceOrientation::LandscapeLeft, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(static_cast<int>(c.to)));
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto root = ViewController::make<LandscapeScreen>();
        root->name = "root";
        root->trace = trace;
        auto navigation = NavigationController::create(root);
        show(navigation);
        EXPECT_EQ(navigation->rotate(c.to), c.turns);
        EXPECT_EQ(root->interfaceOrientation(), c.turns ? c.to : InterfaceOrientation::Portrait);
        auto const& log = root->lifeCycleLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "didRotate"), c.turns ? 1 : 0);
    }
}

} // namespace

namespace {

// A page that presents another as its view loads, before any window holds it.
// A page that presents another from its own viewDidLoad, before any window shows it.
class EagerPresenter : public Page {
public:
    std::shared_ptr<Page> sheet;
    void viewDidLoad() override
    {
        Page::viewDidLoad();
        presentViewController(sheet, false);
    }
};

// Whether the window was up before it was given the page or shown after: the presented page loads
// only once the presenter has appeared, so what it does as it loads (hiding the status bar, say)
// comes after what the presenter does as it appears, and it shows over the presenter.
TEST_F(ControllerTest, APresentationMadeWhileLoadingShowsOnceTheWindowHoldsThePage)
{
    for (bool windowFirst : { true, false }) {
        SCOPED_TRACE(windowFirst ? "window shown first" : "page given first");
        auto window = ui::Window::create({ 0, 0, 320, 568 });
        auto page = ViewController::make<EagerPresenter>();
        page->name = "page";
        page->trace = trace;
        page->sheet = screen("sheet");
        if (windowFirst) {
            window->makeKeyAndVisible();
            window->setRootViewController(page);
        } else {
            window->setRootViewController(page);
            EXPECT_FALSE(page->sheet->isViewLoaded());
            window->makeKeyAndVisible();
        }
        EXPECT_EQ(take(), (Trace { "page didLoad", "page willAppear", "page didAppear", "sheet didLoad", "page willDisappear", "sheet willAppear", "page didDisappear", "sheet didAppear" }));
        ASSERT_EQ(page->presentedViewController(), page->sheet);
        EXPECT_EQ(page->sheet->view()->window(), window);
        EXPECT_EQ(page->sheet->view()->frame(), page->view()->frame());
        window->setRootViewController(nullptr);
        take();
    }
}

// A screen that takes shakes while it is in front: first responder from did-appear to
// will-disappear. It notes whether its view was still in the window when told it would go.
class ShakePage : public Page {
public:
    int shakes = 0;
    bool canBecomeFirstResponder() const override { return true; }
    void viewDidAppear(bool) override
    {
        note("didAppear");
        becomeFirstResponder();
    }
    void viewWillDisappear(bool) override
    {
        note(view()->window() ? "willDisappear in the window" : "willDisappear out of the window");
        resignFirstResponder();
    }
    void motionBegan(EventSubtype, Event const&) override { ++shakes; }
};

// A container's child is told it will disappear while its view is still in the window, so it can
// give up first responder there: once another child is in front a shake no longer reaches it,
// whether its view was taken out or moved somewhere outside the container.
TEST_F(ControllerTest, AChildLeavingItsContainerIsToldWhileItsViewIsStillInTheWindow)
{
    struct Case {
        char const* name;
        std::function<void(Tabs&, ViewController& child, std::shared_ptr<ViewController> const& other)> leave;
    } const cases[] = {
        { "another child selected", [](Tabs& tabs, ViewController&, auto const& other) { tabs.select(other); } },
        { "its view removed", [](Tabs&, ViewController& child, auto const&) { child.view()->removeFromSuperview(); } },
        { "its view moved out of the container",
            [](Tabs& tabs, ViewController& child, auto const&) { tabs.view()->window()->addSubview(child.view()); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto tabs = ViewController::make<Tabs>();
        tabs->name = "tabs";
        tabs->trace = trace;
        auto shaken = ViewController::make<ShakePage>();
        shaken->name = "shaken";
        shaken->trace = trace;
        auto other = screen("other");
        tabs->addChildViewController(other);
        tabs->select(shaken);
        show(tabs);
        ASSERT_TRUE(shaken->isFirstResponder());
        Input::shake();
        EXPECT_EQ(shaken->shakes, 1);
        take();

        c.leave(*tabs, *shaken, other);
        EXPECT_EQ(take().front(), "shaken willDisappear in the window");
        EXPECT_EQ(shaken->appearance(), ViewController::Appearance::Disappeared);
        EXPECT_FALSE(shaken->isFirstResponder());
        Input::shake();
        EXPECT_EQ(shaken->shakes, 1);

        // Back in front, it takes the shake again.
        tabs->select(shaken);
        EXPECT_TRUE(shaken->isFirstResponder());
        Input::shake();
        EXPECT_EQ(shaken->shakes, 2);
        window->setRootViewController(nullptr);
        take();
    }
}

// Making the visible key window key and visible again, or a visible window key again once a
// window in front of it (a sheet of its own) has gone, sends its screens no appearance calls, as
// on the phone: the screen under a presented page stays out of sight until the page is dismissed,
// and then appears and takes shakes.
TEST_F(ControllerTest, MakingAVisibleWindowKeyAndVisibleAgainSendsNoAppearanceCalls)
{
    auto shaken = ViewController::make<ShakePage>();
    shaken->name = "shaken";
    shaken->trace = trace;
    show(shaken);
    EXPECT_EQ(take(), (Trace { "shaken didLoad", "shaken willAppear", "shaken didAppear" }));
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), Trace {});

    auto page = screen("page");
    shaken->presentViewController(page, /*animated=*/false);
    take();
    {
        auto sheet = Window::create(Screen::main().bounds());
        sheet->makeKeyAndVisible();
        sheet->setHidden(true);
    }
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), Trace {});
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(shaken->appearance(), ViewController::Appearance::Disappeared);

    page->dismissViewController(/*animated=*/false);
    EXPECT_EQ(take(), (Trace { "page willDisappear", "shaken willAppear", "page didDisappear", "shaken didAppear" }));
    Input::shake();
    EXPECT_EQ(shaken->shakes, 1);
}

} // namespace
