/*
 * Checks where a list screen inside a navigation controller is placed under the navigation bar and
 * the status bar. Each case sets a phone profile with a system version and the screen's
 * extended-layout flags, shows the controller in a full-screen window through show, and reads the
 * table's frame in window coordinates along with its top insets and offset. Further tests change
 * flags and bar visibility after the first layout, turn the device and back, and hide and show the
 * status bar. The tests check that the automatic inset is added on top of the table's own and
 * removed again, never counted twice.
 */
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <cmath>

namespace {

using namespace ui;

class ExtendedLayoutTest : public testing_support::MirelleTest {
protected:
    // Creates a window the size of the main screen, sets the root before making the window key and
    // visible, and hands the window back so the caller holds it for its checks.
    std::shared_ptr<Window> show(std::shared_ptr<ViewController> const& root)
    {
        auto window = Window::create(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return window;
    }
};

// A list screen whose table is its view, or the first subview of a plain view.
class ListScreen : public ViewController {
    BASE_CLASS(ListScreen)
public:
    // loadView reads this flag, so it has to be set before the screen's view is first asked for,
    // as the tests do right after make.
    bool tableInPlainView = false;
    std::shared_ptr<TableView> table;

    void loadView() override
    {
        // The content is 2000 points high, well past the 568-point screen, so a top inset and a
        // negative offset can take effect without being clamped by a short list.
        table = TableView::create(Screen::main().applicationFrame());
        table->setContentSize({ 320, 2000 });
        if (!tableInPlainView)
            return setView(table);
        auto plain = View::create(Screen::main().applicationFrame());
        // Nested, the table fills the plain view and resizes with it in both directions, so any
        // bar layout that moves or shrinks the screen's view also moves or shrinks the table.
        table->setFrame(plain->bounds());
        plain->addSubview(table);
        table->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        setView(plain);
    }
};

// Each case states the table's expected frame in the window and its top inset; the content inset
// and the scroll indicator inset must agree, and the resting offset is the inset negated.
TEST_F(ExtendedLayoutTest, AListInANavigationControllerLaysOutUnderTheBarsAsItsFlagsSay)
{
    // The table's frame in the window and its top inset (at rest, the offset is minus it).
    struct Case {
        char const* name;
        char const* system;
        bool opaqueBar = false;
        bool barHidden = false;
        unsigned edges = RectEdge::All;
        bool includesOpaqueBars = false;
        bool adjustsInsets = true;
        bool tableInPlainView = false;
        Rect frame;
        double inset;
    } const cases[] = {
        { "6: below the bar whatever the flags", "6.0", false, false, RectEdge::All, true, true, false, { 0, 64, 320, 504 }, 0 },
        { "6: bar hidden", "6.0", false, true, RectEdge::All, false, true, false, { 0, 20, 320, 548 }, 0 },
        { "7: under the translucent bar, inset by bar and status bar", "7.0", false, false, RectEdge::All, false, true, false, { 0, 0, 320, 568 }, 64 },
        { "7: under the bar, no automatic inset", "7.0", false, false, RectEdge::All, false, false, false, { 0, 0, 320, 568 }, 0 },
        { "7: no extended edges", "7.0", false, false, RectEdge::None, false, true, false, { 0, 64, 320, 504 }, 0 },
        { "7: extended sideways only", "7.0", false, false, RectEdge::Left | RectEdge::Right, false, true, false, { 0, 64, 320, 504 }, 0 },
        { "8: opaque bar", "8.0", true, false, RectEdge::All, false, true, false, { 0, 64, 320, 504 }, 0 },
        { "8: opaque bar included", "8.0", true, false, RectEdge::All, true, true, false, { 0, 0, 320, 568 }, 64 },
        { "8: bar hidden, under the status bar", "8.0", false, true, RectEdge::All, false, true, false, { 0, 0, 320, 568 }, 20 },
        { "8: bar hidden, the settings of resetStyleForIOS7", "8.0", false, true, RectEdge::None, false, false, false, { 0, 0, 320, 568 }, 0 },
        { "8: the table is the first subview", "8.0", false, false, RectEdge::All, false, true, true, { 0, 0, 320, 568 }, 64 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto screen = ViewController::make<ListScreen>();
        screen->tableInPlainView = c.tableInPlainView;
        screen->setEdgesForExtendedLayout(c.edges);
        screen->setExtendedLayoutIncludesOpaqueBars(c.includesOpaqueBars);
        screen->setAutomaticallyAdjustsScrollViewInsets(c.adjustsInsets);
        auto navigation = NavigationController::create(screen);
        // A bar is translucent only from system 7 and only when the case does not ask for an
        // opaque one, so on 6.0 the bar is always opaque.
        navigation->navigationBar()->setTranslucent(!c.opaqueBar && base::DeviceProfile::current()->systemVersionNumber() >= 7);
        navigation->setNavigationBarHidden(c.barHidden);
        auto window = show(navigation);

        auto const& table = screen->table;
        // A nullptr target view means window coordinates. The bounds origin of a scroll view is
        // its content offset, so converting that point gives the table's top-left corner in the
        // window whatever the scroll. For example, with the 7.0 translucent bar the offset is
        // (0,-64) and maps to window point (0,0).
        EXPECT_EQ(table->convertRectToView(table->bounds(), nullptr).size, c.frame.size);
        EXPECT_EQ(table->convertPointToView(table->contentOffset(), nullptr), c.frame.origin);
        // On 7.0 under a translucent bar the inset is the 20-point status bar plus the 44-point
        // navigation bar, which gives 64.
        EXPECT_EQ(table->contentInset().top, c.inset);
        EXPECT_EQ(table->scrollIndicatorInsets().top, c.inset);
        EXPECT_EQ(table->contentOffset().y, -c.inset);
    }
}

// Sets the table's own inset by hand, then changes the flags and bar visibility, and checks that
// each layout pass adds or removes only the automatic part.
TEST_F(ExtendedLayoutTest, FlagsChangedLaterTakeEffectAtTheNextLayoutPassWithoutAddingUp)
{
    auto screen = ViewController::make<ListScreen>();
    auto navigation = NavigationController::create(screen);
    auto window = show(navigation);
    auto const& table = screen->table;
    table->setContentInset({ 10, 0, 5, 0 });
    ASSERT_EQ(table->contentInset().top, 10);
    // A layout pass with unchanged flags leaves the hand-set 10 as it is and does not add the
    // automatic part again.
    navigation->view()->setNeedsLayout();
    navigation->view()->layoutIfNeeded();
    EXPECT_EQ(table->contentInset().top, 10);

    // The automatic part comes on top of the table's own and goes again; a list scrolled down
    // stays where it is.
    table->setContentInset({ 74, 0, 5, 0 });
    table->setContentOffset({ 0, 300 });
    // The 74 is treated as the table's own 10 plus 64 of automatic inset. With the automatic
    // adjustment off, the next pass takes the 64 away, so the inset falls back to 10 while the
    // offset of 300 is kept.
    screen->setAutomaticallyAdjustsScrollViewInsets(false);
    navigation->view()->setNeedsLayout();
    navigation->view()->layoutIfNeeded();
    EXPECT_EQ(table->contentInset(), (EdgeInsets { 10, 0, 5, 0 }));
    EXPECT_EQ(table->contentOffset().y, 300);

    // Hiding the bar lays the content out again at once.
    screen->setAutomaticallyAdjustsScrollViewInsets(true);
    screen->setEdgesForExtendedLayout(RectEdge::None);
    // With no extended edges and the bar hidden, the view fills the window from y 0, and only the
    // 20-point status bar lies over it, giving an inset of 10 + 20 = 30. No explicit layout call
    // is needed here.
    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(screen->view()->frame(), (Rect { 0, 0, 320, 568 }));
    EXPECT_EQ(table->contentInset().top, 30);
    // With the bar back, the view starts below it at 20 + 44 = 64 and nothing covers it, so only
    // the table's own 10 remains.
    navigation->setNavigationBarHidden(false);
    EXPECT_EQ(screen->view()->frame(), (Rect { 0, 64, 320, 504 }));
    EXPECT_EQ(table->contentInset().top, 10);
}

TEST_F(ExtendedLayoutTest, TurningTheDeviceGivesTheRootViewsLandscapeBoundsAndAutoresizesThem)
{
    struct Case {
        char const* system;
        Rect windowFrame;
        Size rootBounds;
        Rect rootFrame;
    } const cases[] = {
        // From system 8 the window itself turns.
        { "8.0", { 0, 0, 568, 320 }, { 568, 320 }, { 0, 0, 568, 320 } },
        // Before, the window stays and the root view turns inside it.
        { "7.0", { 0, 0, 320, 568 }, { 568, 320 }, { 0, 0, 320, 568 } },
        { "6.0", { 0, 0, 320, 568 }, { 568, 300 }, { 20, 0, 300, 568 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto screen = ViewController::make<ListScreen>();
        auto navigation = NavigationController::create(screen);
        auto window = show(navigation);
        // rotate returns whether the turn was made; the checks below would mean nothing without
        // it.
        ASSERT_TRUE(navigation->rotate(InterfaceOrientation::LandscapeLeft));

        EXPECT_EQ(window->frame(), c.windowFrame);
        auto root = navigation->view();
        EXPECT_EQ(root->bounds().size, c.rootBounds);
        Rect frame = root->frame();
        // The root's frame is derived from its turned bounds, so it is compared within 1e-9 rather
        // than exactly. On 6.0 the 20-point status bar takes the side, which leaves 300 of the 320
        // width and an x of 20.
        EXPECT_NEAR(frame.x(), c.rootFrame.x(), 1e-9);
        EXPECT_NEAR(frame.y(), c.rootFrame.y(), 1e-9);
        EXPECT_NEAR(frame.width(), c.rootFrame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), c.rootFrame.height(), 1e-9);
        // The bar and the list follow by autoresizing.
        EXPECT_EQ(navigation->navigationBar()->frame().width(), c.rootBounds.width);
        EXPECT_EQ(screen->table->frame().width(), c.rootBounds.width);

        // Turning back must restore the portrait window, put the root view back on the window's
        // root-view frame and bring the table back to the full 320 width.
        ASSERT_TRUE(navigation->rotate(InterfaceOrientation::Portrait));
        EXPECT_EQ(window->frame(), (Rect { 0, 0, 320, 568 }));
        EXPECT_EQ(root->frame(), window->rootViewFrame());
        EXPECT_EQ(screen->table->frame().width(), 320);
    }
}

// Before system 7 the root view keeps clear of the status bar as the bar hides and shows again
// (a first-run page hides it); from 7 it fills the window whatever the bar does.
TEST_F(ExtendedLayoutTest, TheRootViewFollowsTheStatusBarBeforeSystem7)
{
    struct Case {
        char const* system;
        Rect hidden;
        Rect shown;
    } const cases[] = {
        { "6.1", { 0, 0, 320, 568 }, { 0, 20, 320, 548 } },
        { "7.0", { 0, 0, 320, 568 }, { 0, 0, 320, 568 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        // The status bar is hidden before the window is shown, so the root view gets its first
        // layout without the bar.
        Application::shared().setStatusBarHidden(true, false);
        auto window = show(ViewController::make<ListScreen>());
        auto const& root = window->rootViewController()->view();
        EXPECT_EQ(root->frame(), c.hidden);
        Application::shared().setStatusBarHidden(false, false);
        EXPECT_EQ(root->frame(), c.shown);
        Application::shared().setStatusBarHidden(true, false);
        EXPECT_EQ(root->frame(), c.hidden);
        // Leaves the status bar shown for the next case and the tests that follow.
        Application::shared().setStatusBarHidden(false, false);
    }
}

} // namespace
