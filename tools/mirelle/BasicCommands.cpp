#include "platform/base/Value.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"

#include <map>
#include <ostream>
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

// A view by tag (a number), by its text, or by the file name of the picture it shows (a
// picture button, as the screen lists it: "h5_favorite@2x.png").
std::shared_ptr<ui::View> findTarget(std::string const& name)
{
    if (auto tag = wholeNumber(name)) {
        if (auto view = ui::findShownViewWithTag(*tag))
            return view;
    }
    if (auto view = ui::findShownViewWithText(name))
        return view;
    return ui::findShownView([&name](ui::View& view) {
        auto picture = view.displayedImage();
        if (!picture)
            return false;
        auto const& resource = picture->resourceName();
        return resource == name || resource.ends_with("/" + name);
    });
}

std::string describeTarget(ui::View& view)
{
    auto text = view.displayedText();
    std::string line = view.className();
    if (view.tag())
        line += " #" + std::to_string(view.tag());
    if (text && !text->empty())
        line += " \"" + *text + "\"";
    else if (auto picture = view.displayedImage())
        line += " " + picture->resourceName();
    else if (!view.tag()) {
        auto const frame = view.frame();
        line += " at (" + base::formatDouble(frame.x()) + "," + base::formatDouble(frame.y()) + ") " + base::formatDouble(frame.width()) + "x"
            + base::formatDouble(frame.height());
    }
    return line;
}

// The front-most alert or sheet button, or edit menu item, with this title, tapped.
bool tapPopupButton(Console& console, std::string const& name)
{
    if (ui::MenuController::shared().tapItem(name)) {
        console.out() << "tapped \"" << name << "\" on the menu\n";
        return true;
    }
    auto alerts = ui::AlertView::visibleAlerts();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
        auto alert = *it;
        auto const& titles = alert->buttonTitles();
        for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
            if (titles[index] == name) {
                alert->tapButton(index);
                console.out() << "tapped \"" << name << "\" on the alert\n";
                return true;
            }
        }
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

// Touches `view` where a person sees it through `touch` (a tap or a long press) and says where the
// touch went.
void touchTarget(Console& console, ui::View& view, std::shared_ptr<ui::View> (*touch)(std::shared_ptr<ui::Window> const&, ui::Point), char const* done)
{
    auto const sight = ui::visibilityOf(view);
    auto const bounds = view.bounds();
    auto window = view.window();
    auto point = sight.seen() ? sight.touchPoint : view.convertPointToView({ bounds.midX(), bounds.midY() }, window.get());
    auto hit = touch(window, point);
    console.out() << done << describeTarget(view);
    if (!sight.seen())
        console.out() << " (a person can't see it: " << sight.reason() << ")";
    if (hit && hit.get() != &view && !hit->isDescendantOf(&view) && !view.isDescendantOf(hit.get()))
        console.out() << ", but the touch went to " << describeTarget(*hit);
    console.out() << '\n';
}

bool tap(Console& console, Line const& line)
{
    if (line.rest.empty())
        return console.fail("tap what? (a tag or a text)");
    auto name = line.arguments.size() == 1 ? line.arguments[0] : line.rest;
    if (tapPopupButton(console, name))
        return true;
    // A system alert takes every touch while it is up (an alert the app draws is views).
    if (!ui::AlertView::visibleAlerts().empty())
        return console.fail("an alert is up and has no button \"" + name + "\"");
    auto view = findTarget(name);
    if (!view)
        return console.fail("nothing on the screen is tagged, titled or pictured \"" + name + "\"");
    // The touch goes to the view that hit testing finds where the view shows, as a finger's would.
    touchTarget(console, *view, ui::Input::tapAt, "tapped ");
    return true;
}

bool press(Console& console, Line const& line)
{
    if (line.rest.empty())
        return console.fail("press what? (a tag or a text)");
    auto name = line.arguments.size() == 1 ? line.arguments[0] : line.rest;
    if (!ui::AlertView::visibleAlerts().empty())
        return console.fail("an alert is up");
    auto view = findTarget(name);
    if (!view)
        return console.fail("nothing on the screen is tagged or titled \"" + name + "\"");
    touchTarget(console, *view, ui::Input::longPressAt, "long-pressed ");
    return true;
}

// The field or text view `name` names: a tag, else a field's placeholder or text.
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

// What a script echoes of `type FIELD TEXT`: a secure field's text as dots.
std::string typeEcho(Line const& line)
{
    if (line.arguments.size() < 2)
        return line.rest;
    auto* field = dynamic_cast<ui::TextField*>(findInput(line.arguments[0]).get());
    if (!field || !field->isSecureTextEntry())
        return line.rest;
    std::string text;
    for (std::size_t index = 1; index < line.arguments.size(); ++index)
        text += (index > 1 ? " " : "") + line.arguments[index];
    return line.arguments[0] + " " + ui::TextField::dotsFor(text);
}

