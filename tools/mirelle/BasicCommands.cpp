#include "platform/base/Bundle.h"
#include "platform/base/Value.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace mirelle {

namespace {

using Line = Console::Line;

std::optional<double> seconds(std::string const& text)
{
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size() && value >= 0 && value <= 3600)
            return value;
    } catch (...) {
    }
    return std::nullopt;
}

// The button of the front alert titled `name`, touched (`done`: "tapped", "long-pressed"; a finger
// lifted on an alert's button answers it however long it stayed): a system alert takes every touch
// while it is up, and an alert shown over another hides that one's buttons. A button of an alert
// behind is refused naming the front one; so is a title no alert up has.
bool touchAlertButton(Console& console, std::vector<std::shared_ptr<ui::AlertView>> const& alerts, std::string const& name, char const* done)
{
    auto const& front = alerts.back();
    auto const& titles = front->buttonTitles();
    if (auto const at = std::find(titles.begin(), titles.end(), name); at != titles.end()) {
        front->tapButton(static_cast<int>(at - titles.begin()));
        console.out() << done << " \"" << name << "\" on the alert\n";
        return true;
    }
    for (auto it = alerts.rbegin() + 1; it != alerts.rend(); ++it) {
        auto const& behind = (*it)->buttonTitles();
        if (std::find(behind.begin(), behind.end(), name) != behind.end())
            return console.fail("\"" + name + "\" is a button of an alert behind the front one (" + ui::alertText(**it) + "): a finger reaches only the front alert ("
                + ui::alertText(*front) + ")");
    }
    return console.fail("an alert is up (" + ui::alertText(*front) + ") and has no button \"" + name + "\": a finger can't reach the app behind it");
}

// The front-most sheet button, or edit menu item, with this title, tapped.
bool tapPopupButton(Console& console, std::string const& name)
{
    if (ui::MenuController::shared().tapItem(name)) {
        console.out() << "tapped \"" << name << "\" on the menu\n";
        return true;
    }
    auto const& sheets = ui::ActionSheet::shownSheets();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        auto const& titles = (*it)->buttonTitles();
        for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
            if (titles[index] == name) {
                (*it)->tapButton(index);
                console.out() << "tapped \"" << name << "\" on the sheet\n";
                return true;
            }
        }
        break;
    }
    return false;
}

// Where a finger touches `view`, given how much of it shows: where a person sees it, else its
// centre, in its window.
ui::Point touchPointOf(ui::View const& view, ui::Visibility const& sight)
{
    if (sight.seen())
        return sight.touchPoint;
    auto const bounds = view.bounds();
    return view.convertPointToView({ bounds.midX(), bounds.midY() }, view.window().get());
}

// Touches `view` where a person sees it through `touch` (a tap or a long press) and says where the
// touch went and whether anything took it. "but" says that it went to another view, which did
// nothing with it; a view that took the touch instead (a mask in front, the cell's own button
// under a label) is named without. A disabled control does nothing: that fails.
bool touchTarget(Console& console, ui::View& view, ui::Input::Outcome (*touch)(std::shared_ptr<ui::Window> const&, ui::Point), char const* gesture,
    char const* done, std::string const& note)
{
    auto const finger = fingerOn(view);
    // Named as the person saw it: a tap may retitle or disable what it touched.
    auto const name = describeTarget(view);
    // The keys take a finger there: which of them it would press is past telling.
    if (finger.target.keyboard)
        return console.fail(name + " " + underTheKeyboard());
    // A person aims at what they see: a view they can't see (a row scrolled out of its list, a
    // button under a bar) is no target, whatever lies where it would be.
    if (!finger.sight.seen())
        return console.fail(unseenRefusal(view, name, finger.sight, name));
    auto const* control = dynamic_cast<ui::Control*>(&view);
    bool const disabled = control && !control->isEnabled();
    TouchReport const report(view, finger);
    // The touch goes where the screen sends it: a window in front may take it.
    auto const outcome = finger.target.window ? touch(finger.target.window, finger.target.inWindow) : ui::Input::Outcome {};
    auto const& hit = outcome.hit;
    bool const reached = touchLandsOn(hit.get(), view);
    if (disabled && reached)
        return console.fail(name + " is disabled: " + (outcome.taken ? "a view around it took the " + std::string(gesture) : "the " + std::string(gesture) + " did nothing"));
    console.out() << done << name << note << report.said(outcome) << '\n';
    return true;
}

