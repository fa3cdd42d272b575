#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <variant>

namespace mirelle {

namespace {

using Line = Console::Line;

std::optional<double> number(std::string const& text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool clear(Console& console, Line const& line)
{
    if (line.arguments.size() != 1)
        return console.fail("usage: clear FIELD (a tag, the placeholder or the text)");
    auto view = findInput(line.arguments[0]);
    if (!view)
        return console.fail("no field is tagged or named \"" + line.arguments[0] + "\"");
    // As a person does: the field takes the focus, then all of its text is deleted.
    if (auto* field = dynamic_cast<ui::TextField*>(view.get())) {
        field->becomeFirstResponder();
        field->replace({ 0, base::utf16Length(field->text()) }, "");
    } else if (auto* area = dynamic_cast<ui::TextView*>(view.get())) {
        area->becomeFirstResponder();
        area->replace({ 0, base::utf16Length(area->text()) }, "");
    }
    console.out() << "emptied " << view->className() << (view->tag() ? " #" + std::to_string(view->tag()) : std::string()) << '\n';
    return true;
}

// A finger put down at `from` (window points), moved to `to` in steps over a quarter second,
// lifted. As a finger's, the drag goes to the first pan recogniser from the view under the finger
// outwards that begins for a drag that way: each asks its delegate and its view, which know the
// drag's velocity (a list that scrolls up and down leaves a sideways drag to the pager around
// it; a row's swipe menu opens to the left only). Without one the views get the touches.
void dragFinger(std::shared_ptr<ui::Window> const& window, ui::Point from, ui::Point to)
{
    constexpr int steps = 10;
    constexpr double duration = 0.25;
    ui::Point const distance { to.x - from.x, to.y - from.y };
    ui::Point const velocity { distance.x / duration, distance.y / duration };
    std::shared_ptr<ui::PanGesture> pan;
    for (auto view = window->hitTest(from, nullptr); view && !pan; view = view->superview()) {
        for (auto const& recognizer : view->gestureRecognizers()) {
            auto candidate = std::dynamic_pointer_cast<ui::PanGesture>(recognizer);
            if (candidate && candidate->isEnabled() && candidate->fire(ui::GestureState::Began, {}, velocity, view->convertPointFromView(from, window.get()))) {
                pan = candidate;
                break;
            }
        }
    }
    if (pan) {
        for (int step = 1; step <= steps; ++step) {
            double progress = static_cast<double>(step) / steps;
            pan->fire(ui::GestureState::Changed, { distance.x * progress, distance.y * progress }, velocity);
        }
        pan->fire(ui::GestureState::Ended, distance, velocity);
        return;
    }
    auto touch = ui::Input::beginTouch(window, from);
    for (int step = 1; step <= steps; ++step) {
        double progress = static_cast<double>(step) / steps;
        ui::Input::moveTouch(touch, { from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress });
    }
    ui::Input::endTouch(touch);
}

bool drag(Console& console, Line const& line)
{
    if (line.arguments.size() != 3)
        return console.fail("usage: drag TAG|TEXT DX DY (points; drag 行 -80 0 swipes a row left)");
    auto dx = number(line.arguments[1]);
    auto dy = number(line.arguments[2]);
    if (!dx || !dy)
        return console.fail("drag: say the distance as DX DY in points");
    if (!ui::AlertView::visibleAlerts().empty())
        return console.fail("an alert is up and takes the touch");
    auto view = findTarget(line.arguments[0]);
    if (!view)
        return console.fail("nothing on the screen is tagged, titled or pictured \"" + line.arguments[0] + "\"");
    auto window = view->window();
    auto const bounds = view->bounds();
    auto from = view->convertPointToView({ bounds.midX(), bounds.midY() }, window.get());
    dragFinger(window, from, { from.x + *dx, from.y + *dy });
    console.out() << "dragged " << view->className() << " by " << base::formatDouble(*dx) << "," << base::formatDouble(*dy) << '\n';
    return true;
}

// Where `tapat X Y` or `hit X Y` puts a finger: the screen point, and the window and view that
// take a touch there; or, when the point is off the screen, an alert is up or no view takes a
// touch there, the line that says so.
struct Aim {
    ui::Point point;
    ui::Input::ScreenHit target;
};
std::variant<Aim, std::string> aimAt(Line const& line, std::string const& name)
{
    if (line.arguments.size() != 2)
        return "usage: " + name + " X Y (points on the screen)";
    auto x = number(line.arguments[0]);
    auto y = number(line.arguments[1]);
    if (!x || !y)
        return name + ": say the point as X Y";
    ui::Point const point { *x, *y };
    auto const screen = ui::Screen::main().bounds();
    if (!screen.contains(point))
        return ui::pointText(point) + " is off the screen (" + ui::pointsText(screen.width()) + "x" + ui::pointsText(screen.height()) + " points)";
    // A system alert takes every touch while it is up.
    if (!ui::AlertView::visibleAlerts().empty())
        return std::string("an alert is up and takes the touch");
    auto target = ui::Input::hitOnScreen(point);
    if (!target.view)
        return "no view takes a touch at " + ui::pointText(point);
    return Aim { point, std::move(target) };
}

// The view, its picture or text and its frame in its window.
std::string placedView(ui::View& view)
{
    return ui::nameOfView(view) + " at " + ui::rectText(ui::frameInWindow(view));
}

bool tapAt(Console& console, Line const& line)
{
    auto const aim = aimAt(line, "tapat");
    if (auto const* why = std::get_if<std::string>(&aim))
        return console.fail(*why);
    auto const& [point, target] = std::get<Aim>(aim);
    auto const outcome = ui::Input::tapAtPoint(target.window, target.inWindow);
    console.out() << "tapped at " << ui::pointText(point) << ": " << placedView(*target.view) << (outcome.taken ? "" : ", which does nothing with it") << '\n';
    return true;
}

// What would take a touch at a point, touching nothing.
bool hit(Console& console, Line const& line)
{
    auto const aim = aimAt(line, "hit");
    if (auto const* why = std::get_if<std::string>(&aim))
        return console.fail(*why);
    auto const& [point, target] = std::get<Aim>(aim);
    console.out() << "a touch at " << ui::pointText(point) << " goes to " << placedView(*target.view);
    if (target.window != ui::Application::shared().keyWindow())
        console.out() << " in " << ui::nameOfView(*target.window) << " at " << ui::rectText(target.window->frame());
    console.out() << '\n';
    return true;
}

} // namespace

void addInputCommands(Console& console)
{
    console.addCommand(Console::touching({ "clear", "clear FIELD", "empty a field (type only adds)", clear }));
    console.addCommand(Console::touching(
        { "drag", "drag TAG|TEXT DX DY", "drag a finger from a view's centre; the view around it that takes a drag that way follows (row menus, pagers, scrollers)", drag }));
    console.addCommand(Console::touching({ "tapat", "tapat X Y", "tap the screen at a point; says the view hit, its picture or text and frame", tapAt }));
    console.addCommand(Console::touching({ "hit", "hit X Y", "what a touch at a point of the screen would go to, touching nothing", hit }));
}

} // namespace mirelle