bool type(Console& console, Line const& line)
{
    if (line.arguments.size() < 2)
        return console.fail("usage: type FIELD TEXT (FIELD: a tag, the placeholder or the text)");
    auto const& name = line.arguments[0];
    auto view = findInput(name);
    if (!view)
        return console.fail("no field is tagged or named \"" + name + "\"");
    std::string text;
    for (std::size_t index = 1; index < line.arguments.size(); ++index)
        text += (index > 1 ? " " : "") + line.arguments[index];
    if (auto* field = dynamic_cast<ui::TextField*>(view.get()))
        field->type(text);
    else if (auto* area = dynamic_cast<ui::TextView*>(view.get()))
        area->type(text);
    console.out() << "typed into " << describeTarget(*view) << '\n';
    return true;
}

// The back button of the screen's own bar (the app's screens draw their bar in their view): a
// button with the app's back picture whose centre a finger reaches, the front-most one.
std::shared_ptr<ui::View> screenBackButton()
{
    std::vector<std::shared_ptr<ui::View>> found;
    ui::findShownView([&](ui::View& view) {
        auto* button = dynamic_cast<ui::Button*>(&view);
        auto picture = button ? button->currentImage() : nullptr;
        if (picture
            && (picture->resourceName().starts_with("common_goback_btn") || picture->resourceName().starts_with("wap_backbutton")))
            found.push_back(base::sharedFrom(&view));
        return false;
    });
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        auto window = (*it)->window();
        auto const bounds = (*it)->bounds();
        auto hit = window ? window->hitTest((*it)->convertPointToView({ bounds.midX(), bounds.midY() }, window.get()), nullptr) : nullptr;
        if (hit && (hit == *it || hit->isDescendantOf(it->get())))
            return *it;
    }
    return nullptr;
}

bool back(Console& console, Line const&)
{
    auto bar = ui::findShownView([](ui::View& view) {
        auto* candidate = dynamic_cast<ui::NavigationBar*>(&view);
        return candidate && candidate->backButton() && !candidate->backButton()->isHidden();
    });
    if (bar) {
        ui::Input::tap(static_cast<ui::NavigationBar&>(*bar).backButton());
        console.out() << "went back\n";
        return true;
    }
    if (auto button = ui::findShownView([](ui::View& view) { return dynamic_cast<ui::Button*>(&view) && view.displayedText() == std::string("返回"); })) {
        ui::Input::tap(button);
        console.out() << "tapped \"返回\"\n";
        return true;
    }
    if (auto button = screenBackButton()) {
        ui::Input::tap(button);
        console.out() << "tapped the back button of the screen's bar\n";
        return true;
    }
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    if (top && top->presentingViewController()) {
        top->dismissViewController(true);
        console.out() << "closed " << top->className() << '\n';
        return true;
    }
    return console.fail("there is nothing to go back from");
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
    auto done = [&] { return (ui::describeScreen().find(text) != std::string::npos) == shows; };
    if (!console.runUntil(done, *limit)) {
        auto const busy = console.busyWith();
        return console.fail("\"" + text + (shows ? "\" did not show within " : "\" was still on the screen after ") + base::formatDouble(*limit) + " s ("
            + (busy.empty() ? std::string("nothing is in flight") : "still busy: " + busy) + ")");
    }
    return true;
}

bool openUrl(Console& console, Line const& line)
{
    if (line.arguments.empty())
        return console.fail("usage: open URL [SOURCE-APP]");
    // The phone hands an app whole URLs only, by their scheme.
    auto url = net::Url::parse(line.arguments[0]);
    if (!url || url->scheme().empty())
        return console.fail("open: \"" + line.arguments[0] + "\" is not a URL (scheme:...)");
    auto source = line.arguments.size() > 1 ? line.arguments[1] : std::string();
    bool handled = ui::Application::shared().openIncomingUrl(line.arguments[0], source);
    console.out() << (handled ? "the app took " : "the app refused ") << line.arguments[0] << '\n';
    return true;
}

bool push(Console& console, Line const& line)
{
    auto payload = base::parseJson(line.rest);
    if (!payload || !payload->isDictionary())
        return console.fail("usage: push {JSON payload}, e.g. push {\"aps\":{\"alert\":\"...\"}}");
    ui::Application::shared().receiveRemoteNotification(payload->dictionary());
    console.out() << "delivered the push\n";
    return true;
}

} // namespace