// The pictures a person could name a view by: a button's own and its background's, else what
// the view shows.
std::vector<std::shared_ptr<ui::Image>> picturesOf(ui::View& view)
{
    if (auto* button = dynamic_cast<ui::Button*>(&view); button && (button->currentImage() || button->currentBackgroundImage()))
        return { button->currentImage(), button->currentBackgroundImage() };
    return { view.displayedImage() };
}

// Whether `view` shows the picture file `name` (a file of a folder by its own name too).
bool picturedAs(ui::View& view, std::string const& name)
{
    auto const pictures = picturesOf(view);
    return std::any_of(pictures.begin(), pictures.end(), [&](auto const& picture) {
        return picture && (picture->resourceName() == name || picture->resourceName().ends_with("/" + name));
    });
}

// Whether `name` is the view's text, whole or (`whole` false) a part of it: a button's title, a
// label's text, a field's text or placeholder. A picture goes by its whole file name only
// (picturedAs): "2" or "png" is no part of a name a person reads on the screen.
bool textNamed(ui::View& view, std::string const& name, bool whole)
{
    auto const holds = [&](std::string const& text) { return whole ? text == name : text.find(name) != std::string::npos; };
    if (auto* field = dynamic_cast<ui::TextField*>(&view); field && holds(field->placeholder()))
        return true;
    auto const text = view.displayedText();
    return text && holds(*text);
}

// A shown view that carries a name, and how a finger meets it.
struct Candidate {
    std::shared_ptr<ui::View> view;
    ui::Visibility sight;
    // Windows counted back to front: the higher, the further in front.
    std::size_t window = 0;
    // A finger put on it lands on it (or inside it); else on a view around it that takes the
    // touch in its place (a row around its label), not on something in front of it.
    bool reached = false;
    bool reachedAround = false;
    // Where a person starts reading it on the screen: the top left of what shows of it.
    ui::Point readFrom;
};

// The views of the screen (`survey`) that `named` picks out, in drawing order. A view inside one
// already picked (a button's title label or picture view) is the button, as a person sees it.
std::vector<Candidate> candidates(std::vector<ui::SurveyedView> const& survey, std::function<bool(ui::View&)> const& named)
{
    std::vector<Candidate> found;
    std::vector<ui::Window*> windows;
    for (auto const& [view, sight] : survey) {
        auto* window = view->window().get();
        if (windows.empty() || windows.back() != window)
            windows.push_back(window);
        if (!sight.present() || !named(*view))
            continue;
        auto const* const shown = view.get();
        if (std::any_of(found.begin(), found.end(), [&](Candidate const& other) { return shown->isDescendantOf(other.view.get()); }))
            continue;
        auto const finger = fingerOn(*view, sight);
        bool const reached = finger.reaches(*view);
        bool const around = !reached && finger.target.view && view->isDescendantOf(finger.target.view.get());
        auto const shows = sight.seen() ? sight.visibleRect : ui::frameInWindow(*view);
        found.push_back({ view, sight, windows.size(), reached, around, onScreen(*window, shows.origin) });
    }
    return found;
}

