/*
 * Tests for a search bar with a sliding cancel button and two delegates, and for a display
 * controller that dims the screen and shows a results table while the user searches.
 * SearchBarListener writes each delegate notice into a shared log with its name in front, so the
 * order of events across delegates can be checked. Gatekeeper also answers whether editing may
 * begin. Results serves a set row count and may refuse reloads. The fixtures place the bar in a
 * 320 by 480 window; the display fixture then builds a controller on that bar and screen, and
 * tests advance the clock to get past slide and fade animations.
 */
#include "framework/KDUI/KDSearchBar.h"
#include "framework/KDUI/KDSearchDisplayController.h"
#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDSearchBar;
using kd::KDSearchDisplayController;

// Notes every notice it gets, as "name" or "name:argument".
class SearchBarListener : public base::Object
    , public kd::KDSearchBarDelegate {
public:
    // The name goes in front of every entry so the shared log shows which delegate heard each
    // event.
    explicit SearchBarListener(std::string name)
        : m_name(std::move(name))
    {
    }
    // Stays null until a test points it at its vector; while it is null, notices are dropped.
    std::vector<std::string>* log = nullptr;
    void kdSearchBarTextDidBeginEditing(KDSearchBar&) override { note("begin"); }
    void kdSearchBarTextDidEndEditing(KDSearchBar&) override { note("end"); }
    void kdSearchBarTextDidChange(KDSearchBar&, std::string const& text) override { note("change:" + text); }
    // Always refuses, which lets tests show that a refusal does not stop typing.
    bool kdSearchBarShouldChangeTextInRangeReplacementText(KDSearchBar&, base::Range, std::string const& text) override
    {
        note("shouldChange:" + text);
        return false;
    }
    void kdSearchBarSearchButtonClicked(KDSearchBar&) override { note("search"); }
    void kdSearchBarLeftViewButtonClicked(KDSearchBar&) override { note("leftView"); }
    void kdSearchBarCancelButtonClicked(KDSearchBar&) override { note("cancel"); }
    void kdResetSubViewSizeByFlag(bool shown) override { note(std::string("resize:") + (shown ? "YES" : "NO")); }

private:
    void note(std::string const& event)
    {
        if (log)
            log->push_back(m_name + " " + event);
    }
    std::string m_name;
};

// Adds an answer to the should-begin question; a plain SearchBarListener gives none, which the
// begin test relies on.
class Gatekeeper : public SearchBarListener
    , public kd::KDSearchBarShouldBeginEditing {
public:
    using SearchBarListener::SearchBarListener;
    bool answer = true;
    bool kdSearchBarShouldBeginEditing(KDSearchBar&) override { return answer; }
};

// Results: one row per character of the text it was last given; may refuse reloads.
class Results : public base::Object
    , public ui::TableViewDataSource
    , public ui::TableViewDelegate
    , public kd::KDSearchDisplayDelegate {
public:
    // rows is the count reported for any section; tests set it before typing.
    int rows = 0;
    bool reload = true;
    int reloadsAsked = 0;
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return ui::TableCell::create(); }
    // Counts each question and returns reload, so a test can refuse the table's reload.
    bool kdSearchDisplayControllerShouldReloadTableForSearchString(KDSearchDisplayController&, std::string const&) override
    {
        ++reloadsAsked;
        return reload;
    }
};

