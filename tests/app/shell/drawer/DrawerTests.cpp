/*
 * Exercises QNSliderVCL, a drawer whose centre view slides right and shrinks over a left view,
 * through its pan and tap gestures and its direct calls, then the app's QNHomeSliderVCL built from
 * a storyboard. Each case builds a slider into a key window, fires gesture states by hand, and
 * reads positions from the centre view's transform and frame. A black cover view lies on the
 * centre page whenever the page is moved out; once the drawer is open it takes the pan, and its
 * tap closes the drawer. Animations finish by advancing the fake clock.
 */
#include "app/shell/drawer/QNHomeLeftVCL.h"
#include "app/shell/drawer/QNHomeSliderVCL.h"
#include "app/shell/drawer/QNSliderVCL.h"
#include "platform/base/Clock.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class DrawerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // One key window spanning the main screen hosts each slider as its root.
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Clearing the root first detaches the slider before the window goes away.
        window->setRootViewController(nullptr);
        window.reset();
        MirelleTest::TearDown();
    }

    // The left and centre controllers must be set before the slider becomes root and
    // initChildControllers runs; the clock advance lets loading and layout finish.
    std::shared_ptr<QNSliderVCL> makeSlider()
    {
        auto slider = ui::ViewController::make<QNSliderVCL>();
        slider->setLeftVCL(ui::ViewController::create());
        slider->setCenterVCL(ui::ViewController::create());
        window->setRootViewController(slider);
        slider->initChildControllers();
        clock().advance(1);
        return slider;
    }
    static bool isOpen(QNSliderVCL& slider)
    {
        // Open means the centre view holds exactly the open transform, not merely some moved one.
        return slider.centerView()->transform() == QNSliderVCL::transformWithDirection(QNSliderVCL::open);
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(DrawerTest, TheTwoPositionsAreTransformsOfTheCentreView)
{
    EXPECT_TRUE(QNSliderVCL::transformWithDirection(0).isIdentity());
    // Open is a 0.7 scale plus 190 points to the right; scaled about its middle, the 320-point
    // page is 224 wide, and 160 + 190 − 112 puts its left edge at 238, the frame the open cases
    // check.
    EXPECT_EQ(QNSliderVCL::transformWithDirection(1), (ui::Transform { 0.7, 0, 0, 0.7, 190, 0 }));
    EXPECT_EQ(QNSliderVCL::transformWithDirection(2), (ui::Transform { 0, 0, 0, 0, 0, 0 }));
}

TEST_F(DrawerTest, ADragOpensOrClosesByHowFarItWentWhateverItsSpeed)
{
    // The centre page is 320 points wide; open, it is 224 wide at x 238. Drags on an open drawer
    // go through its cover, whose points are 0.7 of the shrunk page's.
    struct Case {
        char const* name;
        bool startOpen;
        // Each move is a translation measured from the Began point, and frameXs holds the centre
        // frame's x expected after the move at the same index.
        std::vector<double> moves;
        std::vector<double> frameXs;
        // The release point and horizontal speed; the speed pairs (3000 on a 60-point flick, 10 on
        // a 150-point drag) show that only distance decides the outcome.
        double release;
        double velocity;
        bool opens;
    };
    // clang-format off
    std::vector<Case> const cases {
        { "a short drag snaps back", false, { 50, 100 }, { 50, 112.632 }, 100, 0, false },
        { "one point further opens", false, { 101 }, { 101 }, 101, 0, true },
        { "past 190 the page stops", false, { 250 }, { 238 }, 250, 0, true },
        { "a fast short flick snaps back", false, { 60 }, { 60 }, 60, 3000, false },
        { "a slow long drag opens", false, { 150 }, { 150 }, 150, 10, true },
        { "leftward on the closed page does nothing", false, { -30 }, { 0 }, -30, -800, false },
        { "back from open to under 100 closes", true, { -70 }, { 138 }, -70, 0, false },
        { "back from open by a little stays open", true, { -35 }, { 188 }, -35, -2000, true },
        { "back from open past the edge rests at 0", true, { -210 }, { 0 }, -210, 0, false },
    };
    // clang-format on
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto slider = makeSlider();
        if (c.startOpen) {
            slider->leftItemClick();
            clock().advance(0.2);
            ASSERT_TRUE(isOpen(*slider));
        }
        // An open drawer is dragged through the cover's pan, a closed one through the centre's.
        auto const& pan = c.startOpen ? slider->blackCoverPanGesture() : slider->centerPanGesture();
        pan->fire(ui::GestureState::Began, { 0, 0 });
        // Began takes the current offset, 190 when open and 0 when closed, as the base the moves
        // add to.
        EXPECT_EQ(slider->currentTranslateX(), c.startOpen ? 190 : 0);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            pan->fire(ui::GestureState::Changed, { c.moves[i], 0 });
            auto const frame = slider->centerView()->frame();
            EXPECT_NEAR(frame.x(), c.frameXs[i], 0.001) << "move " << i;
            // Whenever the page is out to the right, the cover shows and lies exactly on the page.
            if (frame.x() > 0) {
                EXPECT_FALSE(slider->blackCoverView()->isHidden());
                EXPECT_EQ(slider->blackCoverView()->frame(), frame);
            }
        }
        pan->fire(ui::GestureState::Ended, { c.release, 0 }, { c.velocity, 0 });
        EXPECT_EQ(isOpen(*slider), c.opens);
        // Every settled state is one of two positions: open with the cover up and its tap on, or
        // identity with both off.
        EXPECT_EQ(slider->centerView()->transform().isIdentity(), !c.opens);
        EXPECT_EQ(slider->blackCoverView()->isHidden(), !c.opens);
        EXPECT_EQ(slider->blackCoverTapGesture()->isEnabled(), c.opens);
        if (c.opens) {
            auto const frame = slider->centerView()->frame();
            EXPECT_NEAR(frame.x(), 238, 0.001);
            EXPECT_NEAR(frame.width(), 224, 0.001);
            EXPECT_EQ(slider->blackCoverView()->frame(), frame);
        }
        // Lets this row's snap animation run out before the next row builds a new slider.
        clock().advance(0.2);
    }
}

