/*
 * Adds the console's "bar" command, which taps a title-bar title as a finger would. It collects
 * the shown bars under the key window in drawing order, then searches them front-most first for an
 * item whose text equals the command's rest, refusing when that title's cell is scrolled out,
 * covered, or loses the tap to another view.
 */
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "app/views/pages/VelmoHorizontalScrollBar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/Window.h"

#include <ostream>

namespace mirelle {

namespace {

using Line = Console::Line;

// The shown title bars (the area's two titles, the brand sale page's categories), front-most last.
void findBars(std::shared_ptr<ui::View> const& view, std::vector<std::shared_ptr<app::VelmoHorizontalScrollBar>>& found)
{
    // A hidden or fully transparent view prunes its whole subtree, so no bar inside it is
    // collected.
    if (view->isHidden() || view->alpha() <= 0)
        return;
    // Pushed before its subviews, so later-drawn bars end up at the back of the vector.
    if (auto bar = std::dynamic_pointer_cast<app::VelmoHorizontalScrollBar>(view))
        found.push_back(bar);
    for (auto const& subview : view->subviews())
        findBars(subview, found);
}

// Taps the title of a bar on the screen as a finger on its column would, through hit testing.
bool tapBarTitle(Console& console, Line const& line)
{
    if (line.rest.empty())
        return console.fail("bar: which title?");
    std::vector<std::shared_ptr<app::VelmoHorizontalScrollBar>> bars;
    if (auto window = ui::Application::shared().keyWindow())
        findBars(window, bars);
    // Reverse order means that when two bars share a title, the front one is tapped.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        auto const& items = (*bar)->items();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (items[index].toText() != line.rest)
                continue;
            // The item index is the row in section 0; a null cell means none exists for it now.
            auto cell = (*bar)->cellForRowAtIndexPath(ui::IndexPath { 0, static_cast<int>(index) });
            if (!cell)
                return console.fail("bar: the title \"" + line.rest + "\" is scrolled out of its bar");
            auto const title = "the title \"" + line.rest + "\"";
            if (auto why = outOfReach(*cell, title, "the title bar"); !why.empty())
                return console.fail(why);
            auto const finger = fingerOn(*cell);
            // The tap goes through hit testing, so a view in front of the cell takes the touch and
            // the command fails.
            if (!touchLandsOn(ui::Input::tapAtPoint(finger.target.window, finger.target.inWindow).hit.get(), *cell))
                return console.fail("bar: the touch on \"" + line.rest + "\" went to another view");
            console.out() << "tapped the title \"" << line.rest << "\"\n";
            return true;
        }
    }
    return console.fail("bar: no bar on the screen has the title \"" + line.rest + "\"");
}

} // namespace

void addBrandCommands(Console& console)
{
    console.addCommand(Console::touching({ "bar", "bar TITLE", "tap a title of the title bar on the screen (使用红包, 品牌特卖, a brand category); refused where a finger can't reach it", tapBarTitle }));
}

} // namespace mirelle