// Of several views that carry one name, the one a person means: the one a finger reaches (not one
// behind an alert or a mask that shows through), then one whose touch goes to the view around it
// (a row's label), then one seen, then a button, then the one that shows most of itself (whole
// before half-hidden), then the one a person reads first (top, then left), then the front
// window's, then the first in its tree. Shares a person sees closer than half a percent apart
// count as the same, and so do lines less than half a point apart.
std::vector<Candidate>::const_iterator bestOf(std::vector<Candidate> const& found)
{
    auto const better = [](Candidate const& one, Candidate const& other) {
        if (one.reached != other.reached)
            return one.reached;
        if (one.reachedAround != other.reachedAround)
            return one.reachedAround;
        if (one.sight.seen() != other.sight.seen())
            return one.sight.seen();
        bool const oneButton = dynamic_cast<ui::Button*>(one.view.get());
        if (oneButton != static_cast<bool>(dynamic_cast<ui::Button*>(other.view.get())))
            return oneButton;
        if (std::abs(one.sight.shownFraction - other.sight.shownFraction) >= 0.005)
            return one.sight.shownFraction > other.sight.shownFraction;
        if (std::abs(one.readFrom.y - other.readFrom.y) >= 0.5)
            return one.readFrom.y < other.readFrom.y;
        if (std::abs(one.readFrom.x - other.readFrom.x) >= 0.5)
            return one.readFrom.x < other.readFrom.x;
        return one.window > other.window;
    };
    auto best = found.begin();
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (better(*it, *best))
            best = it;
    }
    return best;
}

// " (one of 2 views pictured so: the one at 20,300 60x60, seen whole)": which of the views a
// person sees carrying the name (`carrying`: "pictured so", "showing \"5折\"") was taken, of
// those a finger meets alike (a finger reaches each, or the view around each); "" when there is no
// other. One behind an alert or a mask is no rival of the one a finger reaches.
std::string whichOf(std::vector<Candidate> const& found, Candidate const& taken, std::string const& carrying)
{
    auto const seenCount = std::count_if(found.begin(), found.end(), [&](Candidate const& one) {
        return &one == &taken || (one.sight.seen() && one.reached == taken.reached && one.reachedAround == taken.reachedAround);
    });
    if (seenCount < 2)
        return {};
    auto const& sight = taken.sight;
    std::string const seen = !sight.seen() ? "unseen"
        : sight.shownFraction >= 0.995     ? "seen whole"
                                           : "partly seen, " + std::to_string(static_cast<int>(std::round(sight.shownFraction * 100))) + "%";
    return " (one of " + std::to_string(seenCount) + " views " + carrying + ": the one at " + ui::rectText(ui::frameInWindow(*taken.view)) + ", " + seen + ")";
}

// How `tap` and `press` found the view: said when the name only lies inside its text.
std::string matchNote(ui::View& view, std::string const& name)
{
    auto const text = view.displayedText();
    if (!text || text->find(name) == std::string::npos || ui::isNamed(view, name) || (wholeNumber(name) && view.tag() == *wholeNumber(name)))
        return {};
    return " (nothing is named \"" + name + "\" exactly; its text holds it)";
}

bool tap(Console& console, Line const& line)
{
    if (line.rest.empty())
        return console.fail("tap what? (a tag or a text)");
    auto name = line.arguments.size() == 1 ? line.arguments[0] : line.rest;
    // A system alert takes every touch while it is up (an alert the app draws is views), the menu's
    // and the sheets' too.
    if (auto const alerts = ui::AlertView::visibleAlerts(); !alerts.empty())
        return touchAlertButton(console, alerts, name, "tapped");
    if (tapPopupButton(console, name))
        return true;
    std::string which;
    auto view = findTarget(name, &which);
    if (!view)
        return console.fail("nothing on the screen is tagged, titled or pictured \"" + name + "\"");
    // The touch goes to the view that hit testing finds where the view shows, as a finger's would.
    return touchTarget(console, *view, ui::Input::tapAtPoint, "tap", "tapped ", matchNote(*view, name) + which);
}

bool press(Console& console, Line const& line)
{
    if (line.rest.empty())
        return console.fail("press what? (a tag or a text)");
    auto name = line.arguments.size() == 1 ? line.arguments[0] : line.rest;
    if (auto const alerts = ui::AlertView::visibleAlerts(); !alerts.empty())
        return touchAlertButton(console, alerts, name, "long-pressed");
    std::string which;
    auto view = findTarget(name, &which);
    if (!view)
        return console.fail("nothing on the screen is tagged or titled \"" + name + "\"");
    return touchTarget(console, *view, ui::Input::longPressAtPoint, "long press", "long-pressed ", matchNote(*view, name) + which);
}

