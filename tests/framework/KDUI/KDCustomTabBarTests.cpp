/*
 * Tests the custom tab bar container, which keeps only the selected screen as its single child and
 * places a bar of the chosen class inside that screen's view. The bar is found by its tag, and its
 * frame, selection and delegate are checked after each switch, on rotation and when no bar class
 * can be made. The last test covers the tab button's layout of picture and title.
 */
#include "framework/KDUI/KDCustomTabBarViewCTL.h"
#include "framework/KDUI/KDTabButton.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDCustomTabBar;
using kd::KDCustomTabBarViewCTL;

// A bar subclass as an app would register one.
class IconTabBar : public KDCustomTabBar {
    BASE_CLASS(IconTabBar)
};

class KDCustomTabBarTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // IconTabBar is registered as a KDCustomTabBar subclass, so setTabBarClass can create it
        // by name.
        base::registerClass<IconTabBar, KDCustomTabBar>();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        tabs = KDCustomTabBarViewCTL::create();
        window->setRootViewController(tabs);
        for (int i = 0; i < 3; ++i)
            screens.push_back(ui::ViewController::create());
        tabs->setOriginalViewCTLS(screens);
    }

    std::shared_ptr<KDCustomTabBar> barOf(int screen) const
    {
        // Looks up the bar by its tag inside the screen's own view; the result is null when there
        // is no view with that tag or it is not a bar.
        return std::dynamic_pointer_cast<KDCustomTabBar>(screens[static_cast<std::size_t>(screen)]->view()->viewWithTag(32221));
    }
    static int barsIn(ui::View& view)
    {
        int count = 0;
        for (auto const& subview : view.subviews())
            count += subview->tag() == 32221;
        return count;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KDCustomTabBarViewCTL> tabs;
    std::vector<std::shared_ptr<ui::ViewController>> screens;
};

TEST_F(KDCustomTabBarTest, SwitchingKeepsOnlyTheShownScreenWithItsBar)
{
    tabs->setTabBarClass("IconTabBar");
    auto const size = tabs->view()->bounds().size;
    // Index 1 comes twice in a row, so reselecting the shown screen must still leave exactly one
    // bar.
    for (int index : { 0, 2, 1, 1, 0 }) {
        SCOPED_TRACE(index);
        tabs->setSelectedIndex(index);
        ASSERT_EQ(tabs->viewControllers().size(), 1u);
        EXPECT_EQ(tabs->topViewController(), screens[static_cast<std::size_t>(index)]);
        auto bar = barOf(index);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->className(), "IconTabBar");
        EXPECT_EQ(barsIn(*screens[static_cast<std::size_t>(index)]->view()), 1);
        EXPECT_EQ(bar->selectedIndex(), index);
        EXPECT_EQ(bar->delegate().get(), static_cast<kd::KDCustomTabBarDelegate*>(tabs.get()));
        // The bar is 49 tall, spans the full width and ends 20 above the bottom, so a 480-tall
        // container gives y = 480 - 49 - 20 = 411.
        EXPECT_EQ(bar->frame(), (ui::Rect { 0, size.height - 49 - 20, size.width, 49 }));
    }
    // The bar passes a choice on to the container.
    barOf(0)->delegate()->tabBarDidSelectItemAtIndex(*barOf(0), nullptr, 2);
    EXPECT_EQ(tabs->topViewController(), screens[2]);

    // Out of range: stored, nothing else changes.
    for (int index : { 3, -1 }) {
        tabs->setSelectedIndex(index);
        EXPECT_EQ(tabs->selectedIndex(), index);
        EXPECT_EQ(tabs->topViewController(), screens[2]);
        EXPECT_EQ(tabs->viewControllers().size(), 1u);
    }
}

TEST_F(KDCustomTabBarTest, WithoutABarClassScreensSwitchButNoBarAppears)
{
    // Three names: none at all, a class that exists but is not a bar, and a name that is not
    // registered.
    for (std::optional<std::string> name : { std::optional<std::string>(), std::optional<std::string>("View"), std::optional<std::string>("NoSuchBar") }) {
        tabs->setTabBarClass(name);
        tabs->setSelectedIndex(1);
        EXPECT_EQ(tabs->topViewController(), screens[1]);
        EXPECT_FALSE(barOf(1)) << name.value_or("none");
    }
}

TEST_F(KDCustomTabBarTest, InLandscapeTheBarSpansTheContainersHeight)
{
    tabs->setTabBarClass("KDCustomTabBar");
    tabs->setSelectedIndex(0);
    EXPECT_EQ(barOf(0)->backgroundColor(), ui::Color::darkGray());
    auto const size = tabs->view()->bounds().size;
    // The rotation is animated over the duration passed in, 0.4 s.
    tabs->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.4);
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.4);
    // The old width becomes the height: a 320×480 container gives the bar {0, 251, 480, 49}.
    EXPECT_EQ(barOf(0)->frame(), (ui::Rect { 0, size.width - 49 - 20, size.height, 49 }));

    tabs->viewWillAppear(false);
    EXPECT_TRUE(tabs->isNavigationBarHidden());
}

TEST_F(KDCustomTabBarTest, TabButtonPutsItsPictureAboveItsTitle)
{
    auto button = kd::KDTabButton::create({ 0, 0, 64, 49 });
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 12);
    button->setImage(ui::Image::withColor(ui::Color::redColor(), { 30, 25 }), ui::ControlState::Normal);
    button->setTitle("首页", ui::ControlState::Normal);
    button->layoutIfNeeded();
    // The 30×25 picture sits at the top and is centred across the 64-wide button: (64 - 30) / 2 =
    // 17.
    EXPECT_EQ(button->imageView()->frame(), (ui::Rect { 17, 0, 30, 25 }));
    auto const title = button->titleLabel()->frame();
    // The title is as wide as the picture and ends at the bottom of the 49-tall button.
    EXPECT_EQ(title.width(), 30);
    EXPECT_GT(title.height(), 0);
    EXPECT_DOUBLE_EQ(title.maxY(), 49);
    EXPECT_GT(title.x(), 0);
}

} // namespace
