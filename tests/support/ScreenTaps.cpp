/*
 * Acts as a test's finger: each public tap, long press or drag first goes through reach, which
 * fails the test unless a person could touch the view, and only then hands the point to ui::Input.
 * reach checks, in turn, for a popup in front, the view's visibility, the status bar, the
 * front-most window under the point, and missed for the view that hit testing picked. Every
 * refusal goes through fail, so the gtest failure lands at the caller's line with the screen's
 * description. The row and item helpers first scroll the row or item into view and take its cell;
 * tapInside then searches that cell's subtree.
 */
#include "tests/support/ScreenTaps.h"

#include "platform/base/Text.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"

namespace testing_support {

namespace {

// Adds a non-fatal failure at the caller's file and line and answers false, so a caller can return
// it directly.
bool fail(CallerLine const& where, std::string const& what)
{
    ADD_FAILURE_AT(where.file_name(), where.line_number()) << what << "\nThe screen:\n"
                                                           << ui::describeScreen();
    return false;
}

// Whatever is up in front of every window: the front-most alert or visible sheet.
std::string popupInFront()
{
    // The last of the visible alerts is taken as the front-most one.
    if (auto alerts = ui::AlertView::visibleAlerts(); !alerts.empty())
        return "an alert is up: " + ui::quotedText(alerts.back()->title());
    // Sheets that are shown but not visible are skipped.
    for (auto const& sheet : ui::ActionSheet::shownSheets()) {
        if (sheet->isVisible())
            return "an action sheet is up";
    }
    return {};
}

// Why a touch that hit testing gave to `hit` did not reach `view`; "" when it did reach it (see
// the header).
std::string missed(ui::View const& view, std::shared_ptr<ui::View> const& hit, ui::Point inWindow)
{
    // A null hit means hit testing found no view at the point.
    if (!hit)
        return "no view takes a touch there";
    // The touch reached the view itself or a view inside it.
    if (hit.get() == &view || hit->isDescendantOf(&view))
        return {};
    // The hit view neither is the view nor encloses it, so some other view took the touch.
    if (!view.isDescendantOf(hit.get()))
        return "the touch went to " + ui::nameOfView(*hit);
    // The view lies inside the view that was hit: the part of the way below that one let the
    // touch through only if it takes no touches (a label, a picture), not because the point
    // lies outside it.
    std::shared_ptr<ui::View> below = base::sharedFrom(const_cast<ui::View*>(&view));
    // Walks up from the view to the child of hit on its chain of superviews; the loop ends because
    // the view was found to lie inside hit.
    while (below->superview() != hit)
        below = below->superview();
    auto const window = hit->window();
    // Converts the window point into that child's coordinates; outside its bounds, the touch
    // stopped at hit.
    if (!below->pointInside(below->convertPointFromView(inWindow, window.get()), nullptr))
        return "the touch went to " + ui::nameOfView(*hit) + ": the point lies outside " + ui::nameOfView(*below)
            + ", which takes no touch outside its bounds";
    // A control or a view with recognisers must get the touch itself.
    if (dynamic_cast<ui::Control const*>(&view) || !view.gestureRecognizers().empty())
        return "the touch went to " + ui::nameOfView(*hit) + ", a view around it";
    return {};
}

std::shared_ptr<ui::View> findIn(ui::View& root, std::function<bool(ui::View&)> const& match)
{
    std::shared_ptr<ui::View> found;
    // The callback answers true only for a match, after storing it in found; the assignment's
    // value converts to true when the view is non-null.
    root.visit([&](std::shared_ptr<ui::View> const& view) { return match(*view) && (found = view); });
    return found;
}

bool tapInside(std::shared_ptr<ui::View> const& cell, std::function<bool(ui::View&)> const& match, std::string const& what,
    CallerLine const& where)
{
    // A null cell means the row or item has no cell on screen.
    if (!cell)
        return fail(where, "no cell on the screen to tap " + what + " in");
    auto view = findIn(*cell, match);
    if (!view)
        return fail(where, "the cell has no " + what);
    // The matched view still goes through tap, so it gets the full reach checks.
    return tap(view, where);
}

// Where a finger would touch the view, when it would land on it; else fails the test and answers
// no window.
std::pair<std::shared_ptr<ui::Window>, ui::Point> reach(std::shared_ptr<ui::View> const& view, char const* gesture, CallerLine const& where)
{
    // Each refusal answers a null window, which tap, longPress and drag test for.
    if (!view) {
        fail(where, std::string(gesture) + ": no view");
        return {};
    }
    auto const name = std::string(gesture) + " " + ui::nameOfView(*view);
    if (auto popup = popupInFront(); !popup.empty()) {
        fail(where, name + ": " + popup);
        return {};
    }
    auto const sight = ui::visibilityOf(*view);
    if (!sight.seen()) {
        fail(where, name + ": a person can't see it (" + sight.reason() + ")");
        return {};
    }
    auto const window = view->window();
    // touchPoint is in the window's coordinates; adding the window's origin gives the screen
    // point: (10, 20) in a window at (0, 64) becomes (10, 84).
    ui::Point const onScreen { sight.touchPoint.x + window->frame().x(), sight.touchPoint.y + window->frame().y() };
    if (ui::Application::shared().statusBarFrame().contains(onScreen)) {
        fail(where, name + " at " + ui::pointText(sight.touchPoint) + ": the status bar takes the touch");
        return {};
    }
    // Asks the screen which window, view and window point take the touch, and whether the
    // keyboard's keys do.
    auto [hitWindow, hit, inWindow, keys] = ui::Input::hitOnScreen(onScreen);
    auto const at = name + " at " + ui::pointText(sight.touchPoint) + ": ";
    // A different window in front took the point: the reason names the view it hit, the keys, or
    // nothing.
    if (hitWindow != window) {
        auto const whereItWent = hit ? "the touch went to " + ui::nameOfView(*hit) + " in a window in front"
            : keys                   ? std::string("the keyboard's keys take the touch")
                                     : std::string("no view takes a touch there");
        fail(where, at + whereItWent);
        return {};
    }
    // missed is given the window point from the view's own sight, not the hit's inWindow.
    if (auto why = missed(*view, hit, sight.touchPoint); !why.empty()) {
        fail(where, at + why);
        return {};
    }
    return { window, sight.touchPoint };
}

} // namespace

// tapAt is called only after reach returns a window.
bool tap(std::shared_ptr<ui::View> const& view, CallerLine where)
{
    auto [window, point] = reach(view, "tap", where);
    if (!window)
        return false;
    ui::Input::tapAt(window, point);
    return true;
}

bool longPress(std::shared_ptr<ui::View> const& view, CallerLine where)
{
    auto [window, point] = reach(view, "long press", where);
    if (!window)
        return false;
    ui::Input::longPressAt(window, point);
    return true;
}

// The finger goes down at the reached point and moves to that point plus `by`; an unreachable view
// answers an empty outcome.
ui::Input::DragOutcome drag(std::shared_ptr<ui::View> const& view, ui::Point by, CallerLine where)
{
    auto [window, point] = reach(view, "drag", where);
    if (!window)
        return {};
    return ui::Input::drag(window, ui::Input::touchDown(window, point), point, point + by);
}

// The menu must already be visible; tapItem answers false when no item has the title.
bool tapMenuItem(std::string const& title, CallerLine where)
{
    auto& menu = ui::MenuController::shared();
    if (!menu.isMenuVisible())
        return fail(where, "no menu is up to tap " + ui::quotedText(title) + " on");
    if (!menu.tapItem(title))
        return fail(where, "the menu has no item " + ui::quotedText(title));
    return true;
}

bool tapText(std::string const& text, CallerLine where)
{
    // A found view is still tapped through reach, so it must also be touchable.
    auto view = ui::findShownViewWithText(text);
    if (!view)
        return fail(where, "tap: nothing on the screen shows " + ui::quotedText(text));
    return tap(view, where);
}

bool tapTag(int tag, CallerLine where)
{
    auto view = ui::findShownViewWithTag(tag);
    if (!view)
        return fail(where, "tap: nothing on the screen is tagged " + std::to_string(tag));
    return tap(view, where);
}

bool tapAlertButton(std::string const& title, CallerLine where)
{
    // Taps the first button whose title matches, by its index; with no match, it fails naming the
    // popup kind.
    auto press = [&](auto& popup, std::vector<std::string> const& titles, char const* kind) {
        for (std::size_t index = 0; index < titles.size(); ++index) {
            if (titles[index] == title) {
                popup.tapButton(static_cast<int>(index));
                return true;
            }
        }
        return fail(where, std::string("the ") + kind + " in front has no button " + ui::quotedText(title));
    };
    // An alert is in front of a sheet.
    if (auto alerts = ui::AlertView::visibleAlerts(); !alerts.empty())
        return press(*alerts.back(), alerts.back()->buttonTitles(), "alert");
    // Sheets are searched from the last shown backwards, so the latest visible one is pressed.
    auto const& sheets = ui::ActionSheet::shownSheets();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if ((*it)->isVisible())
            return press(**it, (*it)->buttonTitles(), "action sheet");
    }
    return fail(where, "no alert or action sheet is up to tap " + ui::quotedText(title) + " on");
}