// A back button on the screen and what `back` says when it has tapped it.
struct BackButton {
    std::shared_ptr<ui::View> button;
    ui::Visibility sight;
    char const* said;
};

// Whether a back button stands on the screen for a person: one they see, or one laid under
// something over its page (a mask on the window, the keyboard, another window), which keeps the
// finger from it. One the page's own views lie over (a bar's button under the page's pager), one
// clipped away or of no size, is none the screen shows.
bool standsOnScreen(ui::View& button, ui::Visibility const& sight)
{
    if (sight.seen())
        return true;
    if (sight.unseen != ui::Unseen::Covered)
        return false;
    if (!sight.by)
        return true;
    // The view of the page the button lies in: the nearest one a controller holds.
    ui::View* page = nullptr;
    for (auto around = button.superview(); around && !page; around = around->superview()) {
        if (around->controller())
            page = around.get();
    }
    return !page || !sight.by->isDescendantOf(page);
}

// The back buttons on the screen a person might tap (standsOnScreen), in the order `back` looks
// for them, each kind front-most first: a navigation bar's; a button titled "返回"; the back
// button of a screen's own bar (the app's screens draw their bar in their view), a button with the
// app's back picture.
std::vector<BackButton> backButtons()
{
    std::vector<BackButton> bars, titled, withPicture;
    for (auto const& [view, sight] : ui::surveyScreen()) {
        if (!sight.present())
            continue;
        // A bar's back button is the bar's own, apart from the views of the screen.
        if (auto* bar = dynamic_cast<ui::NavigationBar*>(view.get()); bar && bar->backButton() && !bar->backButton()->isHidden()) {
            if (auto const shows = ui::visibilityOf(*bar->backButton()); standsOnScreen(*bar->backButton(), shows))
                bars.push_back({ bar->backButton(), shows, "went back" });
        }
        auto* button = dynamic_cast<ui::Button*>(view.get());
        if (!button || !standsOnScreen(*button, sight))
            continue;
        if (button->displayedText() == std::string("返回"))
            titled.push_back({ view, sight, "tapped \"返回\"" });
        auto picture = button->currentImage();
        if (picture && (picture->resourceName().starts_with("common_goback_btn") || picture->resourceName().starts_with("wap_backbutton")))
            withPicture.push_back({ view, sight, "tapped the back button of the screen's bar" });
    }
    std::vector<BackButton> buttons;
    for (auto const* kind : { &bars, &titled, &withPicture })
        buttons.insert(buttons.end(), kind->rbegin(), kind->rend());
    return buttons;
}

bool back(Console& console, Line const&)
{
    // A system alert takes every touch while it is up.
    if (auto alert = alertInTheWay(); !alert.empty())
        return console.fail(alertKeepsFrom(alert, "the back button"));
    auto const buttons = backButtons();
    for (auto const& candidate : buttons) {
        auto const finger = fingerOn(*candidate.button, candidate.sight);
        if (finger.reaches(*candidate.button)) {
            ui::Input::tapAtPoint(finger.target.window, finger.target.inWindow);
            console.out() << candidate.said << '\n';
            return true;
        }
    }
    // Nothing goes back but a back button a finger reaches: a page with none (the intro's wheel,
    // the help pictures) is left as a person leaves it.
    if (buttons.empty()) {
        auto window = ui::Application::shared().keyWindow();
        auto top = window ? window->rootViewController() : nullptr;
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return console.fail("there is no back button on the screen"
            + (top && top->presentingViewController() ? " (" + top->className() + ", in front, has none)" : std::string()));
    }
    // A finger can't reach the back button: say what is in its way.
    auto& button = *buttons.front().button;
    auto const name = "the back button (" + ui::nameOfView(button) + " at " + ui::rectText(ui::frameInWindow(button)) + ")";
    auto why = outOfReach(button, name, "the back button");
    return console.fail(why.empty() ? name + " took no touch" : why);
}

