#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"

#include <charconv>
#include <cmath>
#include <map>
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

// The view, its picture or text and its frame in its window.
std::string placedView(ui::View& view)
{
    return ui::nameOfView(view) + " at " + ui::rectText(ui::frameInWindow(view));
}

// The TEXT of `type FIELD TEXT`: the words after the field's name, joined by a space.
std::string typedText(Line const& line)
{
    std::string text;
    for (std::size_t index = 1; index < line.arguments.size(); ++index)
        text += (index > 1 ? " " : "") + line.arguments[index];
    return text;
}

// Runs `act` on the field or text view `view` is (what findInput finds): both edit text as
// EditableText does, over different bases, so `act` takes either.
template<typename Act>
decltype(auto) onInput(ui::View& view, Act&& act)
{
    if (auto* field = dynamic_cast<ui::TextField*>(&view))
        return act(*field);
    return act(dynamic_cast<ui::TextView&>(view));
}

// Why a finger can't reach the field named `name`, found as `input` (null: none), to type into it
// ("" when it can): an alert up, the system's or the app's own full-screen one in front of it;
// anything else where a tap at the field's point lands (a view or a window in front, a tip that
// takes every touch, the keyboard's keys); a field a person can't see at all; or no such field.
// A field already being edited has the keyboard up, in front of everything: its keys still type.
std::string inputOutOfReach(std::shared_ptr<ui::View> const& input, std::string const& name)
{
    if (auto alert = alertInTheWay(); !alert.empty())
        return alertKeepsFrom(alert, "the field");
    if (!input)
        return "no field is tagged or named \"" + name + "\"";
    if (onInput(*input, [](auto& field) { return field.isEditing(); }))
        return {};
    return outOfReach(*input, describeTarget(*input), "the field");
}

// What a script echoes of `type FIELD TEXT`: a secure field's text as dots.
std::string typeEcho(Line const& line)
{
    if (line.arguments.size() < 2)
        return line.rest;
    auto* field = dynamic_cast<ui::TextField*>(findInput(line.arguments[0]).get());
    if (!field || !field->isSecureTextEntry())
        return line.rest;
    return line.arguments[0] + " " + ui::TextField::dotsFor(typedText(line));
}

bool type(Console& console, Line const& line)
{
    if (line.arguments.size() < 2)
        return console.fail("usage: type FIELD TEXT (FIELD: a tag, the placeholder or the text)");
    auto const& name = line.arguments[0];
    auto view = findInput(name);
    if (auto why = inputOutOfReach(view, name); !why.empty())
        return console.fail(why);
    // Key by key, as a person types: an alert the field brings up (a text past its limit) takes
    // the keyboard away, and the keys after it are never pressed.
    auto const characters = ui::splitCharacters(typedText(line));
    // A field takes only what its keyboard has keys for (a number pad has digits).
    auto const keyboard = onInput(*view, [](auto& input) { return input.keyboardType(); });
    auto const* const field = dynamic_cast<ui::TextField*>(view.get());
    bool const secure = field && field->isSecureTextEntry();
    for (auto const& character : characters) {
        if (!ui::keyboardHasKey(keyboard, character))
            return console.fail("type: " + std::string(ui::keyboardName(keyboard)) + " of " + describeTarget(*view) + " has no key for \"" + character + "\"");
        if (secure && !ui::secureKeyboardHasKey(character))
            return console.fail("type: the keyboard of the password field " + describeTarget(*view) + " has no key for \"" + character
                + "\" (a password field's keyboard types letters, figures and ASCII punctuation only)");
    }
    // A key the field turns down (a text at its length limit) leaves its text as it was.
    std::size_t typed = 0;
    std::size_t took = 0;
    std::string alert;
    for (; typed < characters.size() && alert.empty(); ++typed) {
        if (onInput(*view, [&](auto& input) { return input.type(characters[typed]); }))
            ++took;
        alert = alertInTheWay();
    }
    bool const editing = onInput(*view, [](auto& input) { return input.isEditing(); });
    if (took == 0 && !editing && alert.empty())
        return console.fail("type: " + describeTarget(*view) + " turned the keyboard down (it didn't start editing): nothing was typed");
    console.out() << "typed into " << describeTarget(*view);
    // An alert the field brings up says itself why the key that raised it was turned down.
    if (alert.empty() && took < typed)
        console.out() << ", which took " << took << " of " << typed << " characters";
    if (!alert.empty() && typed < characters.size())
        console.out() << ", but an alert came up at character " << typed << " of " << characters.size() << " (" << alert << "); the rest wasn't typed";
    else if (!alert.empty())
        console.out() << ", and an alert came up (" << alert << ")";
    console.out() << '\n';
    return true;
}

