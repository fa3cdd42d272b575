/*
 * Tests the screen-tap helpers, which deliver a touch only where a finger could reach a view and
 * otherwise record a non-fatal failure saying why. The fixture builds a 320x568 key window with a
 * full-size page under a white bar tagged 64 at y 20-64, so anything behind the bar is reported as
 * covered by View #64. A shared Counter records button presses and gesture recognitions. The tests
 * cover buttons, labels passing touches to their container, table rows and their controls, alert
 * buttons and visibility queries, and the long-press copy menu and its language.
 */
#include "platform/base/DeviceLocale.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CopyableLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest-spi.h>

namespace {

using namespace ui;
using namespace testing_support;

// Serves as the target for both button actions and gesture recognitions; both bump the same count,
// so a test checks one number whichever way the touch arrived.
class Counter : public base::Object {
    BASE_CLASS(Counter)
public:
    int presses = 0;
    void press(Control&) { ++presses; }
    void recognise(GestureRecognizer&) { ++presses; }
};

// Rows "row 0".."row 9", each with a "more" button at its right; selections are counted.
struct Rows : TableViewDataSource
    , TableViewDelegate {
    std::vector<int> selected;
    // Builds a fresh cell on each call; the button at x 260 carries tag 7 so that tapInRow and
    // viewWithTag can find it inside the cell.
    std::shared_ptr<TableCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath path) override
    {
        auto cell = TableCell::create(TableCellStyle::Default);
        cell->textLabel()->setText("row " + std::to_string(path.row));
        auto more = Button::create(ButtonType::Custom, { 260, 7, 50, 30 });
        more->setTitle("more", ControlState::Normal);
        more->setTag(7);
        cell->contentView()->addSubview(more);
        return cell;
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 10; }
    // Rows are recorded in the order they were selected, so a test can compare sequences.
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath path) override { selected.push_back(path.row); }
};

// A 320x568 window with a white bar at y 20-64 in front of a page.
class ScreenTapTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        page = View::create({ 0, 0, 320, 568 });
        window->addSubview(page);
        // The bar is added after the page, so it lies in front of it; tag 64 is the name that
        // covered-view messages give.
        bar = View::create({ 0, 20, 320, 44 });
        bar->setBackgroundColor(Color::whiteColor());
        bar->setTag(64);
        window->addSubview(bar);
        counter = std::make_shared<Counter>();
    }

    // Creates a titled button wired to the counter's press on touch-up-inside and adds it to the
    // given parent.
    std::shared_ptr<Button> button(std::shared_ptr<View> const& in, Rect frame, std::string title)
    {
        auto view = Button::create(ButtonType::Custom, frame);
        view->setTitle(std::move(title), ControlState::Normal);
        view->addTarget(counter, &Counter::press, ControlEvent::TouchUpInside);
        in->addSubview(view);
        return view;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> page;
    std::shared_ptr<View> bar;
    std::shared_ptr<Counter> counter;
};

