#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/Input.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class CollectionView;
class Control;
class TableView;
class View;
}

namespace testing_support {

// The caller's file and line, taken where a default argument is evaluated (std::source_location
// needs a newer clang than the instrumented build's).
struct CallerLine {
    char const* file;
    int line;
    static CallerLine current(char const* file = __builtin_FILE(), int line = __builtin_LINE()) { return { file, line }; }
    char const* file_name() const { return file; }
    int line_number() const { return line; }
};

// A person's finger, for tests. Each tap works out where a person would touch (the centre of what
// shows of the view, see ui::visibilityOf), checks that the finger would land on that view, and
// only then delivers the touch through the platform's input path (ui::Input::tapAt on the
// front-most window that takes the point). The touch lands on the view when hit testing answers
// the view, a view inside it, or a view around it that a non-touchable part (a label, a picture)
// passes the touch on to. When it wouldn't (the view is hidden, alpha 0, zero size, outside the
// window or a clipping view, covered; an alert or action sheet is up; another view takes the
// touch there), nothing is delivered: the test fails at the caller's line with the reason and the
// screen text, and the tap answers false. Use ASSERT_TRUE(tap(...)) where the test can't go on.
bool tap(std::shared_ptr<ui::View> const& view, CallerLine where = CallerLine::current());
// The shown view with this text (a title, a label's text, a field's placeholder; buttons and
// whole texts first, as ui::findShownViewWithText) or tag.
bool tapText(std::string const& text, CallerLine where = CallerLine::current());
bool tapTag(int tag, CallerLine where = CallerLine::current());
// Holds a finger on the view (where and when tap would land) for a long press.
bool longPress(std::shared_ptr<ui::View> const& view, CallerLine where = CallerLine::current());
// Puts a finger on the view (where and when tap would land) and drags it by `by` points at a
// finger's pace (ui::Input::drag: a pan begins only once the finger has moved); answers what the
// drag came to, with no hit when the finger couldn't reach the view (the test has failed).
ui::Input::DragOutcome drag(std::shared_ptr<ui::View> const& view, ui::Point by, CallerLine where = CallerLine::current());
// An item of the edit menu that is up ("拷贝").
bool tapMenuItem(std::string const& title, CallerLine where = CallerLine::current());
// A button of the front-most alert or action sheet, by title.
bool tapAlertButton(std::string const& title, CallerLine where = CallerLine::current());
// A row: the table scrolls it on screen (as a person's drag would), then the cell is tapped.
bool tapRow(ui::TableView& table, ui::IndexPath path, CallerLine where = CallerLine::current());
// A control inside a row's cell, by tag or text.
bool tapInRow(ui::TableView& table, ui::IndexPath path, int tag, CallerLine where = CallerLine::current());
bool tapInRow(ui::TableView& table, ui::IndexPath path, std::string const& text, CallerLine where = CallerLine::current());
// An item of a collection view, scrolled on screen first.
bool tapItem(ui::CollectionView& collection, ui::IndexPath path, CallerLine where = CallerLine::current());

// For a test that means to skip the screen (the code under test, not a person's tap): presses the
// control's touch-up-inside with no hit testing. scripts/check-taps lets this name through.
void pressWithoutHitTest(ui::Control& control);

// What a person sees: ui::describeScreen().
std::string screenText();
// The texts a person can read, in drawing order (back to front): labels, button titles, fields
// (a secure one as dots), then the alerts' and sheets' titles, messages and buttons.
std::vector<std::string> visibleTexts();
// Success when a person can see the view; else a failure naming the reason and showing the screen.
::testing::AssertionResult isVisible(ui::View const& view);

} // namespace testing_support
