/*
 * Tests drag-to-go-back on a navigation controller: a pan on its view moves the pushed screen to
 * the right, a background holding a screenshot of the screen below and a black mask appears behind
 * it, and a release far enough across slides the screen out, pops it and runs its go-back block.
 * DragBackTest builds a window, a root screen and a pushed screen whose go-back block appends to a
 * shared call list. drag fires the controller's recogniser directly with a chosen state,
 * translation, velocity and location, while one test drags a real finger through the screen. start
 * is rerun inside case loops to give each case a fresh stack.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDBaseViewCTL;
using kd::KDUINavigationController;

// One recorded call of a go-back block: its modal flag and the params it was passed.
struct NavigationBackCall {
    bool modal = false;
    base::Value params;
};

class DragBackTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        start();
    }

    // A window showing a drag-back controller over `root`, with `screen` pushed on it.
    void start()
    {
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = KDBaseViewCTL::create();
        navigation = KDUINavigationController::create(root);
        window->setRootViewController(navigation);
        screen = KDBaseViewCTL::create();
        screen->setGoBackParams(base::Dictionary { { "picked", 2 } });
        // The block captures the shared list by value, so it still writes to the fixture's list
        // after a later start() replaces every screen.
        screen->setGoBackBlock([calls = calls](bool modal, base::Value const& params) { calls->push_back({ modal, params }); });
        // On a phone this push keeps one screenshot, so the list has one entry right after start.
        navigation->pushViewController(screen, /*animated=*/false);
    }

    // One step of a finger that went down at (100, 300) of the window and was recognised 5 points
    // to the right; it is now `dx` beyond that point.
    bool drag(ui::GestureState state, double dx, ui::Point velocity = { 100, 0 }, std::optional<ui::Point> translation = std::nullopt)
    {
        // The point is given in window coordinates and converted into the navigation view's.
        auto const& view = navigation->view();
        auto location = view->convertPointFromView({ 105 + dx, 300 }, nullptr);
        // The view's x follows dx, not the translation: at dx 51 the translation is 56 but the
        // view sits at 51, so the 5 points seen at Began are not counted.
        return navigation->recognizer()->fire(state, translation.value_or(ui::Point { 5 + dx, 0 }), velocity, location);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KDBaseViewCTL> root;
    std::shared_ptr<KDUINavigationController> navigation;
    std::shared_ptr<KDBaseViewCTL> screen;
    std::shared_ptr<std::vector<NavigationBackCall>> calls = std::make_shared<std::vector<NavigationBackCall>>();
};

// 51 pops and 50 does not, so the view must be strictly more than 50 across. On release the view's
// x already reads 320 or 0, but the stack still holds two screens until slideDuration passes; then
// the view is back at 0, a pop is logged unanimated, the block runs once as non-modal with the
// screen's params, and the background is gone. Without a pop the background stays, hidden.
TEST_F(DragBackTest, ReleasedPastTheThresholdTheScreenSlidesOutAndPops)
{
    struct Case {
        double dx;
        bool pops;
    } const cases[] = { { 51, true }, { 50, false }, { 200, true }, { 10, false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.dx);
        calls->clear();
        start();
        ASSERT_TRUE(drag(ui::GestureState::Began, 0));
        drag(ui::GestureState::Changed, c.dx);
        EXPECT_TRUE(navigation->isMoving());
        EXPECT_EQ(navigation->view()->frame().x(), c.dx);
        drag(ui::GestureState::Ended, c.dx);
        EXPECT_EQ(navigation->view()->frame().x(), c.pops ? 320 : 0);
        EXPECT_EQ(navigation->viewControllers().size(), 2u);

        clock().advance(KDUINavigationController::slideDuration);
        EXPECT_FALSE(navigation->isMoving());
        EXPECT_EQ(navigation->view()->frame().x(), 0);
        EXPECT_EQ(navigation->topViewController(), c.pops ? root : screen);
        if (c.pops) {
            EXPECT_EQ(navigation->transitionLog().back(), (ui::TransitionRecord { "pop", false, "KDBaseViewCTL" }));
            ASSERT_EQ(calls->size(), 1u);
            EXPECT_FALSE(calls->at(0).modal);
            EXPECT_EQ(calls->at(0).params, (base::Value(base::Dictionary { { "picked", 2 } })));
            EXPECT_FALSE(navigation->backgroundView());
        } else {
            EXPECT_TRUE(calls->empty());
            ASSERT_TRUE(navigation->backgroundView());
            EXPECT_TRUE(navigation->backgroundView()->isHidden());
        }
    }
}