void addBasicCommands(Console& console, AppLog& log)
{
    console.addCommand({ "screen", "screen [--markup]", "show what the phone shows (--markup: labels' markup too)",
        [](Console& c, Line const& line) {
            if (!line.rest.empty() && line.rest != "--markup")
                return c.fail("usage: screen [--markup]");
            c.out() << ui::describeScreen(line.rest == "--markup" ? ui::ScreenTextOptions { .markup = true } : ui::ScreenTextOptions {}) << describeDevice()
                    << '\n';
            return true;
        },
        { "s", "show" } });
    console.addCommand({ "tree", "tree", "what `screen` shows and what a person can't see (with the reason), with frames",
        [](Console& c, Line const&) {
            c.out() << ui::describeScreen(ui::ScreenTextMode::WithUnseen);
            return true;
        } });
    console.addCommand({ "shake", "shake", "shake the phone",
        [](Console& c, Line const&) {
            ui::Input::shake();
            c.out() << "shook the phone\n";
            return true;
        } });
    console.addCommand({ "swipe", "swipe left|right|up|down", "swipe across the front view that takes swipes that way",
        [](Console& c, Line const& line) {
            static std::map<std::string, unsigned> const directions { { "left", ui::SwipeDirection::Left },
                { "right", ui::SwipeDirection::Right }, { "up", ui::SwipeDirection::Up }, { "down", ui::SwipeDirection::Down } };
            auto direction = directions.find(line.rest);
            if (direction == directions.end())
                return c.fail("swipe: say left, right, up or down");
            std::shared_ptr<ui::SwipeGesture> swipe;
            ui::findShownView([&](ui::View& view) {
                for (auto const& recognizer : view.gestureRecognizers()) {
                    auto candidate = std::dynamic_pointer_cast<ui::SwipeGesture>(recognizer);
                    if (candidate && candidate->isEnabled() && (candidate->direction() & direction->second)) {
                        swipe = candidate;
                        return true;
                    }
                }
                return false;
            });
            if (!swipe)
                return c.fail("swipe: nothing on the screen takes a swipe " + line.rest);
            swipe->fire(ui::GestureState::Ended);
            c.out() << "swiped " << line.rest << "\n";
            return true;
        } });
    console.addCommand({ "tap", "tap TAG|TEXT|PICTURE", "tap an alert's button, or the view with this tag, title, text or picture", tap });
    console.addCommand({ "press", "press TAG|TEXT", "long-press the view with this tag, title or text (a copyable text shows its menu)", press });
    console.addCommand({ "pasteboard", "pasteboard", "what was last copied",
        [](Console& c, Line const&) {
            auto const& text = ui::Pasteboard::general().string();
            c.out() << (text ? ui::quotedText(*text) : std::string("(empty)")) << '\n';
            return true;
        } });
    console.addCommand({ "type", "type FIELD TEXT", "type into the field with this tag, placeholder or text", type, {}, typeEcho });
    console.addCommand({ "back", "back", "go back (the navigation bar's back button, else close what is presented)", back });
    console.addCommand({ "wait", "wait [SECONDS]", "let the phone run for a while (1 s by default)", wait });
    console.addCommand({ "until", "until TEXT [SECONDS]", "wait until TEXT shows on the screen (10 s at most by default)",
        [](Console& c, Line const& line) { return waitForText(c, line, true); } });
    console.addCommand({ "gone", "gone TEXT [SECONDS]", "wait until TEXT has left the screen (10 s at most by default)",
        [](Console& c, Line const& line) { return waitForText(c, line, false); } });
    console.addCommand({ "open", "open URL [SOURCE-APP]", "open a URL in the app as another app would", openUrl });
    console.addCommand({ "push", "push {JSON}", "deliver a remote notification", push });
    console.addCommand({ "log", "log [N]", "the app's last N log lines (20 by default)",
        [&log](Console& c, Line const& line) {
            auto count = line.arguments.empty() ? std::optional<int>(20) : wholeNumber(line.arguments[0]);
            if (!count || *count < 0)
                return c.fail("log how many lines?");
            for (auto const& text : log.last(static_cast<std::size_t>(*count)))
                c.out() << text << '\n';
            return true;
        } });
    console.addCommand({ "help", "help", "this list",
        [](Console& c, Line const&) {
            for (auto const& command : c.commands())
                c.out() << "  " << command.usage << std::string(command.usage.size() < 24 ? 24 - command.usage.size() : 1, ' ') << command.help << '\n';
            c.out() << "  quit" << std::string(20, ' ') << "leave\n";
            return true;
        } });
}

} // namespace mirelle