bool wait(Console& console, Line const& line)
{
    auto limit = line.arguments.empty() ? std::optional<double>(1) : seconds(line.arguments[0]);
    if (!limit)
        return console.fail("wait how long? (seconds, up to 3600)");
    console.runUntil([] { return false; }, *limit);
    return true;
}

// Waits until a text shows on the screen (or an alert), or with `shows` false until it has left, up to a limit.
bool waitForText(Console& console, Line const& line, bool shows)
{
    auto const name = shows ? "until" : "gone";
    if (line.arguments.empty())
        return console.fail(std::string("usage: ") + name + " TEXT [SECONDS]");
    auto text = line.arguments[0];
    auto limit = line.arguments.size() > 1 ? seconds(line.arguments[1]) : std::optional<double>(10);
    if (!limit)
        return console.fail(std::string(name) + " how long? (seconds, up to 3600)");
    // The app's texts show only while it is in front.
    auto done = [&] { return (awayFromTheApp().empty() && ui::describeScreen().find(text) != std::string::npos) == shows; };
    if (!console.runUntil(done, *limit)) {
        // Ctrl-C ended the wait: the console says so, and nothing ran out.
        if (Console::interrupted())
            return false;
        auto const busy = console.busyWith();
        return console.fail("\"" + text + (shows ? "\" did not show within " : "\" was still on the screen after ") + base::formatDouble(*limit) + " s ("
            + (busy.empty() ? std::string("nothing is in flight") : "still busy: " + busy) + ")");
    }
    return true;
}

// How many columns a terminal gives the text: two for a wide (CJK) character.
std::size_t columnsOf(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto const byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) == 0x80)
            continue;
        columns += byte >= 0xE0 ? 2 : 1;
    }
    return columns;
}

// `text` cut at spaces into lines of at most `width` columns (a longer word stands alone).
std::vector<std::string> wrapped(std::string const& text, std::size_t width)
{
    std::vector<std::string> lines { std::string() };
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        auto& line = lines.back();
        if (!line.empty() && columnsOf(line) + 1 + columnsOf(word) > width)
            lines.push_back(word);
        else
            line += (line.empty() ? "" : " ") + word;
    }
    return lines;
}

