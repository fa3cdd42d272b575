/*
 * Checks the tab container that the Main storyboard opens: that every scene the shell names loads,
 * which tab starts selected, how switching slides pages in and out, how the three tab buttons
 * divide the bar on each device profile, and when the brand-tab mark shows. Every test that needs
 * the container builds it through launch(), which puts it under a navigation controller at the
 * root of a new key window. The fixture's SetUp marks the current version as seen, and the last
 * test undoes that to reach the unseen-version case.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/shell/ShellStoryboards.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class TabContainerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        state = VelmoDataModelSingleton::sharedInstance();
        // The intro was seen, so the shake screen shows none.
        state->versions().oldCurrVersion = state->versions().currentVersion;
    }
    // Returns null, after recording a failure, when the scene doesn't load as a QNHomeTabVCL;
    // callers assert on the result, so the test stops there instead of using a null container.
    std::shared_ptr<QNHomeTabVCL> launch()
    {
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL"));
        EXPECT_TRUE(tabs);
        if (!tabs)
            return nullptr;
        window->setRootViewController(kd::KDUINavigationController::create(tabs));
        // One second of the fake clock lets the first layout and any pending work run before a
        // test looks at frames or selection.
        clock().advance(1);
        return tabs;
    }
    // Gives today's date in the same "yyyy-MM-dd" form that the container is expected to store
    // under brandMarkDateKey when the brand tab opens.
    static std::string today() { return base::DateFormatter("yyyy-MM-dd").format(base::Date::now()); }

    std::shared_ptr<VelmoDataModelSingleton> state;
    std::shared_ptr<ui::Window> window;
};

TEST_F(TabContainerTest, EveryStoryboardAndSceneTheAppNamesOpens)
{
    for (auto const& name : shellSceneNames()) {
        // Each name must split into a storyboard and a scene; a name that doesn't parse stops the
        // loop, because the load below needs both parts.
        auto route = VelmoForwardSegue::parseRoute(name);
        ASSERT_TRUE(route) << name;
        EXPECT_TRUE(VelmoForwardSegue::LoadViewControllerFromStoryboard(route->storyboard, route->scene)) << name;
    }
    // An unknown scene must give null, which shows that the loads above succeed only for names the
    // registry holds.
    EXPECT_FALSE(ui::StoryboardRegistry::shared().instantiate("Main", "NoSuchScene"));
}

TEST_F(TabContainerTest, StartsOnTheShakeScreenAndSlidesBackToIt)
{
    auto tabs = launch();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(tabs->homeVCL());
    EXPECT_EQ(tabs->selectedVCL(), tabs->homeVCL());
    EXPECT_TRUE(tabs->homeButton()->isSelected());
    EXPECT_TRUE(tabs->tabView()->isUserInteractionEnabled());
    EXPECT_EQ(tabs->tabView()->frame().maxY(), tabs->view()->frame().height());
    EXPECT_EQ(tabs->tabControllers().size(), 3u);

    tabs->handlePersonal();
    EXPECT_EQ(tabs->selectedVCL(), tabs->personalHomeVCL());
    EXPECT_TRUE(tabs->personalButton()->isSelected());
    EXPECT_FALSE(tabs->homeButton()->isSelected());
    EXPECT_EQ(tabs->personalHomeVCL()->view()->frame().height(), tabs->view()->frame().height());

    // Back to the shake screen: the personal page stays beneath until the slide ends.
    tabs->handleHome();
    EXPECT_EQ(tabs->selectedVCL(), tabs->homeVCL());
    EXPECT_TRUE(tabs->personalHomeVCL()->view()->superview());
    // The bar takes no touches while the slide runs; one clock second ends the slide, removes the
    // personal page and turns the bar's touches back on.
    EXPECT_FALSE(tabs->tabView()->isUserInteractionEnabled());
    clock().advance(1);
    EXPECT_FALSE(tabs->personalHomeVCL()->view()->superview());
    EXPECT_TRUE(tabs->tabView()->isUserInteractionEnabled());
    // The tab bar stays on top of the pages.
    EXPECT_EQ(tabs->containerView()->subviews().back(), tabs->tabView());
}

// On every screen the three tabs share the bar's width, so a finger anywhere on the bar meets a
// tab; the mark stays on the deal-area tab.
TEST_F(TabContainerTest, TheThreeTabsSpreadOverTheBarOnEveryDevice)
{
    // Each profile is set before launch(), so the new window takes that screen's bounds.
    for (auto const& device : { base::DeviceProfile::phone(480), base::DeviceProfile::phone(568), base::DeviceProfile::tablet() }) {
        SCOPED_TRACE(device.screenWidth);
        base::DeviceProfile::setCurrent(device);
        auto tabs = launch();
        ASSERT_TRUE(tabs);
        auto const bar = tabs->tabView()->frame();
        EXPECT_EQ(bar.width(), ui::Screen::main().bounds().width());
        std::shared_ptr<ui::Button> const buttons[] = { tabs->brandButton(), tabs->homeButton(), tabs->personalButton() };
        for (int i = 0; i < 3; ++i) {
            auto const frame = buttons[i]->frame();
            // Button i starts at i thirds of the bar's width: on a bar 320 points wide that is 0,
            // 106.67 and 213.33, each 106.67 wide, so the buttons leave no gap between them.
            EXPECT_DOUBLE_EQ(frame.x(), bar.width() * i / 3);
            EXPECT_DOUBLE_EQ(frame.width(), bar.width() / 3);
        }
        EXPECT_EQ(buttons[0]->frame().intersection(tabs->brandMark()->frame()), tabs->brandMark()->frame());
        // The right-most point of the bar is the personal tab's.
        auto const edge = tabs->tabView()->convertPointToView({ bar.width() - 1, bar.height() / 2 }, nullptr);
        // A point one in from the bar's right edge, in window coordinates, must reach the personal
        // button, so the end of the last third has no dead strip.
        EXPECT_EQ(window->hitTest(edge, nullptr), buttons[2]);
        ASSERT_TRUE(testing_support::tap(buttons[2]));
        clock().advance(1);
        EXPECT_EQ(tabs->selectedVCL(), tabs->personalHomeVCL());
    }
}

TEST_F(TabContainerTest, TheBrandMarkShowsUntilTheDealAreaIsOpenedThatDay)
{
    auto& defaults = base::UserDefaults::standard();
    auto tabs = launch();
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(tabs->brandMark()->isHidden());
    tabs->handleBrand();
    EXPECT_TRUE(tabs->brandMark()->isHidden());
    // Opening the brand tab stores today's date, so the showAreaPoint call that follows keeps the
    // mark hidden for the rest of the day.
    EXPECT_EQ(defaults.object(QNHomeTabVCL::brandMarkDateKey).text(), today());
    tabs->showAreaPoint();
    EXPECT_TRUE(tabs->brandMark()->isHidden());

    // Opened on an earlier day: the mark shows and the stored "YES" goes.
    defaults.set(QNHomeTabVCL::brandMarkDateKey, "2014-01-01");
    tabs->showAreaPoint();
    EXPECT_FALSE(tabs->brandMark()->isHidden());
    EXPECT_FALSE(defaults.contains(QNHomeTabVCL::brandMarkKey));

    // A version not yet seen shows it and clears both keys, even after an opening today.
    tabs->handleBrand();
    // Setting oldCurrVersion below currentVersion undoes what SetUp set, which makes the current
    // version one not yet seen.
    state->versions().oldCurrVersion = "0.9.0";
    tabs->showAreaPoint();
    EXPECT_FALSE(tabs->brandMark()->isHidden());
    EXPECT_FALSE(defaults.contains(QNHomeTabVCL::brandMarkKey));
    EXPECT_FALSE(defaults.contains(QNHomeTabVCL::brandMarkDateKey));
}

} // namespace