TEST_F(ScreenTapTest, ATapReachesOnlyWhatAFingerCanTouch)
{
    struct Case {
        char const* name;
        std::function<std::shared_ptr<View>()> make;
        char const* failure; // nullptr: the tap lands and presses the button
    };
    // In the second case the button spans y 40-80 and the bar ends at 64, so its centre at y 60 is
    // covered, yet the tap still lands in the uncovered part. In the third case, y 30-50 lies
    // wholly under the bar.
    std::vector<Case> const cases {
        { "shown", [&] { return button(page, { 10, 200, 100, 40 }, "go"); }, nullptr },
        { "half under the bar: the finger goes to what shows", [&] { return button(page, { 10, 40, 100, 40 }, "go"); }, nullptr },
        { "under the bar", [&] { return button(page, { 10, 30, 100, 20 }, "go"); }, "covered by View #64" },
        { "under a clear view that takes touches",
            [&] {
                auto go = button(page, { 10, 200, 100, 40 }, "go");
                // A full-width view at y 150-350 with no background still takes touches, so it
                // swallows the tap meant for the button at y 200-240.
                window->addSubview(View::create({ 0, 150, 320, 200 }));
                return go;
            },
            "the touch went to View" },
        { "outside its parent, which doesn't clip",
            [&] {
                // The card spans y 100-150; the button at y 60 inside it sits at y 160-200 on the
                // window, below the card. It is drawn there, but no touch reaches it.
                auto card = View::create({ 10, 100, 100, 50 });
                page->addSubview(card);
                return button(card, { 0, 60, 100, 40 }, "go");
            },
            "outside View" },
        { "clipped",
            [&] {
                auto card = View::create({ 10, 100, 100, 50 });
                // With clipping on, the same button is not even drawn, so the failure names the
                // clipping view.
                card->setClipsToBounds(true);
                page->addSubview(card);
                return button(card, { 0, 60, 100, 40 }, "go");
            },
            "outside the clipping View" },
        { "off the window", [&] { return button(page, { 10, 600, 100, 40 }, "go"); }, "outside the window" },
        { "hidden",
            [&] {
                auto go = button(page, { 10, 200, 100, 40 }, "go");
                go->setHidden(true);
                return go;
            },
            "hidden" },
        { "under an alert",
            [&] {
                // A shown alert blocks taps on the views beneath it.
                AlertView::create("提示", "网络不可用", {}, "确定")->show();
                return button(page, { 10, 200, 100, 40 }, "go");
            },
            "an alert is up" },
    };
    for (auto const& c : cases) {
        auto view = c.make();
        if (!c.failure) {
            EXPECT_TRUE(tap(view)) << c.name;
            EXPECT_EQ(counter->presses, 1) << c.name;
        } else {
            // Starting at true makes the check below prove that tap really returned false.
            bool landed = true;
            // This catches the failure the helper records and checks that its message contains the
            // expected text.
            EXPECT_NONFATAL_FAILURE(landed = tap(view), c.failure);
            EXPECT_FALSE(landed) << c.name;
            EXPECT_EQ(counter->presses, 0) << c.name << ": a tap that can't land delivers nothing";
        }
        // Rebuilding the fixture for each case keeps views and an alert from one case from lying
        // over the next, and restarts the counter at zero.
        TearDown();
        SetUp();
    }
}