class KDSearchBarTest : public testing_support::MirelleTest {
protected:
    // The bar is 44 high at y 20 on the root screen and is laid out once, so its frames can be
    // read right away.
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create({ 0, 0, 320, 480 });
        window->makeKeyAndVisible();
        screen = ui::ViewController::create();
        window->setRootViewController(screen);
        bar = KDSearchBar::create({ 0, 20, 320, 44 });
        screen->view()->addSubview(bar);
        bar->layoutIfNeeded();
    }

    ui::Rect fieldFrame() const { return bar->searchTextField()->frame(); }
    ui::Rect cancelFrame() const { return bar->cancelButton()->frame(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<KDSearchBar> bar;
    std::vector<std::string> log;
};

TEST_F(KDSearchBarTest, CancelButtonSlidesInWhileEditingAndOutAfterACancel)
{
    // The field spans 320 less 8 on each side, 304 wide; the cancel button waits just past the
    // right edge, at 320.
    EXPECT_EQ(fieldFrame(), (ui::Rect { 8, 8, 304, 28 }));
    EXPECT_EQ(cancelFrame(), (ui::Rect { 320, 8, 70, 28 }));
    EXPECT_EQ(bar->cancelButton()->titleForState(ui::ControlState::Normal), "取消");
    EXPECT_EQ(bar->searchTextField()->returnKeyType(), ui::ReturnKeyType::Search);
    EXPECT_EQ(bar->searchTextField()->leftView()->frame().size, (ui::Size { 30, 44 }));

    auto screenDelegate = std::make_shared<SearchBarListener>("screen");
    screenDelegate->log = &log;
    bar->setDelegate(screenDelegate);
    ASSERT_TRUE(bar->searchTextField()->becomeFirstResponder());
    // A second start within the delay starts no second slide.
    bar->layoutCancelButton();
    EXPECT_TRUE(bar->showCancelButton());
    EXPECT_TRUE(bar->isAnimating());
    // The slide waits for a delay, so until it runs the field keeps its full width.
    EXPECT_EQ(fieldFrame().width(), 304);
    auto const slides = ui::ViewAnimator::shared().records().size();
    clock().advance(0.1);
    // After 0.1, exactly one slide of 0.3 has been recorded, although layoutCancelButton was
    // called twice.
    EXPECT_EQ(ui::ViewAnimator::shared().records().size(), slides + 1);
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.3);
    // The field gives up 70 for the button and 8 for a gap, 304 − 78 = 226; the button sits at 8 +
    // 226 + 8 = 242 and ends at 312, 8 from the edge.
    EXPECT_EQ(fieldFrame(), (ui::Rect { 8, 8, 226, 28 }));
    EXPECT_EQ(cancelFrame(), (ui::Rect { 242, 8, 70, 28 }));
    EXPECT_TRUE(bar->isAnimating());
    clock().advance(0.3);
    EXPECT_FALSE(bar->isAnimating());

    // The cancel button ends editing; 0.4 later both frames are back where they started.
    bar->cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(bar->searchTextField()->isFirstResponder());
    clock().advance(0.4);
    EXPECT_EQ(fieldFrame(), (ui::Rect { 8, 8, 304, 28 }));
    EXPECT_EQ(cancelFrame(), (ui::Rect { 320, 8, 70, 28 }));
    // Begin comes before the resize to shown, and cancel before end and the resize to hidden.
    EXPECT_EQ(log, (std::vector<std::string> { "screen begin", "screen resize:YES", "screen cancel", "screen end", "screen resize:NO" }));

    // With this flag set, a plain layout pass moves the button in without any editing.
    bar->setNeedShowCancelButton(true);
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_EQ(cancelFrame(), (ui::Rect { 242, 8, 70, 28 }));
}

TEST_F(KDSearchBarTest, BothDelegatesHearEachEventScreenFirst)
{
    auto screenDelegate = std::make_shared<SearchBarListener>("screen");
    auto display = std::make_shared<SearchBarListener>("display");
    // Both write to one vector, so the order between the two delegates is checked.
    screenDelegate->log = display->log = &log;
    bar->setDelegate(screenDelegate);
    bar->setSearchDisplayDelegate(display);
    auto field = bar->searchTextField();

    // Tapping the left view's button begins editing before its tap is reported, as the first four
    // log entries show.
    std::dynamic_pointer_cast<ui::Button>(field->leftView())->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(field->type("ab"));
    // Their refusals do not stop the typing.
    EXPECT_EQ(field->text(), "ab");
    field->pressReturn();
    // Another field's change is not this bar's.
    base::NotificationCenter::defaultCenter().post(base::notifications::textFieldTextDidChange, ui::TextField::create());
    // cancelAction reports end to both delegates but no cancel, unlike the cancel button in the
    // slide test.
    bar->cancelAction();
    // Each event reaches the screen delegate before the display delegate. Typing "ab" asks once
    // per character with that character, then reports the whole text so far.
    EXPECT_EQ(log, (std::vector<std::string> { "screen begin", "display begin", "screen leftView", "display leftView", "screen shouldChange:a", "display shouldChange:a", "screen change:a", "display change:a", "screen shouldChange:b", "display shouldChange:b", "screen change:ab", "display change:ab", "screen search", "display search", "screen end", "display end" }));
}