bool clear(Console& console, Line const& line)
{
    if (line.arguments.size() != 1)
        return console.fail("usage: clear FIELD (a tag, the placeholder or the text)");
    auto view = findInput(line.arguments[0]);
    if (auto why = inputOutOfReach(view, line.arguments[0]); !why.empty())
        return console.fail(why);
    // As a person does: the field takes the focus, then all of its text is deleted; the field
    // may turn either down (one that opens a picker instead, a count that can't be empty).
    auto const name = view->className() + (view->tag() ? " #" + std::to_string(view->tag()) : std::string());
    if (!onInput(*view, [](auto& input) { return input.becomeFirstResponder() && input.isEditing(); }))
        return console.fail("clear: " + describeTarget(*view) + " turned the keyboard down (it didn't start editing): nothing was deleted");
    auto const left = onInput(*view, [](auto& input) {
        input.replace({ 0, base::utf16Length(input.text()) }, "");
        return input.text();
    });
    if (!left.empty())
        return console.fail("clear: " + name + " kept its text " + ui::quotedText(left) + " (the field turned the deletion down)");
    console.out() << "emptied " << name << '\n';
    return true;
}

// A flick across the screen lasts a quarter of a second, whatever its length.
constexpr double flickDuration = 0.25;
// How far drag takes a finger each way at most: several screens' lengths.
constexpr double maxDragDistance = 2000;

// The app's navigation whose drag-back pan `pan` is (null: another pan's).
std::shared_ptr<kd::KDUINavigationController> navigationOf(ui::PanGesture const& pan)
{
    auto navigation = std::dynamic_pointer_cast<kd::KDUINavigationController>(pan.delegate());
    return navigation && navigation->recognizer().get() == &pan ? navigation : nullptr;
}

// Why the navigation takes no page back however it is dragged ("" when it does): a tablet, a page
// that doesn't let a drag take it back, no page below.
std::string whyNoDragBack(kd::KDUINavigationController const& navigation)
{
    if (kd::isPad())
        return "on a tablet no page drags back";
    if (!navigation.canDragBack())
        return "this page doesn't drag back";
    if (navigation.viewControllers().size() < 2)
        return "there is no page below to go back to";
    return {};
}

// What the app's navigation made of a drag its pan took (`pan`): its pan takes a sideways drag
// the page's own views leave it; the page follows the finger and slides out to the page below, or
// back into place, or nothing moves (whyNoDragBack). "" for any other pan. Said right after the
// drag, while the page slides.
struct DragBack {
    std::string said;
    bool moved = false;
};
DragBack dragBack(ui::PanGesture& pan, ui::Point distance)
{
    auto const navigation = navigationOf(pan);
    if (!navigation)
        return {};
    std::string const taken = "the navigation took the drag";
    if (navigation->isMoving()) {
        if (navigation->view()->frame().x() >= kd::KDUINavigationController::slideDistance)
            return { taken + ": the page followed the finger and slides out, back to the page below", true };
        if (distance.x <= 0)
            return { taken + ", but a page drags back to the right only: it stays" };
        return { taken + ": the page followed the finger and slides back into place (let go further than "
                + base::formatDouble(kd::KDUINavigationController::dragThreshold) + " points along, it goes back)",
            true };
    }
    if (auto const why = whyNoDragBack(*navigation); !why.empty())
        return { taken + ", but " + why };
    return {};
}