// A finger put on the pushed screen and dragged at a person's pace: the pan begins once the finger
// has moved, and what the screen does follows from the Part's rules.
TEST_F(DragBackTest, AFingersDragTakesAPushedScreenBackOnlyWhereTheRulesLetIt)
{
    enum class Then { GoesBack,
        SlidesBack,
        Stays };
    struct Case {
        char const* name;
        ui::Point by;
        Then then;
        bool tablet = false;
        bool dragBackOff = false;
        bool slip = false;
    } const cases[] = {
        { "200 to the right", { 200, 0 }, Then::GoesBack },
        { "40 to the right", { 40, 0 }, Then::SlidesBack },
        { "leftwards", { -200, 0 }, Then::SlidesBack },
        { "downwards", { 0, 200 }, Then::Stays },
        { "too short to begin a pan", { 8, 0 }, Then::Stays },
        { "drag-back off", { 200, 0 }, Then::Stays, false, true },
        { "the app holds drags", { 200, 0 }, Then::Stays, false, false, true },
        { "a tablet", { 200, 0 }, Then::Stays, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before start, since the controller is built there and a tablet controller keeps no
        // screenshots.
        base::DeviceProfile::setCurrent(c.tablet ? base::DeviceProfile::tablet() : base::DeviceProfile::phone());
        // The slip query is process-wide, so it is cleared after the loop to keep it from reaching
        // other tests.
        KDUINavigationController::setSlipQuery([slip = c.slip] { return slip; });
        calls->clear();
        start();
        navigation->setCanDragBack(!c.dragBackOff);
        clock().advance(1);

        // A leftward drag begins a pan but the screen cannot go left of 0, so it only slides back;
        // a downward one and an 8-point one never begin; drag-back off, a slip query answering
        // true, or a tablet all keep the screen still.
        auto const dragged = testing_support::drag(screen->view(), c.by);
        ASSERT_TRUE(dragged.hit);
        // Right after the finger lifts the screen slides: out, or back into place.
        EXPECT_EQ(navigation->isMoving(), c.then != Then::Stays);
        EXPECT_EQ(navigation->view()->frame().x(), c.then == Then::GoesBack ? 320 : 0);
        clock().advance(KDUINavigationController::slideDuration);
        EXPECT_FALSE(navigation->isMoving());
        EXPECT_EQ(navigation->topViewController(), c.then == Then::GoesBack ? root : screen);
        EXPECT_EQ(calls->size(), c.then == Then::GoesBack ? 1u : 0u);
    }
    KDUINavigationController::setSlipQuery({});
}

// Cancelled at 120, past the 50 needed on release, the screen still slides back and nothing pops.
TEST_F(DragBackTest, CancelledDragSlidesBack)
{
    drag(ui::GestureState::Began, 0);
    drag(ui::GestureState::Changed, 120);
    drag(ui::GestureState::Cancelled, 120);
    clock().advance(KDUINavigationController::slideDuration);
    EXPECT_EQ(navigation->view()->frame().x(), 0);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(calls->empty());
}

// A reply pops the dragged screen while the finger is down: however the drag ends, the view
// comes back to rest and nothing more is popped.
TEST_F(DragBackTest, ADragWhoseStackDroppedToTheRootStillSettles)
{
    // The pop under the finger leaves only the root, so neither ending pops again and both leave
    // the view at 0 and at rest.
    for (auto end : { ui::GestureState::Ended, ui::GestureState::Cancelled }) {
        SCOPED_TRACE(end == ui::GestureState::Ended ? "ended" : "cancelled");
        start();
        ASSERT_TRUE(drag(ui::GestureState::Began, 0));
        drag(ui::GestureState::Changed, 120);
        ASSERT_EQ(navigation->view()->frame().x(), 120);
        navigation->popViewController(/*animated=*/false);
        ASSERT_EQ(navigation->viewControllers().size(), 1u);

        drag(end, 120);
        clock().advance(KDUINavigationController::slideDuration);
        EXPECT_EQ(navigation->view()->frame().x(), 0);
        EXPECT_FALSE(navigation->isMoving());
        EXPECT_EQ(navigation->topViewController(), root);
    }
}

// A pan begins only when the horizontal movement is strictly larger than the vertical, so 10 by 10
// fails and no movement fails. The velocity limit applies to rightward flicks: 599 begins and 600
// does not, while a leftward -900 still begins.
TEST_F(DragBackTest, OnlyASlowMostlyHorizontalMovementBeginsADrag)
{
    struct Case {
        char const* name;
        ui::Point translation;
        ui::Point velocity;
        bool begins;
    } const cases[] = {
        { "horizontal", { 10, 0 }, { 100, 0 }, true },
        { "leftward", { -10, 2 }, { -900, 0 }, true },
        { "mostly vertical", { 10, 20 }, { 100, 0 }, false },
        { "diagonal", { 10, 10 }, { 100, 0 }, false },
        { "no movement", { 0, 0 }, { 100, 0 }, false },
        { "flick just under the limit", { 10, 0 }, { 599, 0 }, true },
        { "fast flick", { 10, 0 }, { 600, 0 }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drag(ui::GestureState::Began, 0, c.velocity, c.translation), c.begins);
        EXPECT_EQ(navigation->isMoving(), c.begins);
        // Ends each case and waits out the slide so the next case starts at rest.
        drag(ui::GestureState::Cancelled, 0);
        clock().advance(KDUINavigationController::slideDuration);
    }
}

TEST_F(DragBackTest, MidDragTheMaskFadesAndTheScreenBelowSlidesIn)
{
    drag(ui::GestureState::Began, 0);
    auto const& background = navigation->backgroundView();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->superview(), window);
    auto const& siblings = window->subviews();
    // The background sits in the window directly below the navigation view.
    EXPECT_EQ(std::find(siblings.begin(), siblings.end(), background) + 1, std::find(siblings.begin(), siblings.end(), navigation->view()));
    EXPECT_EQ(navigation->blackMask()->alpha(), KDUINavigationController::maskAlpha);
    EXPECT_EQ(navigation->lastScreenShotView()->image(), navigation->screenShotsList().back());

    // Halfway across, at 160 of 320, the mask has faded to 0.2 and the screenshot has slid to x
    // -100, full width and bottom-aligned with the background.
    drag(ui::GestureState::Changed, 160);
    EXPECT_DOUBLE_EQ(navigation->blackMask()->alpha(), 0.2);
    auto shot = navigation->lastScreenShotView()->frame();
    EXPECT_EQ(shot.x(), -100);
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.maxY(), background->frame().height());

    // The screen never leaves the 0...320 band.
    drag(ui::GestureState::Changed, 400);
    EXPECT_EQ(navigation->view()->frame().x(), 320);
    EXPECT_EQ(navigation->lastScreenShotView()->frame().x(), 0);
    drag(ui::GestureState::Changed, -30);
    EXPECT_EQ(navigation->view()->frame().x(), 0);
}