TEST_F(KDSearchBarTest, TheFirstDelegateThatAnswersDecidesWhetherEditingBegins)
{
    // A plain listener gives no answer. If the screen delegate answers, its answer holds;
    // otherwise the display delegate's holds; if neither answers, editing begins.
    struct Case {
        char const* name;
        std::optional<bool> screenAnswer;
        std::optional<bool> displayAnswer;
        bool begins;
    } const cases[] = {
        { "nobody asked", std::nullopt, std::nullopt, true },
        { "display refuses", std::nullopt, false, false },
        { "screen allows over the display", true, false, true },
        { "screen refuses", false, true, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [](std::optional<bool> answer) -> std::shared_ptr<kd::KDSearchBarDelegate> {
            if (!answer)
                return std::make_shared<SearchBarListener>("plain");
            auto gate = std::make_shared<Gatekeeper>("gate");
            gate->answer = *answer;
            return gate;
        };
        auto first = make(c.screenAnswer);
        auto second = make(c.displayAnswer);
        bar->setDelegate(first);
        bar->setSearchDisplayDelegate(second);
        EXPECT_EQ(bar->searchTextField()->becomeFirstResponder(), c.begins);
        // Resigned so each case starts with the field not editing.
        bar->searchTextField()->resignFirstResponder();
    }
}

class KDSearchDisplayTest : public KDSearchBarTest {
protected:
    // One Results object acts as data source, table delegate and display delegate for a display
    // built on the bar and screen.
    void SetUp() override
    {
        KDSearchBarTest::SetUp();
        results = std::make_shared<Results>();
        display = KDSearchDisplayController::create(bar, screen);
        display->setSearchResultsDataSource(results);
        display->setSearchResultsDelegate(results);
        display->setDelegate(results);
    }
    std::shared_ptr<ui::View> emptyLabel() const
    {
        auto table = display->searchResultsTableView();
        // Null when there is no table; the label is looked up by its tag inside the table.
        return table ? table->viewWithTag(22233) : nullptr;
    }
    bool backgroundTakesTaps() const
    {
        // True while the hiding-keyboard gesture is attached to the background.
        auto const& recognizers = display->backgroundView()->gestureRecognizers();
        return std::find(recognizers.begin(), recognizers.end(), display->hidingKeyboardGesture()) != recognizers.end();
    }

    std::shared_ptr<Results> results;
    std::shared_ptr<KDSearchDisplayController> display;
};

TEST_F(KDSearchDisplayTest, TypingShowsResultsAndClearingGivesTheBackgroundBack)
{
    auto background = display->backgroundView();
    // The background covers the screen below the bar, from 20 + 44 = 64 down to 480, so 416 high,
    // and stays hidden until editing.
    EXPECT_EQ(background->frame(), (ui::Rect { 0, 64, 320, 416 }));
    EXPECT_TRUE(background->isHidden());
    // Creating the display also makes it the bar's display delegate.
    EXPECT_EQ(bar->searchDisplayDelegate(), display);

    auto field = bar->searchTextField();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(background->isHidden());
    // Editing puts the background in front of the screen's other views, dimmed to black at 0.6.
    EXPECT_EQ(screen->view()->subviews().back(), background);
    EXPECT_EQ(background->backgroundColor(), ui::Color::black().withAlpha(0.6));
    clock().advance(0.3);
    // There is no table until text is typed; until then the background takes taps.
    EXPECT_FALSE(display->searchResultsTableView());
    EXPECT_TRUE(backgroundTakesTaps());

    // The first character builds the table; its label shows only once a search finds nothing.
    results->rows = 0;
    field->type("x");
    auto table = display->searchResultsTableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->superview(), background);
    EXPECT_EQ(table->frame(), background->bounds());
    EXPECT_EQ(table->separatorStyle(), ui::TableSeparatorStyle::None);
    EXPECT_EQ(table->dataSource(), results);
    // Once the table covers the background, the background stops taking taps.
    EXPECT_FALSE(backgroundTakesTaps());
    ASSERT_TRUE(emptyLabel());
    EXPECT_EQ(emptyLabel()->frame(), (ui::Rect { 0, 88, 320, 44 }));
    EXPECT_FALSE(emptyLabel()->isHidden());
    EXPECT_TRUE(table->hasLoadedData());

    struct Step {
        char const* typed;
        int rows;
        bool labelHidden;
    } const steps[] = { { "y", 0, false }, { "z", 3, true }, { "w", 0, false } };
    for (auto const& s : steps) {
        results->rows = s.rows;
        field->type(s.typed);
        EXPECT_EQ(display->searchResultsTableView(), table) << s.typed;
        EXPECT_EQ(emptyLabel()->isHidden(), s.labelHidden) << s.typed;
        EXPECT_EQ(table->numberOfRowsInSection(0), s.rows) << s.typed;
    }

    // A refused reload leaves the rows the table had.
    results->reload = false;
    results->rows = 5;
    field->type("v");
    // After the refused reload the table still has the 0 rows of the last step, yet the label is
    // hidden.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(emptyLabel()->isHidden());

    // Clearing all five characters drops the table and takes it off the background. The gesture
    // goes back on the background still holding one action, so putting it back adds no second
    // action.
    field->replace({ 0, 5 }, "");
    EXPECT_FALSE(display->searchResultsTableView());
    EXPECT_FALSE(table->superview());
    EXPECT_TRUE(backgroundTakesTaps());
    EXPECT_EQ(display->hidingKeyboardGesture()->actions().size(), 1u);
}