// Where a flick is too quick for the app's navigation to take the page back and a drag at a
// finger's pace would (a pushed page a finger's drag takes back): why, for swipe's refusal; else "".
std::string onlyASlowerDragGoesBack(ui::Input::ScreenHit const& target, std::shared_ptr<ui::View> const& hit, ui::Point across)
{
    auto const pan = ui::Input::panForDrag(target.window, hit, target.inWindow, target.inWindow + across);
    auto const navigation = pan ? navigationOf(*pan) : nullptr;
    if (!navigation || !whyNoDragBack(*navigation).empty())
        return {};
    return "; a swipe is too quick for the page to go back (the navigation takes a drag under " + base::formatDouble(kd::KDUINavigationController::maxStartVelocity)
        + " points a second): drag a view of the page right at a finger's pace (drag TEXT 200 0)";
}

// A swipe: the front view with a swipe recogniser for that way takes it, where a finger reaches
// it; else the finger flicks across the middle of the screen, where a view that follows a finger
// (a pager, a list) takes it. An alert up takes every touch.
bool swipe(Console& console, Line const& line)
{
    // Each way: the recognisers' direction, and the finger's, as a step on each axis.
    struct Way {
        unsigned direction;
        ui::Point step;
    };
    static std::map<std::string, Way> const ways { { "left", { ui::SwipeDirection::Left, { -1, 0 } } },
        { "right", { ui::SwipeDirection::Right, { 1, 0 } } }, { "up", { ui::SwipeDirection::Up, { 0, -1 } } },
        { "down", { ui::SwipeDirection::Down, { 0, 1 } } } };
    auto const found = ways.find(line.rest);
    if (found == ways.end())
        return console.fail("swipe: say left, right, up or down");
    auto const& way = found->second;
    if (auto const alert = alertInTheWay(); !alert.empty())
        return console.fail(alertKeepsFrom(alert, "the screen"));
    std::shared_ptr<ui::SwipeGesture> swipe;
    ui::findShownView([&](ui::View& view) {
        if (view.gestureRecognizers().empty() || !fingerOn(view).reaches(view))
            return false;
        for (auto const& recognizer : view.gestureRecognizers()) {
            auto candidate = std::dynamic_pointer_cast<ui::SwipeGesture>(recognizer);
            if (candidate && candidate->isEnabled() && (candidate->direction() & way.direction)) {
                swipe = candidate;
                return true;
            }
        }
        return false;
    });
    if (swipe) {
        swipe->fire(ui::GestureState::Ended);
        console.out() << "swiped " << line.rest << '\n';
        return true;
    }
    auto const screen = ui::Screen::main().bounds();
    ui::Point const middle { screen.midX(), screen.midY() };
    auto const target = ui::Input::hitOnScreen(middle);
    if (target.keyboard)
        return console.fail("swipe: the keyboard's keys lie across the middle of the screen and take the finger");
    // Three fifths of the screen's width or height, the way of the swipe.
    double const across = 0.6 * (way.step.x != 0 ? screen.width() : screen.height());
    // Named before the finger goes down, which may take away what it lands on.
    auto const kept = target.view ? keptTouch(*target.view, true) : std::string();
    auto const spot = target.view ? placedView(*target.view) : std::string();
    ui::Point const flick { way.step.x * across, way.step.y * across };
    OpenRowWatch const openRow(target.view.get());
    auto const hit = target.window ? ui::Input::touchDown(target.window, target.inWindow) : nullptr;
    auto const pan = hit ? ui::Input::panDrag(target.window, hit, target.inWindow, target.inWindow + flick, across / flickDuration) : nullptr;
    if (!pan && hit && !kept.empty()) {
        console.out() << "swiped " << line.rest << " from the middle of the screen: the touch went to " << spot << ", " << kept << '\n';
        return true;
    }
    if (!pan)
        return console.fail("swipe: nothing on the screen takes a swipe " + line.rest + (hit ? onlyASlowerDragGoesBack(target, hit, flick) : std::string()));
    auto const view = pan->view();
    auto const closed = openRow.closed(pan.get());
    console.out() << "swiped " << line.rest << (view ? " across " + ui::nameOfView(*view) : std::string()) << (closed.empty() ? "" : ", " + closed) << '\n';
    return true;
}