// The commands, each usage with its description in one column (a usage too long for the column
// has its description on the line below; a long description goes on in the column), then how a
// command finds the view it names.
bool help(Console& console, Line const&)
{
    constexpr std::size_t widestInColumn = 32;
    constexpr std::size_t lineWidth = 100;
    std::vector<std::pair<std::string, std::string>> rows;
    for (auto const& command : console.commands())
        rows.emplace_back(command.usage, command.help);
    rows.emplace_back("quit", "leave");
    std::size_t column = 0;
    for (auto const& [usage, text] : rows) {
        if (usage.size() <= widestInColumn)
            column = std::max(column, usage.size());
    }
    column += 2;
    auto const indent = std::string(2 + column, ' ');
    for (auto const& [usage, text] : rows) {
        console.out() << "  " << usage;
        if (usage.size() + 2 > column)
            console.out() << '\n'
                          << indent;
        else
            console.out() << std::string(column - usage.size(), ' ');
        auto const lines = wrapped(text, lineWidth - indent.size());
        for (std::size_t index = 0; index < lines.size(); ++index)
            console.out() << (index ? indent : std::string()) << lines[index] << '\n';
    }
    console.out() << "\n"
                     "How tap, press and drag find a view: a number is a tag; else a name: a view's text (a button's\n"
                     "title, a label's text, a field's text or placeholder) or its picture's whole file name\n"
                     "(common_agree@2x.png). A view named exactly so wins; else the first whose text holds the words\n"
                     "(tap says so). Of several views with the name, the one a finger reaches wins; then views a\n"
                     "person sees before covered or clipped ones (hidden ones are never found), buttons before other\n"
                     "views, whole before half-hidden, the one a person reads first (top, then left), the front\n"
                     "window first; tap says which it took of those a person sees (\"one of 3 views showing ...\").\n"
                     "An alert's or a sheet's button goes by its exact title. type and clear take a field's tag,\n"
                     "placeholder or text, exactly. Words with spaces go in double quotes: tap \"立即 领取\". \\\"\n"
                     "types a double quote and \\\\ a backslash: type 101 \"他说\\\"好\\\"\". A line that leaves a\n"
                     "double quote open is refused (but push, pagepush, script and switch take their text as typed).\n"
                     "\n"
                     "A finger goes only where it reaches: tap, press and drag go to what lies in front of the view\n"
                     "(the keyboard's bar, a tip, an alert the app draws, the row around a label) and say so; tap and\n"
                     "press are refused for a view a person can't see (scroll its list first); back, type, clear,\n"
                     "scroll, refresh, pick and bar are refused where something covers it, naming it; so are the\n"
                     "commands that open a screen (deals, web, buy, order, authorize, route) and remind where a\n"
                     "finger can't reach the page (an alert, a tip, a guide, a popup over a dimmed screen; a list's\n"
                     "own tip leaves its page's buttons to the finger), and script, approve and refuse where it\n"
                     "can't touch the web page (an alert, the page's dialog, a share sheet). startup is no finger:\n"
                     "it runs under any cover. Under a system alert, tree gives its buttons' frames and what it\n"
                     "covers: tapat and press reach its buttons, hit says so.\n";
    return true;
}

} // namespace

std::string describeTarget(ui::View& view)
{
    auto line = ui::nameOfView(view);
    return line != view.className() ? line : line + " at " + ui::rectText(ui::frameInWindow(view));
}

bool touchLandsOn(ui::View const* hit, ui::View const& view)
{
    return hit && (hit == &view || hit->isDescendantOf(&view));
}

bool Finger::reaches(ui::View const& view) const
{
    return touchLandsOn(target.view.get(), view);
}

ui::Point onScreen(ui::Window const& window, ui::Point point)
{
    return { point.x + window.frame().x(), point.y + window.frame().y() };
}

Finger fingerOn(ui::View& view)
{
    return fingerOn(view, ui::visibilityOf(view));
}

Finger fingerOn(ui::View& view, ui::Visibility const& sight)
{
    Finger finger;
    finger.sight = sight;
    auto const window = view.window();
    if (!window)
        return finger;
    finger.onScreen = onScreen(*window, touchPointOf(view, finger.sight));
    finger.target = ui::Input::hitOnScreen(finger.onScreen);
    return finger;
}

std::string underTheKeyboard()
{
    return "lies under the keyboard: a finger there presses its keys";
}

std::string notAUrl(std::string const& text)
{
    auto const quoted = "\"" + text + "\"";
    // The phone hands an app whole URLs only, by their scheme.
    auto const colon = text.find(':');
    bool const hasScheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(text[0]))
        && std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
           });
    if (!hasScheme)
        return quoted + " is not a URL (scheme:...)";
    // What a URL can't hold as it stands (Chinese, a space, quotes, braces) it writes as %XX, a
    // byte at a time.
    static auto const mayHold = base::UrlKeepSet::urlLegal().with("#%[]");
    std::vector<std::string> mustEscape;
    for (auto const& character : ui::splitCharacters(text)) {
        bool const held = character.size() == 1 && mayHold.keeps(static_cast<unsigned char>(character[0]));
        if (!held && std::find(mustEscape.begin(), mustEscape.end(), character) == mustEscape.end())
            mustEscape.push_back(character);
    }
    if (!mustEscape.empty()) {
        std::string listed;
        for (std::size_t index = 0; index < mustEscape.size() && index < 5; ++index)
            listed += (index ? ", " : "") + ui::quotedText(mustEscape[index]);
        if (mustEscape.size() > 5)
            listed += " and " + std::to_string(mustEscape.size() - 5) + " more";
        return quoted + " is not a URL as it stands: a URL writes " + listed + " escaped (" + base::percentEncode(text, mayHold) + ")";
    }
    auto const url = net::Url::parse(text);
    if (!url) {
        auto const isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
            if (at + 2 >= text.size() || !isHex(text[at + 1]) || !isHex(text[at + 2]))
                return quoted + " is not a URL: a \"%\" there starts no escape (%XX, two hex digits)";
        }
        if (std::count(text.begin(), text.end(), '#') > 1)
            return quoted + " is not a URL: it has more than one \"#\"";
        return quoted + " is not a URL: its host or port can't be read";
    }
    if (url->isHttp() && url->host().empty())
        return quoted + " names no host: it is no web address the phone could open";
    return {};
}