TEST_F(DrawerTest, ATapOnTheOpenPageClosesItInAFifthOfASecond)
{
    auto slider = makeSlider();
    EXPECT_TRUE(slider->canMoveWithGesture());
    EXPECT_TRUE(slider->blackCoverView()->isHidden());
    EXPECT_FALSE(slider->blackCoverTapGesture()->isEnabled());

    slider->leftItemClick();
    // Opening by the button animates for 0.2 seconds, read from the animator's last record.
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.2);
    clock().advance(0.2);
    ASSERT_TRUE(slider->blackCoverTapGesture()->isEnabled());

    slider->blackCoverTapGesture()->fire(ui::GestureState::Ended);
    // The transform becomes identity at once, while the cover stays up over the page for the whole
    // animation.
    EXPECT_TRUE(slider->centerView()->transform().isIdentity());
    EXPECT_EQ(slider->blackCoverView()->frame(), slider->centerView()->frame());
    EXPECT_FALSE(slider->blackCoverView()->isHidden());
    // At 0.19 seconds the cover is still up; it hides, and its tap switches off, only when 0.2
    // seconds are reached.
    clock().advance(0.19);
    EXPECT_FALSE(slider->blackCoverView()->isHidden());
    clock().advance(0.01);
    EXPECT_TRUE(slider->blackCoverView()->isHidden());
    EXPECT_FALSE(slider->blackCoverTapGesture()->isEnabled());

    // Moved by call: the cover shows at once and takes taps once the move is over.
    slider->moveCenterView(0.5, QNSliderVCL::transformWithDirection(QNSliderVCL::open));
    EXPECT_FALSE(slider->blackCoverView()->isHidden());
    EXPECT_FALSE(slider->blackCoverTapGesture()->isEnabled());
    clock().advance(0.5);
    EXPECT_TRUE(slider->blackCoverTapGesture()->isEnabled());

    // Pans do nothing while the drawer is held still.
    slider->setCanMoveWithGesture(false);
    slider->blackCoverPanGesture()->fire(ui::GestureState::Began, { 0, 0 });
    slider->blackCoverPanGesture()->fire(ui::GestureState::Changed, { -200, 0 });
    slider->blackCoverPanGesture()->fire(ui::GestureState::Ended, { -200, 0 });
    EXPECT_TRUE(isOpen(*slider));
}

TEST_F(DrawerTest, TheAppsDrawerHoldsThePersonalCentreLeftAndTheShakeScreenInTheCentre)
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    // Registers a storyboard whose initial scene is built from the QNHomeSliderVCL class name.
    storyboards.registerStoryboard("Drawer", "QNHomeSliderVCL");
    storyboards.registerScene("Drawer", "QNHomeSliderVCL", ui::StoryboardRegistry::classScene("QNHomeSliderVCL"));
    auto slider = std::dynamic_pointer_cast<QNHomeSliderVCL>(storyboards.instantiateInitial("Drawer"));
    ASSERT_TRUE(slider);
    window->setRootViewController(slider);
    clock().advance(1);

    auto left = std::dynamic_pointer_cast<QNHomeLeftVCL>(slider->leftVCL());
    ASSERT_TRUE(left);
    ASSERT_TRUE(slider->centerVCL());
    EXPECT_EQ(slider->centerVCL()->className(), "QNHomeCenterVCL");
    // The left controller's view sits inside the slider's left view, with the same frame as the
    // centre view.
    EXPECT_EQ(left->view()->superview(), slider->leftView());
    EXPECT_EQ(slider->centerVCL()->view()->superview(), slider->centerView());
    EXPECT_EQ(left->view()->frame(), slider->centerView()->frame());

    // The left controller holds exactly one child, of the class the QNPersonalCenter storyboard
    // starts with, and that child fills the left view's bounds.
    ASSERT_EQ(left->childViewControllers().size(), 1u);
    auto const& centre = left->childViewControllers().front();
    EXPECT_EQ(centre->className(), storyboards.instantiateInitial("QNPersonalCenter")->className());
    EXPECT_EQ(centre->view()->superview(), left->view());
    EXPECT_EQ(centre->view()->frame(), left->view()->bounds());
}

} // namespace