TEST_F(ScreenTapTest, ALabelPassesItsTouchToTheViewAroundIt)
{
    auto tile = View::create({ 10, 200, 300, 80 });
    page->addSubview(tile);
    auto tapped = TapGesture::create();
    tapped->addTarget(counter, &Counter::recognise);
    tile->addGestureRecognizer(tapped);
    auto title = Label::create({ 10, 10, 200, 20 });
    title->setText("今日特价");
    tile->addSubview(title);

    // The tap found by the label's text lands on the tile, whose tap gesture counts it once.
    EXPECT_TRUE(tapText("今日特价"));
    EXPECT_EQ(counter->presses, 1);
    // Not when the label hangs outside the tile, where the tile takes no touch.
    title->setFrame({ 10, 90, 200, 20 });
    EXPECT_NONFATAL_FAILURE(tapText("今日特价"), "the point lies outside View");
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(ScreenTapTest, RowsAndTheirControlsAreTappedWhereTheyShow)
{
    auto rows = std::make_shared<Rows>();
    auto table = TableView::create({ 0, 64, 320, 504 });
    table->setDataSource(rows);
    table->setDelegate(rows);
    page->addSubview(table);
    table->layoutIfNeeded();

    // Tapping row 9 and then row 0 checks the order the delegate saw them in.
    EXPECT_TRUE(tapRow(*table, { 0, 9 }));
    EXPECT_TRUE(tapRow(*table, { 0, 0 }));
    EXPECT_EQ(rows->selected, (std::vector<int> { 9, 0 }));
    // The cell's button takes the touch: the row is not selected.
    auto more = std::static_pointer_cast<Button>(table->cellForRowAtIndexPath({ 0, 2 })->viewWithTag(7));
    more->addTarget(counter, &Counter::press, ControlEvent::TouchUpInside);
    EXPECT_TRUE(tapInRow(*table, { 0, 2 }, 7));
    EXPECT_EQ(counter->presses, 1);
    // Still two rows: the button took the touch, so row 2 was not selected.
    EXPECT_EQ(rows->selected.size(), 2u);

    // A table that starts under the bar: its first row can't be touched.
    table->setFrame({ 0, 0, 320, 568 });
    table->layoutIfNeeded();
    EXPECT_NONFATAL_FAILURE(tapRow(*table, { 0, 0 }), "covered by View #64");
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST_F(ScreenTapTest, AlertButtonsAndWhatIsVisible)
{
    auto go = button(page, { 10, 200, 100, 40 }, "go");
    auto hidden = button(page, { 10, 30, 100, 20 }, "under the bar");
    auto title = Label::create({ 10, 300, 100, 20 });
    title->setText("标题");
    page->addSubview(title);
    // The covered button's title is left out of what shows.
    EXPECT_EQ(visibleTexts(), (std::vector<std::string> { "go", "标题" }));
    EXPECT_TRUE(isVisible(*go));
    // The result converts to false and carries a message saying why the view can't be seen.
    auto why = isVisible(*hidden);
    EXPECT_FALSE(why);
    EXPECT_NE(std::string(why.message()).find("can't be seen: covered by View #64"), std::string::npos) << why.message();

    struct Listener : AlertViewDelegate {
        std::vector<int> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    };
    auto listener = std::make_shared<Listener>();
    AlertView::create("提示", "网络不可用", listener, "取消", { "重试" })->show();
    EXPECT_EQ(visibleTexts(), (std::vector<std::string> { "go", "标题", "提示", "网络不可用", "取消", "重试" }));
    EXPECT_NONFATAL_FAILURE(tapAlertButton("好"), "has no button \"好\"");
    EXPECT_TRUE(tapAlertButton("重试"));
    // The other button is reported as index 1, after the cancel button at index 0.
    EXPECT_EQ(listener->clicked, (std::vector<int> { 1 }));
    // The tap closed the alert, so a second tap finds none.
    EXPECT_NONFATAL_FAILURE(tapAlertButton("重试"), "no alert or action sheet is up");
}

TEST_F(ScreenTapTest, ACopyableTextIsCopiedFromTheMenuALongPressShows)
{
    auto code = CopyableLabel::create({ 78, 200, 120, 18 });
    code->setText("YP2015-0001");
    page->addSubview(code);
    auto plain = Label::create({ 78, 300, 120, 18 });
    plain->setText("优品小铺");
    page->addSubview(plain);

    // A long press on a plain label shows nothing; on the code, the copy menu in the phone's
    // language (Chinese), whatever the host's locale.
    base::DeviceLocale::setLocale("en_US");
    EXPECT_TRUE(longPress(plain));
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_TRUE(longPress(code));
    EXPECT_NE(screenText().find("menu \"拷贝\"\n"), std::string::npos) << screenText();
    EXPECT_NONFATAL_FAILURE(tapMenuItem("Copy"), "the menu has no item \"Copy\"");
    EXPECT_TRUE(tapMenuItem("拷贝"));
    EXPECT_EQ(Pasteboard::general().string(), "YP2015-0001");
    EXPECT_FALSE(MenuController::shared().isMenuVisible());

    // A tap elsewhere puts the menu away without copying.
    auto english = *base::DeviceProfile::current();
    english.language = "en";
    base::DeviceProfile::setCurrent(english);
    code->setText("YP2015-0002");
    EXPECT_TRUE(longPress(code));
    EXPECT_EQ(MenuController::shared().itemTitles(), (std::vector<std::string> { "Copy" }));
    EXPECT_TRUE(tap(plain));
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_NONFATAL_FAILURE(tapMenuItem("Copy"), "no menu is up");
    // Only the first code was ever copied; the tap that closed the menu added nothing.
    EXPECT_EQ(Pasteboard::general().copies(), (std::vector<std::string> { "YP2015-0001" }));

    // Under the bar it can't be pressed.
    code->setFrame({ 78, 30, 120, 18 });
    EXPECT_NONFATAL_FAILURE(longPress(code), "covered by View #64");
}

} // namespace
