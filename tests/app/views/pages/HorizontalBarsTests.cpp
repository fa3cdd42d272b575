/*
 * Tests two horizontal tab bars built as turned table views, the app's VelmoHorizontalScrollBar
 * and the framework's KDHorizontalScrollBar, and also the VelmoTabButton that stacks an image over
 * a title. Each test builds views in the AppViewsTest window, fills a bar with titles() and reads
 * back row rects, cell frames and delegate calls. TabListener stores each delegate call together
 * with the bar's selection at that moment, so a test can tell whether the selection moved before
 * the delegate heard. Expected sizes follow from the stated text widths of the system font.
 */
#include "app/views/buttons/VelmoTabButton.h"
#include "app/views/pages/VelmoHorizontalScrollBar.h"
#include "framework/KDUI/KDHorizontalScrollBar.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/app/views/AppViewsTest.h"
#include "tests/support/ScreenTaps.h"

namespace {

using testing_support::AppViewsTest;

// Copies each C string, in order, into a std::string element of the base::Array that setItems
// takes. An empty list gives an empty array.
base::Array titles(std::initializer_list<char const*> texts)
{
    base::Array items;
    for (auto const* text : texts)
        items.emplace_back(std::string(text));
    return items;
}

// Hears the bar's taps, and what the bar's selection was when it heard them.
class TabListener : public base::Object
    , public kd::KDHorizontalScrollBarIndexDelegate
    , public kd::KDHorizontalScrollBarItemDelegate
    , public app::VelmoHorizontalScrollBarDelegate {
public:
    // The selection function is called on every index callback, so whatever it captures must
    // outlive the taps. The tests capture the bar by reference.
    explicit TabListener(std::function<int()> selection)
        : m_selection(std::move(selection))
    {
    }
    // A tap on the third column after the selection has moved records "index 2 selected 2".
    void didSelectItemAtIndex(int index) override { heard.push_back("index " + std::to_string(index) + " selected " + std::to_string(m_selection())); }
    void didSelectItem(base::Value const& item) override { heard.push_back("item " + item.toText()); }
    std::vector<std::string> heard;

private:
    std::function<int()> m_selection;
};

// Answers no bar operation.
class Bystander : public base::Object { };

class HorizontalBarsTest : public AppViewsTest { };

// With no set width, a column is the title width plus 20: 28 + 20 = 48 for "abcd". The case with a
// width of 1 expects the same 48 as a width of 0, so only the width 80 replaces the title-based
// width.
TEST_F(HorizontalBarsTest, ColumnsAreTitleWidthPlusTwentyUnlessAWidthIsSet)
{
    struct Case {
        double itemWidth;
        double column;
    };
    // "abcd" is 28 points wide in the 14-point system font.
    for (auto const& c : { Case { 0, 48 }, Case { 80, 80 }, Case { 1, 48 } }) {
        auto bar = app::VelmoHorizontalScrollBar::create({ 0, 0, 320, 40 });
        bar->setItemWidth(c.itemWidth);
        auto kdBar = kd::KDHorizontalScrollBar::create({ 0, 0, 320, 40 });
        // Each KD bar here is given this cell class before its items are set.
        kdBar->setCellClass("KDHorizontalScrollBarCell");
        kdBar->setItemWidth(c.itemWidth);
        bar->setItems(titles({ "abcd", "abcd" }));
        kdBar->setItems(titles({ "abcd", "abcd" }));
        // Rows run along the bar, so a row's height is its column width. Because both titles are
        // equal, row 1 starts at y 48 (or 80), where row 0 ends.
        EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 1 }).height(), c.column) << c.itemWidth;
        EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 1 }).y(), c.column);
        EXPECT_EQ(kdBar->rectForRowAtIndexPath({ 0, 1 }).height(), c.column) << c.itemWidth;
    }
}

TEST_F(HorizontalBarsTest, BarIsATurnedTableOfUprightTitleCells)
{
    auto bar = app::VelmoHorizontalScrollBar::create({ 0, 64, 320, 40 });
    m_window->addSubview(bar);
    bar->setItems(titles({ "News", "Deals", "Brands" }));
    bar->layoutIfNeeded();

    EXPECT_EQ(bar->frame(), ui::Rect(0, 64, 320, 40));
    // The frame stays 320 by 40, but the bounds are swapped to 40 by 320 because the table is
    // turned.
    EXPECT_EQ(bar->bounds().size, (ui::Size { 40, 320 }));
    EXPECT_EQ(bar->layer()->borderWidth(), 1);
    auto cell = std::dynamic_pointer_cast<app::VelmoHorizontalScrollBarCell>(bar->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "Deals");
    EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());
    cell->layoutIfNeeded();
    // In the cell's own turned coordinates: 40 across (the bar's height), 55 along (the column).
    EXPECT_EQ(cell->frame().size, (ui::Size { 40, 55 }));
    // The label is turned back upright inside the cell, so its size is the cell's size swapped. 55
    // is "Deals" at 35 wide plus 20.
    EXPECT_EQ(cell->textLabel()->frame().size, (ui::Size { 55, 40 }));
    // The 3-point strip sits on the bottom edge of the 40-high bar: 37 + 3 = 40.
    EXPECT_EQ(cell->colorView()->frame(), ui::Rect(0, 37, 80, 3));
    // Upright on screen, the second column starts where the first one (48 wide) ends.
    auto onScreen = cell->convertRectToView(cell->bounds(), nullptr);
    EXPECT_NEAR(onScreen.x(), 48, 1e-9);
    EXPECT_NEAR(onScreen.y(), 64, 1e-9);
    EXPECT_NEAR(onScreen.width(), 55, 1e-9);
    EXPECT_NEAR(onScreen.height(), 40, 1e-9);
}

