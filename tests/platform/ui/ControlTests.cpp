/*
 * Exercises the small controls one at a time: buttons resolving title, colour and image from their
 * state, target-action dispatch for taps and touches, button and toolbar layout arithmetic, bar
 * items that wrap buttons, self-sizing indicators, image views, progress bars, switches, page
 * dots, and a picker fed by a data source. Target and Cities are the receivers: Target logs which
 * action ran and the sender's tag, while Cities answers the picker from a nested name table and
 * records the user's picks. Each test builds its controls fresh, so no state carries between
 * tests.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PageDots.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

class ControlTest : public testing_support::MirelleTest { };

// Action receiver with three action shapes (no argument, the sending Control, the sending
// BarItem), each appending to log so that call order can be checked.
class Target : public base::Object {
public:
    std::vector<std::string> log;
    void tapped() { log.push_back("tapped"); }
    void changed(Control& sender) { log.push_back("changed " + std::to_string(sender.tag())); }
    void itemTapped(BarItem& item) { log.push_back("item " + std::to_string(item.tag())); }
};

TEST_F(ControlTest, ButtonValuesFollowTheStateAndFallBackToNormal)
{
    auto button = Button::create(ButtonType::Custom, { 0, 0, 100, 44 });
    button->setTitle("Go", ControlState::Normal);
    button->setTitle("Going", ControlState::Highlighted);
    button->setTitle("Chosen", ControlState::Selected);
    button->setTitleColor(Color::redColor(), ControlState::Normal);
    button->setTitleColor(Color::blueColor(), ControlState::Disabled);
    auto picture = Image::withColor(Color::greenColor(), { 20, 10 });
    button->setImage(picture, ControlState::Highlighted);

    // Highlighted and selected together have no title of their own, so Normal's is used. Disabled
    // keeps Normal's title but has its own blue colour. The picture was set only for Highlighted,
    // so every other state shows no image rather than falling back.
    struct Case {
        char const* name;
        bool highlighted, selected, enabled;
        char const* title;
        Color color;
        bool picture;
    } const cases[] = {
        { "normal", false, false, true, "Go", Color::redColor(), false },
        { "highlighted", true, false, true, "Going", Color::redColor(), true },
        { "selected", false, true, true, "Chosen", Color::redColor(), false },
        { "highlighted and selected", true, true, true, "Go", Color::redColor(), false },
        { "disabled", false, false, false, "Go", Color::blueColor(), false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // All three states are set on every pass, so the previous case's state never leaks into
        // the next.
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->currentTitleColor(), c.color);
        EXPECT_EQ(button->titleLabel()->textColor(), c.color);
        EXPECT_EQ(button->imageView()->image(), c.picture ? picture : nullptr);
    }

    button->setEnabled(true);
    button->setSelected(false);
    // Clearing the Normal title leaves currentTitle empty in the normal state, while other states
    // keep their own titles.
    button->setTitle(std::nullopt, ControlState::Normal);
    EXPECT_EQ(button->currentTitle(), std::nullopt);
    EXPECT_EQ(button->titleForState(ControlState::Highlighted), "Going");
}

TEST_F(ControlTest, TapsRunTouchUpInsideActionsWhileTheTargetLives)
{
    auto button = Button::create();
    button->setTag(7);
    auto target = std::make_shared<Target>();
    std::vector<std::string> plain;
    button->addTarget(target, &Target::tapped, ControlEvent::TouchUpInside);
    button->addTarget(target, &Target::changed, ControlEvent::TouchDown);
    button->addTarget(
        nullptr, [&](Control&) { plain.push_back("up"); }, ControlEvent::TouchUpInside);

    // One tap sends TouchDown before TouchUpInside, so "changed 7" (the sender's tag) comes before
    // "tapped", and the highlight is cleared afterwards.
    button->tap();
    EXPECT_EQ(target->log, (std::vector<std::string> { "changed 7", "tapped" }));
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_FALSE(button->isHighlighted());

    // A disabled button's tap sends no action at all.
    button->setEnabled(false);
    button->tap();
    EXPECT_EQ(plain.size(), 1u);
    button->setEnabled(true);

    // Only the TouchDown action is removed; TouchUpInside still runs.
    button->removeTarget(target.get(), ControlEvent::TouchDown);
    std::weak_ptr<Target> weak = target;
    button->tap();
    EXPECT_EQ(target->log, (std::vector<std::string> { "changed 7", "tapped", "tapped" }));
    // Dropping the last strong reference frees the target, so the button does not keep it alive.
    // The next tap still runs the target-less block, and plain reaches 3 from the first, third and
    // fourth taps.
    target.reset();
    button->tap();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(plain.size(), 3u);
}

TEST_F(ControlTest, TouchesHighlightAndDecideInsideOrOutside)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    auto button = Button::create(ButtonType::Custom, { 10, 10, 100, 40 });
    window->addSubview(button);
    std::vector<unsigned> events;
    button->addTarget(
        nullptr, [&](Control&) { events.push_back(ControlEvent::TouchDown); }, ControlEvent::TouchDown);
    button->addTarget(
        nullptr, [&](Control&) { events.push_back(ControlEvent::TouchDragExit); }, ControlEvent::TouchDragExit);
    button->addTarget(
        nullptr, [&](Control&) { events.push_back(ControlEvent::TouchUpInside); }, ControlEvent::TouchUpInside);
    button->addTarget(
        nullptr, [&](Control&) { events.push_back(ControlEvent::TouchUpOutside); }, ControlEvent::TouchUpOutside);

    auto touch = std::make_shared<Touch>(window, button, Point { 20, 20 });
    Event event;
    button->touchesBegan({ touch }, event);
    EXPECT_TRUE(button->isHighlighted());
    // x 200 lies past the button's 100-point width, so the highlight drops and TouchDragExit
    // fires. Ending there sends TouchUpOutside instead of TouchUpInside.
    touch->moveTo({ 200, 20 });
    button->touchesMoved({ touch }, event);
    EXPECT_FALSE(button->isHighlighted());
    button->touchesEnded({ touch }, event);
    EXPECT_EQ(events, (std::vector<unsigned> { ControlEvent::TouchDown, ControlEvent::TouchDragExit, ControlEvent::TouchUpOutside }));
}

TEST_F(ControlTest, ButtonLaysOutPictureAndTitleSideBySideInTheMiddle)
{
    auto button = Button::create(ButtonType::Custom, { 0, 0, 200, 44 });
    button->setTitle("abcd", ControlState::Normal); // 30 wide at 15 points
    button->setImage(Image::withColor(Color::redColor(), { 20, 20 }), ControlState::Normal);
    button->setBackgroundImage(Image::withColor(Color::black(), { 1, 1 }), ControlState::Normal);
    // Picture (20) and title (30) make a 50-point run centred in 200. It starts at (200 − 50) / 2
    // = 75, with the title at 75 + 20 = 95. Vertically the picture sits at (44 − 20) / 2 = 12 and
    // the 18-tall title at 13. The background image fills the bounds.
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), (Rect { 75, 12, 20, 20 }));
    EXPECT_EQ(button->titleLabel()->frame(), (Rect { 95, 13, 30, 18 }));
    EXPECT_EQ(button->backgroundImageView()->frame(), (Rect { 0, 0, 200, 44 }));

    button->setContentEdgeInsets({ 2, 4, 2, 4 });
    // sizeToFit adds the insets to the content: 50 + 4 + 4 = 58 wide, and the taller 20 + 2 + 2 =
    // 24 high.
    button->sizeToFit();
    EXPECT_EQ(button->frame().size, (Size { 58, 24 }));
    // findByText reports the button itself rather than its inner title label.
    EXPECT_EQ(button->findByText("abcd"), button);
}

TEST_F(ControlTest, ToolbarFlexibleSpacesShareTheSlack)
{
    auto make = [](std::string title, int tag) {
        auto item = BarItem::create(std::move(title), BarItemStyle::Bordered); // 4 letters: 30 + 20 wide
        item->setTag(tag);
        return item;
    };
    auto flexible = [] { return BarItem::create(SystemBarItem::FlexibleSpace); };
    auto fixed = BarItem::create(SystemBarItem::FixedSpace);
    fixed->setWidth(20);
    auto custom = BarItem::create(View::create({ 0, 0, 60, 30 }));

    // xs lists only items that have a view, since space items add nothing. A 12-point margin comes
    // first, and packed items sit 8 apart (12 + 50 + 8 = 70). The fixed space puts the next item
    // at 12 + 20 = 32. Two flexible spaces centre the 60-point view at (320 − 60) / 2 = 130, and
    // in "ends" one pushes Done to the right.
    struct Case {
        char const* name;
        std::vector<std::shared_ptr<BarItem>> items;
        std::vector<double> xs;
    } const cases[] = {
        { "ends", { make("Back", 1), flexible(), BarItem::create(SystemBarItem::Done) }, { 12, 258 } },
        { "centred", { flexible(), custom, flexible() }, { 130 } },
        { "packed", { make("aaaa", 1), make("bbbb", 2) }, { 12, 70 } },
        { "fixed space", { fixed, make("aaaa", 1) }, { 32 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = Toolbar::create({ 0, 0, 320, 44 });
        bar->setItems(c.items);
        bar->layoutIfNeeded();
        std::vector<double> xs;
        for (auto const& item : c.items) {
            if (auto view = item->view()) {
                xs.push_back(view->frame().x());
                // Each item's view is placed in the bar and centred at half its 44-point height.
                EXPECT_EQ(view->superview(), bar);
                EXPECT_EQ(view->center().y, 22);
            }
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(ControlTest, BarItemTapsRunTheItemsActionOnlyWhileEnabled)
{
    auto target = std::make_shared<Target>();
    auto item = BarItem::create("Share", BarItemStyle::Plain);
    item->setTag(3);
    item->addTarget(target, &Target::itemTapped);
    // A titled Plain item carries a Button as its view, and tapping that button runs the item's
    // action.
    auto button = std::dynamic_pointer_cast<Button>(item->view());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "Share");
    button->tap();
    // Once the item is disabled, neither a tap on its button nor sendAction reaches the target, so
    // only one entry is logged.
    item->setEnabled(false);
    button->tap();
    item->sendAction();
    EXPECT_EQ(target->log, (std::vector<std::string> { "item 3" }));
    EXPECT_EQ(BarItem::create(SystemBarItem::FlexibleSpace)->view(), nullptr);
}

TEST_F(ControlTest, SmallControlsSizeThemselves)
{
    auto large = ActivityIndicator::create(ActivityIndicatorStyle::WhiteLarge);
    auto grey = ActivityIndicator::create(ActivityIndicatorStyle::Gray);
    // Activity indicators size themselves by style and stay hidden except while animating.
    EXPECT_EQ(large->frame().size, (Size { 37, 37 }));
    EXPECT_EQ(grey->frame().size, (Size { 20, 20 }));
    EXPECT_TRUE(grey->isHidden());
    grey->startAnimating();
    EXPECT_FALSE(grey->isHidden());
    grey->stopAnimating();
    EXPECT_TRUE(grey->isHidden());

    auto picture = Image::withColor(Color::redColor(), { 12, 8 }, 2);
    auto imageView = ImageView::create(picture);
    // The frame takes the image's 12 × 8 size as given, and the scale argument of 2 does not
    // change it. The image also becomes the layer's contents.
    EXPECT_EQ(imageView->frame(), (Rect { 0, 0, 12, 8 }));
    EXPECT_EQ(imageView->layer()->contents(), picture);
    imageView->setAnimationImages({ Image::withColor(Color::black(), { 30, 30 }) });
    imageView->startAnimating();
    EXPECT_TRUE(imageView->isAnimating());
    // While animating, sizeThatFits reports the 30 × 30 animation frame rather than the 12 × 8
    // still image.
    EXPECT_EQ(imageView->sizeThatFits({}), (Size { 30, 30 }));

    auto bar = ProgressBar::create({ 0, 0, 100, 2 });
    bar->setProgress(0.5, true);
    bar->setProgress(1.5);
    // 1.5 is clamped to 1. progressChanges records the stored value and the animated flag for each
    // call, with false when no flag was passed.
    EXPECT_EQ(bar->progress(), 1);
    EXPECT_EQ(bar->progressChanges(), (std::vector<std::pair<double, bool>> { { 0.5, true }, { 1, false } }));

    auto toggle = Switch::create();
    EXPECT_EQ(toggle->frame().size, (Size { 51, 31 }));
    std::vector<std::string> log;
    toggle->addTarget(
        nullptr, [&](Control&) { log.push_back(toggle->isOn() ? "on" : "off"); }, ControlEvent::ValueChanged);
    toggle->addTarget(
        nullptr, [&](Control&) { log.push_back("up"); }, ControlEvent::TouchUpInside);
    // Each tap flips the switch, then sends ValueChanged before TouchUpInside. The handler reads
    // isOn after the flip, so the first tap logs "on".
    toggle->tap();
    toggle->tap();
    EXPECT_EQ(log, (std::vector<std::string> { "on", "up", "off", "up" }));
}

TEST_F(ControlTest, PageDotsShowOneDotPerPage)
{
    auto dots = PageDots::create({ 0, 0, 320, 37 });
    dots->setNumberOfPages(3);
    // A page past the end is clamped to the last one, index 2 of 3.
    dots->setCurrentPage(5);
    EXPECT_EQ(dots->currentPage(), 2);
    ASSERT_EQ(dots->subviews().size(), 3u);
    dots->layoutIfNeeded();
    // Three 7-point dots 9 points apart span 3 × 7 + 2 × 9 = 39, so the first starts at (320 − 39)
    // / 2 = 140.5, at y (37 − 7) / 2 = 15. The current page's dot takes the current tint, and the
    // others take the plain one.
    EXPECT_EQ(dots->subviews()[0]->frame(), (Rect { 140.5, 15, 7, 7 }));
    EXPECT_EQ(dots->subviews()[2]->backgroundColor(), dots->currentPageIndicatorTintColor());
    EXPECT_EQ(dots->subviews()[0]->backgroundColor(), dots->pageIndicatorTintColor());

    dots->setHidesForSinglePage(true);
    // With one page and hidesForSinglePage set, the single dot is kept but hidden, and the current
    // page is clamped again to 0.
    dots->setNumberOfPages(1);
    ASSERT_EQ(dots->subviews().size(), 1u);
    EXPECT_TRUE(dots->subviews()[0]->isHidden());
    EXPECT_EQ(dots->currentPage(), 0);
}

// Answers the picker from names, one inner vector per component. It counts row-count questions and
// records each pick as component:title, reading the title back through the picker.
class Cities : public PickerDataSource
    , public PickerDelegate {
public:
    std::vector<std::vector<std::string>> names { { "北京", "上海" }, { "a", "b", "c" } };
    int countAsks = 0;
    std::vector<std::string> picks;
    int numberOfComponentsInPickerView(Picker&) override { return static_cast<int>(names.size()); }
    int pickerViewNumberOfRowsInComponent(Picker&, int component) override
    {
        ++countAsks;
        return static_cast<int>(names[component].size());
    }
    std::string pickerViewTitleForRowForComponent(Picker&, int row, int component) override { return names[component][row]; }
    void pickerViewDidSelectRowInComponent(Picker& picker, int row, int component) override
    {
        picks.push_back(std::to_string(component) + ":" + picker.titleForRow(row, component));
    }
};

TEST_F(ControlTest, PickerAsksItsDataSourceAndTellsItsDelegateOnlyOfPicks)
{
    auto cities = std::make_shared<Cities>();
    auto picker = Picker::create();
    picker->setDataSource(cities);
    picker->setDelegate(cities);
    // Setting the data source asks nothing; questions come only once the picker is queried.
    EXPECT_EQ(cities->countAsks, 0);
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
    EXPECT_EQ(cities->countAsks, 2);
    EXPECT_EQ(picker->titleForRow(1, 0), "上海");

    // A selection made in code reaches no delegate; only pick, the user's choice, is reported.
    picker->selectRow(2, 1, true);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_TRUE(cities->picks.empty());
    picker->pick(1, 0);
    EXPECT_EQ(cities->picks, (std::vector<std::string> { "0:上海" }));

    cities->names[1] = { "x" };
    // Reloading with fewer rows moves the out-of-range selection (row 2 of 1) back to 0, and an
    // emptied component has no selection, shown as -1.
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    cities->names[1].clear();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    // selectCalls holds only the selectRow call, as row, component and animated. The reload resets
    // and the pick are not in it.
    EXPECT_EQ(picker->selectCalls(), (std::vector<Picker::SelectCall> { { 2, 1, true } }));
}

} // namespace