TEST_F(DragBackTest, EachPushKeepsAScreenshotAndEachPopDropsOne)
{
    // One screenshot from the push in start; each later push adds one sized to the view's bounds
    // at the screen's scale.
    EXPECT_EQ(navigation->screenShotsList().size(), 1u);
    navigation->pushViewController(KDBaseViewCTL::create(), /*animated=*/false);
    navigation->pushViewController(KDBaseViewCTL::create(), /*animated=*/false);
    auto shots = navigation->screenShotsList();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shots[0]);
    EXPECT_EQ(shots[0]->size(), navigation->view()->bounds().size);
    EXPECT_EQ(shots[0]->scale(), ui::Screen::main().scale());

    navigation->popViewController(/*animated=*/false);
    EXPECT_EQ(navigation->screenShotsList().size(), 2u);
    drag(ui::GestureState::Began, 0);
    // After popping the third screen, the background shows the second screenshot, taken on the
    // push that the pop undid.
    EXPECT_EQ(navigation->lastScreenShotView()->image(), shots[1]);

    // Other ways of changing the stack leave the list alone.
    navigation->popToRootViewController(/*animated=*/false);
    EXPECT_EQ(navigation->screenShotsList().size(), 2u);
}

// With drag-back off the drag does nothing and the screen stays. On the root nothing moves and no
// background is made, and popping the root returns false without running its block.
TEST_F(DragBackTest, NothingHappensOnTheRootOrWhileDragBackIsOff)
{
    navigation->setCanDragBack(false);
    drag(ui::GestureState::Began, 0);
    drag(ui::GestureState::Ended, 100);
    clock().advance(1.0);
    EXPECT_FALSE(navigation->isMoving());
    EXPECT_EQ(navigation->topViewController(), screen);

    navigation->setCanDragBack(true);
    navigation->popViewController(/*animated=*/false);
    calls->clear();
    drag(ui::GestureState::Began, 0);
    drag(ui::GestureState::Ended, 100);
    clock().advance(1.0);
    EXPECT_FALSE(navigation->isMoving());
    EXPECT_FALSE(navigation->backgroundView());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Popping the root pops nothing and tells nobody.
    root->setGoBackBlock([calls = calls](bool modal, base::Value const& params) { calls->push_back({ modal, params }); });
    EXPECT_FALSE(navigation->popViewController(/*animated=*/false));
    EXPECT_TRUE(calls->empty());
}

