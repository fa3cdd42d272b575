/*
 * Exercises the two intro screens: the picture pager QNLaunchVCL and the turning wheel
 * QNLauchRotateVCL. The fixture clears the shared model's oldCurrVersion, so a finished intro can
 * be seen as oldCurrVersion becoming equal to currentVersion. show() puts a navigation root in a
 * key window and presents the intro over it without animation. It advances the test clock around
 * the presentation so each step has settled before the test reads it.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNLaunchVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace app;

namespace {

class IntroPageTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        state = VelmoDataModelSingleton::sharedInstance();
        // The finish checks compare against currentVersion, so it must exist; an unset current
        // version would make every equality check meaningless.
        ASSERT_TRUE(state->versions().currentVersion);
        state->versions().oldCurrVersion = std::nullopt;
    }
    void show(std::shared_ptr<ui::ViewController> const& intro)
    {
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
        window->setRootViewController(root);
        // One clock unit lets the window install its root before anything is presented on it; the
        // second unit lets the presentation finish before tests read presentedViewController.
        clock().advance(1);
        root->presentViewController(intro, false);
        clock().advance(1);
    }

    std::shared_ptr<VelmoDataModelSingleton> state;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> root;
};

TEST_F(IntroPageTest, HelpPicturesFollowTheScreenHeight)
{
    // Each height is one phone profile; only heights above 480 take the "-568h" pictures.
    for (double height : { 480.0, 568.0 }) {
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height));
        auto intro = ui::ViewController::make<QNLaunchVCL>();
        // Reading view() loads the page, which builds imageArray and the scroll view the
        // expectations read.
        intro->view();
        ASSERT_EQ(intro->imageArray().size(), 3u);
        EXPECT_EQ(intro->imageArray()[0], height > 480 ? "bundle://help1-568h@2x.jpg" : "bundle://help1@2x.jpg");
        // Three pictures side by side: the content is three page widths wide, one per picture.
        EXPECT_EQ(intro->scrollView()->contentSize().width, 3 * intro->view()->frame().width());
    }
}

TEST_F(IntroPageTest, PullingPastTheLastPictureFinishesOnlyBeyondFivePoints)
{
    auto intro = ui::ViewController::make<QNLaunchVCL>();
    int closed = 0;
    intro->setCloseCallBack([&] { ++closed; });
    show(intro);
    auto scroll = intro->scrollView();
    // contentoffset() is used as the offset of the last picture; finishing needs the pull to go
    // strictly beyond it by more than five points (last + 5 stays, last + 6 finishes).
    double const last = intro->contentoffset();

    scroll->setContentOffset({ last + 5, 0 });
    intro->scrollViewDidEndDecelerating(*scroll);
    EXPECT_FALSE(state->versions().oldCurrVersion);
    EXPECT_EQ(root->presentedViewController(), intro);

    scroll->setContentOffset({ last + 6, 0 });
    intro->scrollViewDidEndDecelerating(*scroll);
    EXPECT_EQ(state->versions().oldCurrVersion, state->versions().currentVersion);
    EXPECT_EQ(closed, 0);
    // The version is written at once, but the close callback only runs once the dismissal has run,
    // one clock unit later.
    clock().advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
}

TEST_F(IntroPageTest, ATapFinishesOnTheLastPictureOnly)
{
    auto intro = ui::ViewController::make<QNLaunchVCL>();
    show(intro);
    auto const centre = ui::Point { window->frame().midX(), window->frame().midY() };
    // A tap on the first picture does not finish the intro.
    ui::Input::tapAt(window, centre);
    EXPECT_FALSE(state->versions().oldCurrVersion);
    // Scrolling to the last picture's offset makes the same tap finish it.
    intro->scrollView()->setContentOffset({ intro->contentoffset(), 0 });
    ui::Input::tapAt(window, centre);
    EXPECT_EQ(state->versions().oldCurrVersion, state->versions().currentVersion);
}

TEST_F(IntroPageTest, TheWheelLiesUnderItsShadeOnTheRedBaseScreen)
{
    auto wheel = ui::ViewController::make<QNLauchRotateVCL>();
    show(wheel);
    ASSERT_EQ(window->rootViewController()->presentedViewController(), wheel);
    EXPECT_EQ(wheel->view()->backgroundColor(), kd::colorWithHex(0xE63955));
    auto const& layers = wheel->view()->subviews();
    // The shade is the subview whose alpha is exactly 0.6.
    auto shade = std::find_if(layers.begin(), layers.end(), [&](auto const& view) { return view->alpha() == 0.6; });
    ASSERT_NE(shade, layers.end());
    // The whole page, as presented (it loaded smaller, under the bars of the screen below).
    EXPECT_EQ((*shade)->frame(), wheel->view()->bounds());
    EXPECT_EQ(wheel->view()->bounds().size, ui::Screen::main().bounds().size);
    EXPECT_EQ((*shade)->backgroundColor(), ui::Color::black());
}

TEST_F(IntroPageTest, TheWheelTurnsAQuarterPerSwipeAndEndsOnTheThird)
{
    auto wheel = ui::ViewController::make<QNLauchRotateVCL>();
    int ended = 0;
    wheel->setCallBack([&] { ++ended; });
    show(wheel);

    // Turning back from state 0 stays at 0 and starts no turn, so rotateSwitch stays false.
    wheel->roateBackImageView();
    EXPECT_EQ(wheel->rotateState(), 0);
    EXPECT_FALSE(wheel->rotateSwitch());

    wheel->roateImageView();
    wheel->roateImageView(); // ignored: the first turn is running
    EXPECT_EQ(wheel->rotateState(), 1);
    // Half a clock unit lets the turn finish, which clears rotateSwitch.
    clock().advance(0.5);
    EXPECT_FALSE(wheel->rotateSwitch());
    auto const quarter = wheel->imageView()->transform();
    // A transform b entry of -1 is the quarter turn the first swipe applied.
    EXPECT_NEAR(quarter.b, -1, 1e-9);

    wheel->roateImageView();
    clock().advance(0.5);
    // Forward twice gives state 2; one turn back returns it to 1, as checked below.
    wheel->roateBackImageView();
    clock().advance(0.5);
    EXPECT_EQ(wheel->rotateState(), 1);
    wheel->roateImageView();
    clock().advance(0.5);
    EXPECT_EQ(ended, 0);

    // The swipe that reaches state 3 finishes, but the callback and the version write wait until
    // that turn has run.
    wheel->roateImageView();
    EXPECT_EQ(wheel->rotateState(), 3);
    EXPECT_FALSE(state->versions().oldCurrVersion);
    clock().advance(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(state->versions().oldCurrVersion, state->versions().currentVersion);
}

} // namespace