// The Velmo bar reports only the index. The KD bar reports the index and then the item. Both have
// already updated selectedIndex when the delegate is called.
TEST_F(HorizontalBarsTest, TapSelectsTheColumnBeforeTheDelegateHears)
{
    auto bar = app::VelmoHorizontalScrollBar::create({ 0, 64, 320, 40 });
    m_window->addSubview(bar);
    auto listener = std::make_shared<TabListener>([&] { return bar->selectedIndex(); });
    bar->setBarDelegate(listener);
    bar->setItems(titles({ "a", "b", "c" }));
    EXPECT_TRUE(testing_support::tapRow(*bar, { 0, 2 }));
    EXPECT_EQ(listener->heard, std::vector<std::string>({ "index 2 selected 2" }));

    // The Velmo bar is removed so that taps in the same screen area reach the KD bar, which has
    // the same frame.
    bar->removeFromSuperview();
    auto kdBar = kd::KDHorizontalScrollBar::create({ 0, 64, 320, 40 });
    m_window->addSubview(kdBar);
    kdBar->setCellClass("KDHorizontalScrollBarCell");
    auto kdListener = std::make_shared<TabListener>([&] { return kdBar->selectedIndex(); });
    kdBar->setBarDelegate(kdListener);
    kdBar->setItems(titles({ "a", "b", "c" }));
    EXPECT_TRUE(testing_support::tapRow(*kdBar, { 0, 1 }));
    EXPECT_EQ(kdListener->heard, std::vector<std::string>({ "index 1 selected 1", "item b" }));
    // Cells are laid out so that cellForRowAtIndexPath returns a live cell for row 2.
    kdBar->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<kd::KDHorizontalScrollBarCell>(kdBar->cellForRowAtIndexPath({ 0, 2 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->item().toText(), "c");

    // A delegate that answers nothing is left alone; the selection still moves.
    auto bystander = std::make_shared<Bystander>();
    // Bystander implements none of the bar delegate interfaces, so the bar sends no calls and its
    // own selection still changes.
    kdBar->setBarDelegate(bystander);
    EXPECT_TRUE(testing_support::tapRow(*kdBar, { 0, 0 }));
    EXPECT_EQ(kdBar->selectedIndex(), 0);

    // A selection made in code is not reported to the delegate, so the listener still holds only
    // the one tap.
    bar->selectItem(1);
    EXPECT_EQ(bar->indexPathForSelectedRow(), ui::IndexPath({ 0, 1 }));
    EXPECT_EQ(listener->heard.size(), 1u);
}

// The image and title stack as 30 + 3 + 12 = 45 high, centred in 60: (60 − 45) / 2 = 7.5, so the
// title starts at 7.5 + 30 + 3 = 40.5. The image is centred across: (60 − 30) / 2 = 15.
TEST_F(HorizontalBarsTest, TabButtonStacksItsImageOverItsTitle)
{
    auto button = app::VelmoTabButton::create({ 0, 0, 60, 60 });
    button->setImage(ui::Image::withColor(ui::Color::redColor(), { 30, 30 }), ui::ControlState::Normal);
    button->setTitle(std::string("Share"), ui::ControlState::Normal);
    // A 10-point font sets one line 12 points high.
    button->titleLabel()->setFont(ui::Font::systemFont(10));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), ui::Rect(15, 7.5, 30, 30));
    EXPECT_EQ(button->titleLabel()->frame(), ui::Rect(0, 40.5, 60, 12));

    // Without the vertical layout it is laid out as a plain button.
    auto plain = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 60, 60 });
    // Both buttons get the same image, title and font, so any difference in their frames comes
    // from layout alone.
    for (auto const& b : { std::static_pointer_cast<ui::Button>(button), plain }) {
        b->setImage(ui::Image::withColor(ui::Color::redColor(), { 30, 30 }), ui::ControlState::Normal);
        b->setTitle(std::string("Share"), ui::ControlState::Normal);
        b->titleLabel()->setFont(ui::Font::systemFont(10));
    }
    button->setVerticalLayout(false);
    // The button was laid out already, so setNeedsLayout is needed for layoutIfNeeded to run the
    // layout again with the new flag.
    button->setNeedsLayout();
    button->layoutIfNeeded();
    plain->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->frame(), plain->titleLabel()->frame());
    EXPECT_EQ(button->imageView()->frame(), plain->imageView()->frame());
}

} // namespace