std::string urlNotForTheApp(std::string const& url, base::Bundle const& bundle)
{
    if (auto why = notAUrl(url); !why.empty())
        return why;
    auto const parsed = net::Url::parse(url);
    auto const scheme = base::asciiLower(parsed->scheme());
    std::string registered;
    for (auto const& type : bundle.urlTypes()) {
        for (auto const& own : type.schemes) {
            if (base::asciiLower(own) == scheme)
                return {};
            registered += (registered.empty() ? "" : ", ") + own;
        }
    }
    auto const schemes = "the app registers no \"" + scheme + ":\" URLs (its schemes: " + (registered.empty() ? std::string("none") : registered) + ")";
    if (scheme == "http" || scheme == "https")
        return "the phone opens " + url + " in its browser, not in the app: " + schemes;
    return "the phone doesn't hand " + url + " to the app: " + schemes;
}

std::string alertInTheWay()
{
    auto const alerts = ui::AlertView::visibleAlerts();
    return alerts.empty() ? std::string() : ui::alertText(*alerts.back());
}

std::shared_ptr<ui::View> findTarget(std::string const& name, std::string* note)
{
    if (name.empty())
        return nullptr;
    auto const survey = ui::surveyScreen();
    // Tag 0 is every untagged view's: a name, not a tag.
    if (auto tag = wholeNumber(name); tag && *tag != 0) {
        if (auto const found = candidates(survey, [&](ui::View& view) { return view.tag() == *tag; }); !found.empty())
            return bestOf(found)->view;
    }
    if (auto const found = candidates(survey, [&](ui::View& view) { return picturedAs(view, name); }); !found.empty()) {
        auto const best = bestOf(found);
        if (note)
            *note = whichOf(found, *best, "pictured so");
        return best->view;
    }
    for (bool whole : { true, false }) {
        if (auto const found = candidates(survey, [&](ui::View& view) { return textNamed(view, name, whole); }); !found.empty()) {
            auto const best = bestOf(found);
            if (note)
                *note = whichOf(found, *best, "showing " + ui::quotedText(name));
            return best->view;
        }
    }
    return nullptr;
}

std::shared_ptr<ui::View> findInput(std::string const& name)
{
    auto isInput = [](ui::View& view) { return dynamic_cast<ui::TextField*>(&view) || dynamic_cast<ui::TextView*>(&view); };
    std::shared_ptr<ui::View> view;
    if (auto tag = wholeNumber(name))
        view = ui::findShownView([&](ui::View& candidate) { return candidate.tag() == *tag && isInput(candidate); });
    if (!view) {
        view = ui::findShownView([&](ui::View& candidate) {
            auto* field = dynamic_cast<ui::TextField*>(&candidate);
            return field && (field->placeholder() == name || field->text() == name);
        });
    }
    return view;
}