TEST_F(KDSearchDisplayTest, TappingTheBackgroundCancelsWithoutTellingTheScreen)
{
    auto screenDelegate = std::make_shared<SearchBarListener>("screen");
    screenDelegate->log = &log;
    bar->setDelegate(screenDelegate);
    auto field = bar->searchTextField();
    field->becomeFirstResponder();
    clock().advance(0.3);
    field->type("x");
    field->replace({ 0, 1 }, "");
    // Firing the gesture ends editing. The background fades for 0.3 before it hides and turns
    // clear, and the screen delegate hears no cancel.
    ASSERT_TRUE(display->hidingKeyboardGesture()->fire(ui::GestureState::Ended));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(display->backgroundView()->isHidden());
    clock().advance(0.3);
    EXPECT_TRUE(display->backgroundView()->isHidden());
    EXPECT_EQ(display->backgroundView()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(std::count(log.begin(), log.end(), "screen cancel"), 0);

    // The cancel button hides the table at once and drops it once the background has faded.
    field->type("q");
    clock().advance(0.3);
    auto table = display->searchResultsTableView();
    ASSERT_TRUE(table);
    bar->cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // The table hides at once, while the background fade still needs 0.3 before the table is
    // dropped.
    EXPECT_TRUE(table->isHidden());
    clock().advance(0.3);
    EXPECT_FALSE(display->searchResultsTableView());
    EXPECT_TRUE(display->backgroundView()->isHidden());
    EXPECT_EQ(std::count(log.begin(), log.end(), "screen cancel"), 1);
}

} // namespace
