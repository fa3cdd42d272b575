/*
 * Tests three helpers: finding and replacing toolbar items by tag, building colours from hex
 * numbers, and a page control extension that paints its dots with images. The toolbar and colour
 * tests build their inputs inline and check the results directly. The page control tests share a
 * fixture that holds an active and an inactive picture, plus a helper that reads what each subview
 * currently shows. One page control case runs a plain PageDots through the same calls, so any
 * difference comes from the extension alone.
 */
#include "framework/KDUI/KDPageControlExt.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIToolbarKDCategory.h"

#include "platform/ui/BarItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/TestFixture.h"

namespace {

using ui::BarItem;
using ui::Color;
using ui::Image;

using AdditionsTest = testing_support::MirelleTest;

// Makes a bar item with the given title and tag; the tests reuse tags on purpose so a first-match
// lookup can be checked.
std::shared_ptr<BarItem> item(std::string title, int tag)
{
    auto made = BarItem::create(std::move(title));
    made->setTag(tag);
    return made;
}

TEST_F(AdditionsTest, ToolbarItemsAreFoundAndReplacedByTheFirstWithTheTag)
{
    auto toolbar = ui::Toolbar::create({ 0, 0, 320, 44 });
    // reload and other share tag 3, so a lookup by 3 must return the earlier one, reload.
    auto back = item("back", 1), reload = item("reload", 3), other = item("other", 3), plain = item("plain", 0);
    std::vector<std::shared_ptr<BarItem>> const items { back, reload, other, plain };
    toolbar->setItems(items);

    EXPECT_EQ(kd::itemWithTag(*toolbar, 3), reload);
    EXPECT_EQ(kd::itemWithTag(*toolbar, 0), plain);
    EXPECT_EQ(kd::itemWithTag(*toolbar, 7), nullptr);

    // No item carries tag 7, so replacing by it must leave the list exactly as it was set.
    kd::replaceItemWithTag(*toolbar, 7, item("stop", 3));
    EXPECT_EQ(toolbar->items(), items);

    auto stop = item("stop", 3);
    // Only the first item with tag 3 is swapped, and other keeps its place at index 2.
    kd::replaceItemWithTag(*toolbar, 3, stop);
    EXPECT_EQ(toolbar->items(), (std::vector<std::shared_ptr<BarItem>> { back, stop, other, plain }));
    EXPECT_EQ(kd::itemWithTag(*toolbar, 3), stop);
    // Item views are attached on layout, so the superview checks need it: the new item's view
    // joins the toolbar and the replaced one's leaves it.
    toolbar->layoutIfNeeded();
    EXPECT_EQ(stop->view()->superview(), toolbar);
    EXPECT_EQ(reload->view()->superview(), nullptr);
}

TEST_F(AdditionsTest, HexColoursTakeTheLowTwentyFourBits)
{
    struct Case {
        long hex;
        double alpha;
        Color color;
    } const cases[] = {
        { 0xE63955, 1, Color::rgba(230 / 255.0, 57 / 255.0, 85 / 255.0, 1) },
        { 0x1FFFFFF, 1, Color::rgba(1, 1, 1, 1) },
        { 0x0000FF, 0.5, Color::rgba(0, 0, 1, 0.5) },
        { 0x7F000000, 0.25, Color::rgba(0, 0, 0, 0.25) },
    };
    // Bits above the low 24 are dropped: 0x1FFFFFF keeps FFFFFF and gives white, and 0x7F000000
    // keeps 0 and gives black, each with the alpha passed alongside.
    for (auto const& c : cases)
        EXPECT_EQ(kd::colorWithHex(c.hex, c.alpha), c.color) << std::hex << c.hex;
    // Alpha defaults to 1, and the result carries four components.
    EXPECT_EQ(kd::colorWithHex(0xE63955), kd::colorWithHex(0xE63955, 1.0));
    EXPECT_EQ(kd::colorWithHex(0xE63955).componentCount, 4);
}

class PageControlTest : public AdditionsTest {
protected:
    std::shared_ptr<Image> active = Image::withColor(Color::redColor());
    std::shared_ptr<Image> inactive = Image::withColor(Color::gray());

    // Lists what each subview shows, in subview order: an image view's own image, or otherwise the
    // picture set as its layer contents.
    std::vector<std::shared_ptr<Image>> contents(ui::View const& control)
    {
        std::vector<std::shared_ptr<Image>> shown;
        for (auto const& dot : control.subviews()) {
            auto imageView = std::dynamic_pointer_cast<ui::ImageView>(dot);
            shown.push_back(imageView ? imageView->image() : dot->layer()->contents());
        }
        return shown;
    }
};

TEST_F(PageControlTest, WithoutAnActiveImageTheDotsAreThePlainControls)
{
    auto control = kd::KDPageControlExt::create({ 0, 0, 100, 37 });
    auto plain = ui::PageDots::create({ 0, 0, 100, 37 });
    // Both controls go through the same PageDots calls, so their dots start from the same state.
    for (ui::PageDots* dots : { static_cast<ui::PageDots*>(control.get()), plain.get() }) {
        dots->setNumberOfPages(3);
        dots->setCurrentPage(2);
    }
    // With only an inactive image set, the control must look exactly like the plain one: the same
    // dot colours and no layer pictures.
    control->setInactiveImage(inactive);
    control->setCurrentPage(1);
    plain->setCurrentPage(1);

    ASSERT_EQ(control->subviews().size(), plain->subviews().size());
    for (std::size_t i = 0; i < plain->subviews().size(); ++i) {
        EXPECT_EQ(control->subviews()[i]->backgroundColor(), plain->subviews()[i]->backgroundColor()) << i;
        EXPECT_EQ(control->subviews()[i]->layer()->contents(), nullptr) << i;
    }
}

TEST_F(PageControlTest, SettingThePageShowsTheActiveImageOnItsDotAndTheOtherOnTheRest)
{
    auto control = kd::KDPageControlExt::create({ 0, 0, 100, 37 });
    control->setNumberOfPages(3);
    control->setActiveImage(active);
    control->setInactiveImage(inactive);
    EXPECT_EQ(contents(*control), (std::vector<std::shared_ptr<Image>> { nullptr, nullptr, nullptr }))
        << "the images alone change no dot";

    // Calling through the PageDots pointer must still reach the extension's repainting.
    std::shared_ptr<ui::PageDots> asPlain = control;
    asPlain->setCurrentPage(1);
    EXPECT_EQ(contents(*control), (std::vector<std::shared_ptr<Image>> { inactive, active, inactive }));

    // The same page again still redraws; an image view among the subviews shows its picture itself.
    control->subviews()[1]->layer()->setContents(nullptr);
    // The page number indexes subviews by position. After this insert, the image view at 0 is
    // given the inactive image, and subview 1, the first dot, gets the active one.
    control->insertSubviewAt(ui::ImageView::create(), 0);
    control->setCurrentPage(1);
    EXPECT_EQ(contents(*control), (std::vector<std::shared_ptr<Image>> { inactive, active, inactive, inactive }));
}

} // namespace