// A finger put on the view where a person sees it and dragged: the drag goes where the screen
// sends a finger there (a window in front, the keyboard's bar, a tip that takes every touch), as
// a tap's does, and the line says where it went.
bool drag(Console& console, Line const& line)
{
    if (line.arguments.size() != 3)
        return console.fail("usage: drag TAG|TEXT DX DY (points; drag 行 -100 0 swipes a row left)");
    auto dx = number(line.arguments[1]);
    auto dy = number(line.arguments[2]);
    if (!dx || !dy)
        return console.fail("drag: say the distance as DX DY in points");
    // A finger drags across a phone, not for ever.
    if (!(std::abs(*dx) <= maxDragDistance && std::abs(*dy) <= maxDragDistance))
        return console.fail("drag: a finger drags at most " + base::formatDouble(maxDragDistance) + " points each way");
    auto view = findTarget(line.arguments[0]);
    if (!view)
        return console.fail("nothing on the screen is tagged, titled or pictured \"" + line.arguments[0] + "\"");
    if (auto const alert = alertInTheWay(); !alert.empty())
        return console.fail(alertKeepsFrom(alert, describeTarget(*view)));
    auto const finger = fingerOn(*view);
    // Named as the person saw it: a drag may move or change what it started on.
    auto const name = describeTarget(*view);
    if (finger.target.keyboard)
        return console.fail(name + " " + underTheKeyboard());
    TouchReport const report(*view, finger);
    auto const& from = finger.target.inWindow;
    // The finger goes down once: what its touch meets there (an overlay that closes a menu and
    // keeps the touch) is what the drag starts on.
    auto const hit = finger.target.window ? ui::Input::touchDown(finger.target.window, from) : nullptr;
    auto const outcome = ui::Input::drag(finger.target.window, hit, from, { from.x + *dx, from.y + *dy });
    console.out() << "dragged " << name << " by " << base::formatDouble(*dx) << "," << base::formatDouble(*dy);
    // A touch an overlay kept from the page (closing a row's menu) is said as such, and the
    // navigation only where the page moved.
    auto const back = outcome.pan ? dragBack(*outcome.pan, { *dx, *dy }) : DragBack {};
    if (!back.said.empty() && (back.moved || keptTouch(*outcome.hit, true).empty())) {
        console.out() << report.wentTo() << (report.wentElsewhere() ? "; " : ": ") << back.said << '\n';
        return true;
    }
    console.out() << report.said({ outcome.hit, outcome.taken }, outcome.pan.get()) << '\n';
    return true;
}

// Where `tapat X Y` or `hit X Y` puts a finger: the screen point, and the window and view that
// take a touch there (a system alert up takes every touch: the view is the alert); or, when the
// point is off the screen or no view takes a touch there, the line that says so.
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
    auto target = ui::Input::hitOnScreen(point);
    if (!target.view && !target.keyboard)
        return "no view takes a touch at " + ui::pointText(point);
    return Aim { point, std::move(target) };
}

// What a touch at `point` of the screen meets on the system alert up, `alert`: the button there
// (its index, -1 for none) and how it is named, with where it lies.
struct OnTheAlert {
    int button = -1;
    std::string name;
};
OnTheAlert onTheAlert(ui::AlertView& alert, ui::Point point)
{
    auto const index = alert.buttonIndexAt(point);
    if (index < 0)
        return { index, "the alert (" + ui::alertText(alert) + ") at " + ui::rectText(alert.frameOnScreen()) };
    return { index, "the alert's button " + ui::quotedText(*alert.buttonTitleAtIndex(index)) + " at " + ui::rectText(alert.buttonFrame(index)) };
}

