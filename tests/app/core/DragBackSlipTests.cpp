/*
 * Checks that the back swipe of a navigation controller won't begin while the app state's slip
 * switch is on. It does begin when no state exists or the switch is off. A second screen is pushed
 * so there is something to go back to. Each case resets the shared state first, so a state from an
 * earlier case can't decide the result.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using DragBackSlipTest = testing_support::MirelleTest;

TEST_F(DragBackSlipTest, DragBackNeverBeginsWhileTheAppStateSlips)
{
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto navigation = kd::KDUINavigationController::create(kd::KDBaseViewCTL::create());
    window->setRootViewController(navigation);
    navigation->pushViewController(kd::KDBaseViewCTL::create(), /*animated=*/false);
    auto const& pan = navigation->recognizer();

    struct Case {
        char const* name;
        bool makeState;
        bool slip;
        bool begins;
    } const cases[] = {
        { "no state yet", false, false, true },
        { "state not slipping", true, false, true },
        { "state slipping", true, true, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        app::VelmoDataModelSingleton::resetForTesting();
        if (c.makeState)
            app::VelmoDataModelSingleton::sharedInstance()->switches().isSlip = c.slip;
        // fire returns whether the recognizer accepted the start; that is compared with the case's
        // expectation.
        EXPECT_EQ(pan->fire(ui::GestureState::Began, { 10, 0 }, { 100, 0 }, ui::Point { 110, 300 }), c.begins);
        // Cancelling ends the gesture so the next case starts from an idle recognizer.
        pan->fire(ui::GestureState::Cancelled, { 10, 0 });
    }
}

} // namespace