bool tapRow(ui::TableView& table, ui::IndexPath path, CallerLine where)
{
    // Scrolls the row on screen before its cell is asked for.
    table.displayRow(path);
    auto cell = table.cellForRowAtIndexPath(path);
    if (!cell)
        return fail(where, "row " + std::to_string(path.section) + "." + std::to_string(path.row) + " has no cell on the screen");
    return tap(cell, where);
}

bool tapInRow(ui::TableView& table, ui::IndexPath path, int tag, CallerLine where)
{
    // The cell may still be null; tapInside reports that case.
    table.displayRow(path);
    return tapInside(
        table.cellForRowAtIndexPath(path), [tag](ui::View& view) { return view.tag() == tag; }, "view tagged " + std::to_string(tag),
        where);
}

bool tapInRow(ui::TableView& table, ui::IndexPath path, std::string const& text, CallerLine where)
{
    table.displayRow(path);
    return tapInside(
        table.cellForRowAtIndexPath(path), [&](ui::View& view) { return view.displayedText() == text; },
        "view showing " + ui::quotedText(text), where);
}

bool tapItem(ui::CollectionView& collection, ui::IndexPath path, CallerLine where)
{
    // Scrolls the item on screen before its cell is asked for.
    collection.displayItem(path);
    auto cell = collection.cellForItemAtIndexPath(path);
    if (!cell)
        return fail(where, "item " + std::to_string(path.section) + "." + std::to_string(path.item()) + " has no cell on the screen");
    return tap(cell, where);
}