void addBasicCommands(Console& console, AppLog& log)
{
    // A finger on the home screen doesn't reach the app.
    console.setTouchRefusal(awayFromTheApp);
    // The addresses the app handed the phone to open outside it (a download page in the browser,
    // another app by its scheme): where the road leaves the app.
    console.addAfterCommand([told = std::make_shared<std::size_t>(ui::Application::shared().openedExternal().size())](std::ostream& out) {
        auto const& opened = ui::Application::shared().openedExternal();
        if (*told > opened.size())
            *told = 0;
        for (; *told < opened.size(); ++*told) {
            auto const& url = opened[*told];
            if (ui::Application::shared().canOpenExternal(url))
                out << "the phone opens " << url << " outside the app\n";
            else
                out << "the app asked the phone to open " << url << ", which nothing on the phone opens\n";
        }
    });
    console.addCommand({ "screen", "screen [--markup]", "show what the phone shows (--markup: labels' markup too)",
        [](Console& c, Line const& line) {
            if (!line.rest.empty() && line.rest != "--markup")
                return c.fail("usage: screen [--markup]");
            if (auto away = awayFromTheApp(); !away.empty()) {
                c.out() << away << '\n';
                auto const& notices = ui::Application::shared().notices();
                for (std::size_t index = 0; index < notices.size(); ++index)
                    c.out() << "notice " << index + 1 << ": " << notices[index].text << '\n';
            } else {
                c.out() << ui::describeScreen(line.rest == "--markup" ? ui::ScreenTextOptions { .markup = true } : ui::ScreenTextOptions {});
            }
            c.out() << describeDevice() << '\n';
            return true;
        },
        { "s", "show" } });
    console.addCommand({ "tree", "tree", "every view of the screen in drawing order: class, tag, what it shows, a control's colours where set (bg #RRGGBB title #RRGGBB), frame, and what a person can't see of it (and why)",
        [](Console& c, Line const&) {
            if (auto away = awayFromTheApp(); !away.empty())
                c.out() << away << '\n';
            else
                c.out() << ui::describeScreen(ui::ScreenTextMode::Tree);
            return true;
        } });
    console.addCommand(Console::touching({ "shake", "shake", "shake the phone",
        [](Console& c, Line const&) {
            ui::Input::shake();
            c.out() << "shook the phone\n";
            return true;
        } }));
    console.addCommand(Console::touching({ "tap", "tap TAG|TEXT|PICTURE", "tap the front alert's button, or the view with this tag, title, text or picture (see below)", tap }));
    console.addCommand(Console::touching(
        { "press", "press TAG|TEXT", "long-press the front alert's button, or the view with this tag, title or text (a copyable text shows its menu)", press }));
    console.addCommand({ "pasteboard", "pasteboard", "what was last copied",
        [](Console& c, Line const&) {
            auto const& text = ui::Pasteboard::general().string();
            c.out() << (text ? ui::quotedText(*text) : std::string("(empty)")) << '\n';
            return true;
        } });
    console.addCommand(Console::touching({ "back", "back",
        "tap the back button a finger reaches (the navigation bar's, a \"返回\", the back arrow of the screen's own bar); refused, naming what covers "
        "it, or that the screen has none",
        back }));
    console.addCommand({ "wait", "wait [SECONDS]", "let the phone run for a while (1 s by default)", wait });
    console.addCommand({ "until", "until TEXT [SECONDS]", "wait until TEXT shows on the screen (10 s at most by default)",
        [](Console& c, Line const& line) { return waitForText(c, line, true); } });
    console.addCommand({ "gone", "gone TEXT [SECONDS]", "wait until TEXT has left the screen (10 s at most by default)",
        [](Console& c, Line const& line) { return waitForText(c, line, false); } });
    console.addCommand({ "log", "log [N]", "the app's last N log lines (20 by default)",
        [&log](Console& c, Line const& line) {
            auto count = line.arguments.empty() ? std::optional<int>(20) : wholeNumber(line.arguments[0]);
            if (!count || *count < 0)
                return c.fail("log how many lines?");
            for (auto const& text : log.last(static_cast<std::size_t>(*count)))
                c.out() << text << '\n';
            return true;
        } });
    console.addCommand({ "help", "help", "this list, and how commands find a view", help });
}

} // namespace mirelle
