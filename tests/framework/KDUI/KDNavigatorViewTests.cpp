/*
 * Tests for a navigator bar that builds its buttons and title from a navigator item and keeps them
 * current as the item changes. The item helper makes bar items of a chosen width. buttonXs reads
 * each button's x in the bar's own coordinates. Every bar comes from the fixture's bar method: 320
 * wide, with 5 points of padding on each side. Each test sets an item on the bar, then checks
 * frames, fonts, colours, taps or observers, sometimes after changing the item or the bar's
 * settings.
 */
#include "framework/KDUI/KDNavigatorItem.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDNavigatorItem;
using kd::KDNavigatorView;

// Width 0 is passed on unchanged, so the bar's default width applies, as the width-0 cases show.
std::shared_ptr<ui::BarItem> item(double width, std::string title = "b")
{
    auto barItem = ui::BarItem::create(std::move(title));
    barItem->setWidth(width);
    return barItem;
}

// Returns x values in container subview order, converted to bar coordinates, so buttons in a
// nested container are measured against one frame.
std::vector<double> buttonXs(ui::View const& container, KDNavigatorView const& bar)
{
    std::vector<double> xs;
    for (auto const& button : container.subviews())
        xs.push_back(button->convertRectToView(button->bounds(), &bar).x());
    return xs;
}

class KDNavigatorViewTest : public testing_support::MirelleTest {
protected:
    // The 320 width and 5-point paddings fix every expected x below; only the height changes
    // between tests.
    std::shared_ptr<KDNavigatorView> bar(double height = 44)
    {
        auto made = KDNavigatorView::create({ 0, 0, 320, height });
        made->setLeftPadding(5);
        made->setRightPadding(5);
        return made;
    }
};