// Calls the control's own tap, with no visibility or hit checks.
void pressWithoutHitTest(ui::Control& control)
{
    control.tap();
}

std::string screenText()
{
    return ui::describeScreen();
}

std::vector<std::string> visibleTexts()
{
    std::vector<std::string> texts;
    // The survey pairs each view with its sight; only views a person can see give text.
    for (auto const& [view, sight] : ui::surveyScreen()) {
        if (!sight.seen())
            continue;
        auto text = view->displayedText();
        // Views with no text or empty text are skipped.
        if (!text || text->empty())
            continue;
        // A button's title label repeats the button's title.
        if (auto around = view->superview(); around && around->displayedText() == text)
            continue;
        texts.push_back(*text);
    }
    // Alerts and visible sheets are added after every view, in the order their lists give.
    for (auto const& alert : ui::AlertView::visibleAlerts()) {
        texts.push_back(alert->title());
        if (!alert->message().empty())
            texts.push_back(alert->message());
        texts.insert(texts.end(), alert->buttonTitles().begin(), alert->buttonTitles().end());
    }
    for (auto const& sheet : ui::ActionSheet::shownSheets()) {
        if (!sheet->isVisible())
            continue;
        if (auto const& title = sheet->title(); title && !title->empty())
            texts.push_back(*title);
        texts.insert(texts.end(), sheet->buttonTitles().begin(), sheet->buttonTitles().end());
    }
    return texts;
}

::testing::AssertionResult isVisible(ui::View const& view)
{
    // The reason and screen text are added only on failure.
    auto const sight = ui::visibilityOf(view);
    if (sight.seen())
        return ::testing::AssertionSuccess() << ui::nameOfView(view) << " is visible";
    return ::testing::AssertionFailure() << ui::nameOfView(view) << " can't be seen: " << sight.reason() << "\nThe screen:\n"
                                         << ui::describeScreen();
}

} // namespace testing_support