// Popping through the controller runs the block with the screen's params, but a screen created
// with isModelKey true gets no call.
TEST_F(DragBackTest, PopRunsTheCallbackOfAPushedScreenOnly)
{
    // A pushed screen popped by the controller itself (the system back button does this).
    navigation->popViewController(/*animated=*/false);
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(calls->at(0).params, (base::Value(base::Dictionary { { "picked", 2 } })));

    calls->clear();
    auto modal = KDBaseViewCTL::create(base::Dictionary { { KDBaseViewCTL::isModelKey, true } });
    modal->setGoBackBlock([calls = calls](bool isModal, base::Value const& params) { calls->push_back({ isModal, params }); });
    navigation->pushViewController(modal, /*animated=*/false);
    navigation->popViewController(/*animated=*/false);
    EXPECT_TRUE(calls->empty());
}

// On a tablet no screenshots are kept and the recogniser exists but a drag of 200 moves nothing; a
// plain pop works but runs no go-back block.
TEST_F(DragBackTest, TabletPushesAndPopsPlainly)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    calls->clear();
    start();
    EXPECT_TRUE(navigation->screenShotsList().empty());
    ASSERT_TRUE(navigation->recognizer());
    drag(ui::GestureState::Began, 0);
    drag(ui::GestureState::Ended, 200);
    clock().advance(1.0);
    EXPECT_FALSE(navigation->backgroundView());
    EXPECT_EQ(navigation->topViewController(), screen);

    navigation->popViewController(/*animated=*/false);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(calls->empty());
}

} // namespace