bool tapAt(Console& console, Line const& line)
{
    auto const aim = aimAt(line, "tapat");
    if (auto const* why = std::get_if<std::string>(&aim))
        return console.fail(*why);
    auto const& [point, target] = std::get<Aim>(aim);
    // A system alert takes every touch: its buttons answer it, the rest of it and the dimmed screen
    // around it do nothing.
    if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(target.view)) {
        auto const touched = onTheAlert(*alert, point);
        if (touched.button >= 0)
            alert->tapButton(touched.button);
        console.out() << "tapped at " << ui::pointText(point) << ": " << touched.name << (touched.button < 0 ? ", which does nothing with it" : "") << '\n';
        return true;
    }
    // Which key a finger there would press is past telling.
    if (target.keyboard)
        return console.fail(ui::pointText(point) + " is on the keyboard: its keys take the touch (type types on them)");
    // Named as the person saw it: the touch may move what it lands on.
    auto const touched = placedView(*target.view);
    auto const kept = keptTouch(*target.view, true);
    OpenRowWatch const openRow(target.view.get());
    auto const outcome = ui::Input::tapAtPoint(target.window, target.inWindow);
    console.out() << "tapped at " << ui::pointText(point) << ": " << touched;
    if (!kept.empty())
        console.out() << ", " << kept;
    else if (auto const closed = openRow.closed(); !closed.empty())
        console.out() << ", " << closed;
    else if (!outcome.taken)
        console.out() << ", which does nothing with it";
    console.out() << '\n';
    return true;
}

// What would take a touch at a point, touching nothing.
bool hit(Console& console, Line const& line)
{
    auto const aim = aimAt(line, "hit");
    if (auto const* why = std::get_if<std::string>(&aim))
        return console.fail(*why);
    auto const& [point, target] = std::get<Aim>(aim);
    if (target.keyboard) {
        console.out() << "a touch at " << ui::pointText(point) << " goes to the keyboard's keys at " << ui::rectText(ui::Keyboard::shared().keysFrame()) << '\n';
        return true;
    }
    if (auto* alert = dynamic_cast<ui::AlertView*>(target.view.get())) {
        auto const touched = onTheAlert(*alert, point);
        console.out() << "a touch at " << ui::pointText(point) << " goes to " << touched.name
                      << (touched.button < 0 ? ", which takes every touch while it is up" : "") << '\n';
        return true;
    }
    console.out() << "a touch at " << ui::pointText(point) << " goes to " << placedView(*target.view);
    if (target.window != ui::Application::shared().keyWindow())
        console.out() << " in " << ui::nameOfView(*target.window) << " at " << ui::rectText(target.window->frame());
    if (auto const kept = keptTouch(*target.view, false); !kept.empty())
        console.out() << ", " << kept;
    console.out() << '\n';
    return true;
}

} // namespace

void addInputCommands(Console& console)
{
    console.addCommand(Console::touching({ "swipe", "swipe left|right|up|down",
        "swipe across the front view a finger reaches that takes swipes that way, else flick a finger across the middle of the screen (pagers, "
        "lists); an alert up takes it",
        swipe }));
    console.addCommand(Console::touching({ "type", "type FIELD TEXT",
        "type into the field with this tag, placeholder or text, on the keys its keyboard has (a number pad: digits); says how much a field "
        "with a limit took. A field a finger can't reach (an alert, a tip, the keyboard over it) is refused, naming what covers it",
        type, {}, typeEcho }));
    console.addCommand(Console::touching({ "clear", "clear FIELD", "empty a field (type only adds); refused as type is where a finger can't reach it", clear }));
    console.addCommand(Console::touching(
        { "drag", "drag TAG|TEXT DX DY",
            "drag a finger from a view where a person sees it, at a finger's pace (" + base::formatDouble(ui::Input::fingerPace)
                + " points a second); once it has moved " + base::formatDouble(ui::Input::panSlop)
                + " points the view around it that takes a drag that way follows (row menus, pagers, scrollers; on a pushed page a sideways drag "
                  "takes the page back). Like tap, it goes to what lies in front there (the keyboard's bar, a tip) and says so",
            drag }));
    console.addCommand(Console::touching(
        { "tapat", "tapat X Y", "tap the screen at a point; says the view hit, its picture or text and frame (refused on the keyboard's keys; a system alert's button answers it)", tapAt }));
    console.addCommand(Console::touching(
        { "hit", "hit X Y", "what a touch at a point of the screen would go to (a view, the keyboard's keys, a system alert or its button), touching nothing", hit }));
}

} // namespace mirelle