TEST_F(KDNavigatorViewTest, ButtonsRunFromEachEdgeOnAGridOfTheItemWidth)
{
    // In these cases consecutive buttons are width plus 5 apart. Three right items of 30 give 285,
    // 250 and 215, and the last ends at 315, which is 320 minus the right padding. Left items of
    // width 0 become 44 wide, so they sit at 5 and 5 + 44 + 5 = 54.
    struct Case {
        char const* name;
        std::vector<double> widths;
        bool right;
        std::vector<double> xs;
    } const cases[] = {
        { "three right items of 30", { 30, 30, 30 }, true, { 215, 250, 285 } },
        { "one right item of width 0 is 44 wide", { 0 }, true, { 271 } },
        { "two left items of 30", { 30, 30 }, false, { 5, 40 } },
        { "left items of width 0", { 0, 0 }, false, { 5, 54 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto navigator = bar();
        auto model = KDNavigatorItem::create();
        KDNavigatorItem::Items items;
        for (double w : c.widths)
            items.push_back(item(w));
        if (c.right)
            model->setRightBarButtonItems(items);
        else
            model->setLeftBarButtonItems(items);
        navigator->setNavigatorItem(model);
        auto const& container = c.right ? navigator->rightContainer() : navigator->leftContainer();
        EXPECT_EQ(buttonXs(*container, *navigator), c.xs);
        // A listed width of 0 is expected back as a 44-point button.
        double const w = c.widths[0] == 0 ? 44 : c.widths[0];
        EXPECT_EQ(container->subviews().back()->frame().width(), w);
    }
}

TEST_F(KDNavigatorViewTest, SingleItemWinsWhenGivenThenTheArrayReplacesIt)
{
    auto navigator = bar();
    auto model = KDNavigatorItem::create();
    model->setLeftBarButtonItems({ item(30, "a"), item(30, "b") });
    // The single item is set after the array and wins; setting the array again later drops it, so
    // the setter that ran last decides.
    model->setLeftBarButtonItem(item(30, "single"));
    navigator->setNavigatorItem(model);
    ASSERT_EQ(navigator->leftContainer()->subviews().size(), 1u);
    EXPECT_TRUE(navigator->leftContainer()->findByText("single"));

    model->setLeftBarButtonItems({ item(30, "a"), item(30, "b") });
    EXPECT_EQ(navigator->leftContainer()->subviews().size(), 2u);
    EXPECT_FALSE(navigator->leftContainer()->findByText("single"));

    model->setRightBarButtonItem(item(30, "right"));
    // The bar follows the change without another setNavigatorItem call: 320 minus 5 padding minus
    // 30 width gives 285.
    EXPECT_EQ(buttonXs(*navigator->rightContainer(), *navigator), std::vector<double> { 285 });
}

TEST_F(KDNavigatorViewTest, PictureButtonsKeepShortPicturesCentredBelowTheStatusBar)
{
    // A short picture is centred in the lower 44 points: (44 − 30) / 2 = 7 on "6.1", and 20 lower,
    // 27, on the 64-high "7.0" bar. A picture taller than the bar is given the bar's full height.
    struct Case {
        char const* system;
        double barHeight;
        double imageHeight;
        double y;
        double height;
    } const cases[] = {
        { "6.1", 44, 30, 7, 30 },
        { "6.1", 44, 60, 0, 44 },
        { "7.0", 64, 30, 27, 30 },
        { "7.0", 64, 80, 10, 64 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " picture " + std::to_string(c.imageHeight));
        // Set before the bar is made, since the expected offsets differ between the two systems.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto navigator = bar(c.barHeight);
        auto model = KDNavigatorItem::create();
        auto barItem = ui::BarItem::create(ui::Image::withColor(ui::Color::redColor(), { 30, c.imageHeight }));
        model->setLeftBarButtonItem(barItem);
        navigator->setNavigatorItem(model);
        auto button = std::dynamic_pointer_cast<ui::Button>(navigator->leftContainer()->subviews().at(0));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame().y(), c.y);
        EXPECT_EQ(button->frame().height(), c.height);
        // A picture item with no title becomes the button's image, not its background image.
        EXPECT_TRUE(button->currentImage());
        EXPECT_FALSE(button->currentBackgroundImage());
    }
}

TEST_F(KDNavigatorViewTest, TitleLabelAndTitleViewReplaceEachOther)
{
    auto navigator = bar();
    auto model = KDNavigatorItem::create();
    model->setTitle("首页");
    navigator->setNavigatorItem(model);
    auto label = navigator->titleLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->tag(), KDNavigatorView::titleLabelTag);
    EXPECT_EQ(label->text(), "首页");
    EXPECT_EQ(label->font(), ui::Font::boldSystemFont(18));
    EXPECT_EQ(label->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(label->layer()->shadowOpacity(), 1.0);

    // A colour set now applies to labels made afterwards only.
    navigator->setTitleColor(ui::Color::redColor());
    EXPECT_EQ(label->textColor(), ui::Color::whiteColor());

    // A title view replaces the label and is stretched over the whole 320 by 44 title area.
    auto custom = ui::View::create({ 0, 0, 10, 10 });
    model->setTitleView(custom);
    EXPECT_EQ(navigator->titleContainer()->subviews(), std::vector<std::shared_ptr<ui::View>> { custom });
    EXPECT_EQ(custom->frame(), (ui::Rect { 0, 0, 320, 44 }));

    // Clearing the title puts a new label back in place of the view; being new, it takes the red
    // set earlier.
    model->setTitle(std::nullopt);
    ASSERT_EQ(navigator->titleContainer()->subviews().size(), 1u);
    ASSERT_TRUE(navigator->titleLabel());
    EXPECT_EQ(navigator->titleLabel()->text(), "");
    EXPECT_EQ(navigator->titleLabel()->textColor(), ui::Color::redColor());

    auto second = KDNavigatorItem::create();
    second->setTitle("second");
    // A second item rebuilds the title from that item alone.
    navigator->setNavigatorItem(second);
    ASSERT_EQ(navigator->titleContainer()->subviews().size(), 1u);
    EXPECT_EQ(navigator->titleLabel()->text(), "second");

    // The first item no longer reaches the bar.
    model->setTitle("stale");
    EXPECT_EQ(navigator->titleLabel()->text(), "second");
    EXPECT_EQ(model->observers().count("title"), 0u);
}

TEST_F(KDNavigatorViewTest, FontsAndShadowUpdateWhatExists)
{
    auto navigator = bar();
    auto model = KDNavigatorItem::create();
    model->setTitle("t");
    // A picture item with a title is drawn as a background image behind the title, unlike the
    // picture-only button in the picture test.
    auto pictured = ui::BarItem::create(ui::Image::withColor(ui::Color::redColor(), { 30, 30 }));
    pictured->setTitle("go");
    model->setRightBarButtonItem(pictured);
    navigator->setNavigatorItem(model);
    auto button = std::dynamic_pointer_cast<ui::Button>(navigator->rightContainer()->subviews().at(0));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->currentBackgroundImage());
    EXPECT_EQ(button->currentTitle(), "go");
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(14));

    // Unlike setTitleColor, these setters also change the button and label that already exist.
    navigator->setButtonFont(ui::Font::systemFont(11));
    navigator->setTitleFont(ui::Font::systemFont(17));
    navigator->setDisplayShadow(false);
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(11));
    EXPECT_EQ(navigator->titleLabel()->font(), ui::Font::systemFont(17));
    EXPECT_EQ(navigator->titleLabel()->layer()->shadowOpacity(), 0);
    EXPECT_EQ(navigator->titleLabel()->layer()->shadowOffset(), (ui::Size { 0, 0 }));
}

TEST_F(KDNavigatorViewTest, TappingAButtonSendsTheItemsAction)
{
    // The bar sits in a visible key window so the simulated tap lands on a view on screen.
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto navigator = bar();
    window->addSubview(navigator);
    auto model = KDNavigatorItem::create();
    auto barItem = item(30, "back");
    int taps = 0;
    // The closure counts calls, so the test checks that one tap sends the action exactly once.
    barItem->actions().add(nullptr, [&](ui::BarItem&) { ++taps; });
    model->setLeftBarButtonItem(barItem);
    navigator->setNavigatorItem(model);
    EXPECT_TRUE(ui::Input::tap(navigator->findByText("back")));
    EXPECT_EQ(taps, 1);
}

TEST_F(KDNavigatorViewTest, BarObservesEveryPropertyTheItemDeclares)
{
    auto navigator = bar();
    // The order of the names is checked as well as the names themselves.
    EXPECT_EQ(navigator->propertyNames(), (std::vector<std::string> { "leftBarButtonItems", "rightBarButtonItems", "titleView", "title", "leftBarButtonItem", "rightBarButtonItem" }));
    auto model = KDNavigatorItem::create();
    navigator->setNavigatorItem(model);
    // Exactly one observer per declared property, so the bar registers none of them twice.
    for (auto const& name : navigator->propertyNames())
        EXPECT_EQ(model->observers().count(name), 1u) << name;
    // Destroying the bar takes its observers off an item that outlives it.
    navigator.reset();
    EXPECT_EQ(model->observers().count("title"), 0u);
}

} // namespace
