#include "tools/mirelle/Boot.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"
#include "tools/mirelle/CountingTransport.h"
#include "tools/mirelle/RouteRules.h"

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "platform/base/AdjustableClock.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Motion.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TimeChange.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tools/standin/Standin.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <ostream>

namespace mirelle {

namespace {

using Line = Console::Line;

// The controller in front: presented ones first, then a navigation's top, then the last child
// whose view is on the screen.
std::shared_ptr<ui::ViewController> frontController()
{
    // Starts at the key window's root controller; with no key window the walk never runs and the
    // result is null.
    auto window = ui::Application::shared().keyWindow();
    auto controller = window ? window->rootViewController() : nullptr;
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
            continue;
        }
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller.get()); navigation && navigation->topViewController()) {
            controller = navigation->topViewController();
            continue;
        }
        std::shared_ptr<ui::ViewController> shown;
        auto const& children = controller->childViewControllers();
        // Children are searched from last to first, so the most recently added visible child wins.
        // A child counts only if its view is loaded, is in a window and is not hidden.
        for (auto it = children.rbegin(); it != children.rend() && !shown; ++it) {
            if ((*it)->isViewLoaded() && (*it)->view()->window() && !(*it)->view()->isHidden())
                shown = *it;
        }
        // With nothing presented, no navigation top and no shown child, the current controller is
        // the front one and the walk stops.
        if (!shown)
            break;
        controller = shown;
    }
    return controller;
}

} // namespace

// Returns the navigation's top page only while nothing is presented over it, and null otherwise.
// Both route and authorize read null as having no page to open from.
std::shared_ptr<ui::ViewController> pageToOpenFrom()
{
    auto navigation = app::QNForwardSingleton::sharedInstance()->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    // A page presented over the navigation hides what is opened under it.
    return top && !top->presentedViewController() ? top : nullptr;
}

namespace {

// "key=value": a value that reads as JSON (42, true, {"a":1}) is that value, else the text.
base::Value parameterValue(std::string const& text)
{
    // A parsed JSON null is not taken as a value, so key=null stays the text "null". Text that
    // fails to parse, such as abc, also stays text.
    if (auto parsed = base::parseJson(text); parsed && !parsed->isNull())
        return *parsed;
    return base::Value(text);
}

bool route(Console& console, Line const& line)
{
    // With no arguments the command only lists the registered routes, so it needs neither the
    // touch nor the opening check.
    if (line.arguments.empty()) {
        for (auto const& name : ui::StoryboardRegistry::shared().routes())
            console.out() << name << '\n';
        return true;
    }
    // Opening a screen is the app's doing, as a tap would make it: refused while it can't be.
    if (auto why = console.touchRefusal(); !why.empty())
        return console.fail(why);
    if (auto why = openingRefusal(); !why.empty())
        return console.fail(why);
    base::Dictionary params;
    params.set(app::VelmoForwardSegue::routeKey, line.arguments[0]);
    // Each argument after the name is split at its first '='. A missing '=' or an empty key such
    // as =x fails the whole command before anything opens. For example, id=42 stores the number
    // 42, while title=a=b stores the text "a=b".
    for (std::size_t index = 1; index < line.arguments.size(); ++index) {
        auto const& argument = line.arguments[index];
        auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            return console.fail("route: \"" + argument + "\" is not key=value");
        params.set(argument.substr(0, equals), parameterValue(argument.substr(equals + 1)));
    }
    // The name is checked against the storyboards without making a page: a page made only to be
    // looked at would already ask its servers for what it shows. The one page opened is made once.
    auto const scene = sceneOfRoute(line.arguments[0]);
    if (scene.empty())
        return console.fail("route: \"" + line.arguments[0] + "\" names no screen");
    if (auto why = routeRefusal(scene, params); !why.empty())
        return console.fail("route: " + why);
    // Scenes that the storyboards present rather than push are marked with the segue's modal key
    // set to true.
    if (routePresents(scene))
        params.set(app::VelmoForwardSegue::modalKey, true);
    // A web page's address, as web takes it: a path is on the mobile site.
    for (auto const* key : { "url", "urlString" }) {
        if (!params.contains(key))
            continue;
        // Each web address is replaced by its absolute form, so a path is stored as a full
        // address. Text that pageUrl can't read, or that isn't http or https, fails the command.
        auto const url = pageUrl(params.get(key).toText());
        if (!url || !url->isHttp())
            return console.fail("route: " + std::string(key) + "=" + params.get(key).toText() + " is no web address (http or https, or a path on the mobile site)");
        params.set(key, url->absoluteString());
    }
    base::Value value(std::move(params));
    // The page check comes after every parameter check, so a malformed parameter is reported even
    // when no page could be opened.
    if (!pageToOpenFrom())
        return console.fail("route: no page to open it from");
    // The segue starts from the front controller, which may be a presented page or a shown child
    // rather than pageToOpenFrom's page.
    auto source = frontController();
    if (!source)
        return console.fail("route: nothing on the screen can open a page");
    if (!app::VelmoForwardSegue::ForwardTo(value, source))
        return console.fail("route: the app could not make the screen \"" + line.arguments[0] + "\"");
    // Opened is what now shows in front, pushed or presented; a page that went nowhere (a front
    // page in no navigation, a presenter already presenting) was not.
    if (frontController() == source)
        return console.fail("route: " + line.arguments[0] + " did not open: the screen still shows " + source->className());
    console.out() << "opened " << line.arguments[0] << '\n';
    return true;
}

// The phone's clock, set by the date and clock commands; Boot installs it.
std::shared_ptr<base::AdjustableClock> phoneClock()
{
    // Null when the installed clock is not an AdjustableClock; moveClock reports that as a
    // failure.
    return std::dynamic_pointer_cast<base::AdjustableClock>(base::Clock::current());
}

std::tm localTime(double date)
{
    // The fractional part is floored away before localtime_r fills the fields in the process's
    // local time zone.
    auto seconds = static_cast<std::time_t>(std::floor(date));
    std::tm local {};
    localtime_r(&seconds, &local);
    return local;
}

std::string formatDate(double date)
{
    auto local = localTime(date);
    char text[64];
    // Gives a four-digit year, month, day, 24-hour time and abbreviated weekday; 64 bytes holds
    // this with room to spare.
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S %a", &local);
    return text;
}

double nextMidnight(double date)
{
    auto local = localTime(date);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Moving to the next day's 00:00:00 relies on mktime to normalise an out-of-range day, so the
    // last day of a month rolls over to the first of the next.
    local.tm_mday += 1;
    // A value of -1 lets mktime work out daylight saving for the new day instead of reusing
    // today's flag.
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

// Midnight on the phone's clock is a significant time change and a day change, as the phone
// tells the app. One task at a time; the clock commands schedule it again.
base::RunLoop::Token s_midnight = 0;
void scheduleMidnight()
{
    // Cancelling the previous token first keeps a single midnight task, since both
    // addProgramCommands and every clock move call this.
    base::RunLoop::main().cancel(s_midnight);
    // The target is the next local midnight as read on the phone's adjusted clock. When it fires,
    // the task announces a day change and schedules the following midnight.
    s_midnight = base::RunLoop::main().postAt(nextMidnight(base::Clock::nowSeconds()), [] {
        ui::announceTimeChange(true);
        scheduleMidnight();
    });
}

// Moves the phone's clock by `seconds`; the app hears of it as from the phone's settings.
bool moveClock(Console& console, double seconds)
{
    auto clock = phoneClock();
    if (!clock)
        return console.fail("the phone's clock can't be set");
    // Both readings come from the clock itself, so the comparison is made in phone time.
    auto before = clock->now();
    // Timers keep the time they had left: run loops time them on real time.
    clock->setOffset(clock->offset() + seconds);
    auto after = clock->now();
    auto was = localTime(before);
    auto now = localTime(after);
    // Any change of calendar day counts, forwards or back. Moving +1h from 23:30 gives a new day,
    // while +23h from 00:30 lands on 23:30 of the same day.
    bool dayChanged = was.tm_year != now.tm_year || was.tm_yday != now.tm_yday;
    scheduleMidnight();
    // The app hears of every move, but only a day change is flagged as one.
    ui::announceTimeChange(dayChanged);
    console.out() << "the phone's clock reads " << formatDate(after) << (dayChanged ? " (a new day)" : "") << '\n';
    return true;
}

bool date(Console& console, Line const& line)
{
    if (line.arguments.empty()) {
        console.out() << formatDate(base::Clock::nowSeconds()) << '\n';
        return true;
    }
    if (line.arguments.size() > 2)
        return console.fail("usage: date [YYYY-MM-DD [HH:MM:SS]]");
    auto now = base::Clock::nowSeconds();
    // The wanted time starts from the current local time, so a date given without a time keeps the
    // present hour, minute and second.
    auto wanted = localTime(now);
    base::DateComponents when { .hour = wanted.tm_hour, .minute = wanted.tm_min, .second = wanted.tm_sec };
    if (!readDay(line.arguments[0], when))
        return console.fail("date: no such day as \"" + line.arguments[0] + "\" (say YYYY-MM-DD)");
    if (line.arguments.size() == 2 && !readTimeOfDay(line.arguments[1], when))
        return console.fail("date: no such time as \"" + line.arguments[1] + "\" (say HH:MM:SS)");
    // struct tm counts years from 1900 and months from 0, so readDay's calendar values are
    // shifted.
    wanted.tm_year = when.year - 1900;
    wanted.tm_mon = when.month - 1;
    wanted.tm_mday = when.day;
    wanted.tm_hour = when.hour;
    wanted.tm_min = when.minute;
    wanted.tm_sec = when.second;
    wanted.tm_isdst = -1;
    // The current fraction of a second is carried over, so the offset moves by whole seconds.
    // Setting a date then goes through the same offset path as clock.
    auto target = static_cast<double>(std::mktime(&wanted)) + (now - std::floor(now));
    return moveClock(console, target - now);
}

bool clock(Console& console, Line const& line)
{
    static std::map<char, double> const units { { 's', 1 }, { 'm', 60 }, { 'h', 3600 }, { 'd', 86400 } };
    auto text = line.rest;
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-'))
        return console.fail("usage: clock +N[s|m|h|d] (or -N...)");
    double unit = 1;
    // A final s, m, h or d picks the unit and is removed; with no suffix the number is in seconds.
    // For example, +1.5h gives 1.5 × 3600 = 5400 seconds, and -2d gives -172800.
    if (auto found = units.find(text.back()); found != units.end()) {
        unit = found->second;
        text.pop_back();
    }
    char* end = nullptr;
    double amount = std::strtod(text.c_str(), &end);
    // strtod must consume the whole remaining text, sign included, so "+" alone or "+h" fails.
    // Moves of more than 100 × 365 days are refused.
    if (end == text.c_str() || *end || !std::isfinite(amount) || std::fabs(amount * unit) > 100 * 365 * 86400.0)
        return console.fail("clock: say how far, e.g. +30m or +1d");
    return moveClock(console, amount * unit);
}

bool server(Console& console, Line const& line, Boot& boot)
{
    auto* standin = boot.standin();
    if (!standin)
        return console.fail("server: the servers are those MIRELLE_HOSTS names, not the embedded stand-in");
    if (line.arguments.size() < 2)
        return console.fail("usage: server ROLE down|up|slow SECONDS");
    auto const& role = line.arguments[0];
    auto const& state = line.arguments[1];
    // The default-built condition is what "up" sends for the role.
    standin::Standin::RoleCondition condition;
    if (state == "down" && line.arguments.size() == 2) {
        condition.down = true;
    } else if (state == "slow" && line.arguments.size() == 3) {
        char* end = nullptr;
        condition.delaySeconds = std::strtod(line.arguments[2].c_str(), &end);
        // The delay must parse completely and lie between 0 and 600. Because the range test is
        // negated, a NaN is refused as well.
        if (*end || !(condition.delaySeconds >= 0 && condition.delaySeconds <= 600))
            return console.fail("server: slow by how many seconds (up to 600)?");
    } else if (state != "up" || line.arguments.size() != 2) {
        return console.fail("usage: server ROLE down|up|slow SECONDS");
    }
    // For an unknown role, the failure lists every host's role, separated by spaces.
    if (!standin->setRoleCondition(role, condition)) {
        std::string roles;
        for (auto const& host : standin->hosts())
            roles += (roles.empty() ? "" : " ") + host.role;
        return console.fail("server: no role \"" + role + "\" (roles: " + roles + ")");
    }
    if (condition.down)
        console.out() << "the " << role << " server leaves its connections unanswered\n";
    else if (condition.delaySeconds > 0)
        console.out() << "the " << role << " server answers " << base::formatDouble(condition.delaySeconds) << " s late\n";
    else
        console.out() << "the " << role << " server answers\n";
    return true;
}

bool sounds(Console& console, Line const&)
{
    // heard persists across calls as the index of the first sound not yet printed. If the player's
    // list has shrunk below it, counting restarts from zero.
    static std::size_t heard = 0;
    auto const& played = ui::SoundPlayer::played();
    if (heard > played.size())
        heard = 0;
    if (heard == played.size())
        console.out() << "no sound since the last call\n";
    for (; heard < played.size(); ++heard)
        console.out() << "played " << played[heard] << '\n';
    return true;
}

// "http://127.0.0.1:18080/api/v2/deals": a request's address without its query, which may
// carry a token.
std::string addressOf(net::Url const& url)
{
    // The query and fragment are left out, and the port appears only when the URL has one.
    return url.scheme() + "://" + url.host() + (url.port() ? ":" + std::to_string(*url.port()) : std::string()) + url.path();
}

// What keeps the phone busy: "GET http://127.0.0.1:18080/api/v2/deals for 10 s, something
// moving on the screen".
std::string describeActivity(Boot& boot)
{
    // At most three requests are spelled out, each duration rounded to a tenth of a second (2.36
    // prints as 2.4); the rest are only counted.
    constexpr std::size_t shown = 3;
    auto const flights = boot.counting().flights();
    std::string text;
    for (std::size_t index = 0; index < flights.size() && index < shown; ++index) {
        auto const& flight = flights[index];
        text += (text.empty() ? "" : ", ") + flight.method + " " + (flight.url ? addressOf(*flight.url) : std::string("?")) + " for "
            + base::formatDouble(std::round(flight.seconds * 10) / 10) + " s";
    }
    if (flights.size() > shown)
        text += " and " + std::to_string(flights.size() - shown) + " more requests";
    if (ui::isInMotion())
        text += (text.empty() ? "" : ", ") + std::string("something moving on the screen");
    if (auto const work = base::unfinishedGlobalCount())
        text += (text.empty() ? "" : ", ") + std::to_string(work) + " background " + (work == 1 ? "task" : "tasks") + " (pictures decoded, files written)";
    return text;
}

// The whole number the `count` digits at `at` of `text` write (no sign, no space).
std::optional<int> digitsAt(std::string const& text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t index = at; index < at + count; ++index) {
        // Returns nullopt as soon as a position lies past the end of the text or holds a
        // non-digit, so callers never get a partial number.
        if (index >= text.size() || text[index] < '0' || text[index] > '9')
            return std::nullopt;
        value = value * 10 + (text[index] - '0');
    }
    return value;
}

} // namespace

bool readDay(std::string const& text, base::DateComponents& time)
{
    auto year = digitsAt(text, 0, 4);
    auto month = digitsAt(text, 5, 2);
    auto day = digitsAt(text, 8, 2);
    // All three fields are read before the length and dash checks, which is safe because digitsAt
    // bounds-checks each position. Years outside 1971 to 2100 are refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !year || !month || !day || *year < 1971 || *year > 2100)
        return false;
    std::chrono::year_month_day const calendar { std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
        std::chrono::day(static_cast<unsigned>(*day)) };
    // year_month_day::ok rejects a day the month lacks, such as the 30th of February, or the 29th
    // in a year that is not a leap year.
    if (!calendar.ok())
        return false;
    time.year = *year;
    time.month = *month;
    time.day = *day;
    return true;
}

bool readTimeOfDay(std::string const& text, base::DateComponents& time)
{
    auto hour = digitsAt(text, 0, 2);
    auto minute = digitsAt(text, 3, 2);
    auto second = digitsAt(text, 6, 2);
    // Hours run from 00 to 23 and minutes and seconds from 00 to 59, so a second of 60 is refused.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return false;
    time.hour = *hour;
    time.minute = *minute;
    time.second = *second;
    return true;
}

std::string describeDevice()
{
    auto device = base::DeviceProfile::current();
    return "device " + deviceName() + " (" + device->model + ", " + base::formatDouble(device->screenWidth) + "x"
        + base::formatDouble(device->screenHeight) + " points, system " + device->systemVersion + ")";
}

void addProgramCommands(Console& console, Boot& boot)
{
    // Starts the midnight task when the commands are added; each later clock move replaces it.
    scheduleMidnight();
    // After each command: the phone rests when no request is out and nothing is in motion.
    console.setActivity({
        .busy = [&boot] { return boot.counting().awaited() > 0 || ui::isInMotion() || base::unfinishedGlobalCount() > 0; },
        .describe = [&boot] { return describeActivity(boot); },
        .stopWaiting = [&boot] { boot.counting().stopAwaiting(); },
    });

    console.addCommand({ "route", "route [STRING [key=value ...]]",
        "open a screen by its route (Storyboard@Scene) with the parameters its page reads (a web page's url=/m/h5/...: a path is on the mobile site); "
        "a tab of the home screen, or a page the app hands a record, is refused naming the road that opens it; alone, list the routes",
        route });
    console.addCommand({ "date", "date [YYYY-MM-DD [HH:MM:SS]]", "show or set the phone's date and time", date });
    console.addCommand({ "clock", "clock +N[s|m|h|d]", "move the phone's clock on (or back with -N)", clock });
    console.addCommand({ "background", "background", "the app goes to the background (the home button)",
        [](Console& c, Line const&) {
            auto& application = ui::Application::shared();
            // The app in front is read before enterBackground, so the message can name it.
            auto const other = application.otherAppInFront().name;
            application.enterBackground();
            c.out() << (other.empty() ? "the app is in the background\n" : other + " leaves the front: the phone shows its home screen\n");
            return true;
        } });
    console.addCommand({ "foreground", "foreground", "the app comes back to the front (from the home screen, or from another app that has not answered)",
        [](Console& c, Line const&) {
            auto& application = ui::Application::shared();
            // Read before enterForeground. An app holding an errand was handed something and stays
            // unanswered behind the app.
            auto const other = application.otherAppInFront();
            application.enterForeground();
            c.out() << "the app is in front";
            if (!other.name.empty())
                c.out() << " (" << other.name << (other.errand.empty() ? " goes behind it" : " keeps what it was handed, unanswered") << ")";
            c.out() << '\n';
            return true;
        } });
    console.addCommand({ "server", "server ROLE down|up|slow SECONDS", "a stand-in role stops answering, answers again or answers late",
        [&boot](Console& c, Line const& line) { return server(c, line, boot); } });
    console.addCommand({ "network", "network on|off", "take the phone off the network (requests fail as with no connection), or back on",
        [&boot](Console& c, Line const& line) {
            if (line.rest != "on" && line.rest != "off")
                return c.fail("network: say on or off");
            bool const offline = line.rest == "off";
            // Going offline is set both on the counting transport and on Reachability; going back
            // on reports WiFi reachability.
            boot.counting().setOffline(offline);
            net::Reachability::setStatus(offline ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
            c.out() << (offline ? "the phone is off the network\n" : "the phone is on the network\n");
            return true;
        } });
    console.addCommand({ "sounds", "sounds", "the sounds the app played since the last call", sounds });
    console.addCommand({ "device", "device", "the phone the app runs on (--device chooses it) and its device id (the home's)",
        [](Console& c, Line const&) {
            c.out() << describeDevice() << '\n'
                    << "device id " << base::DeviceIds::openUdid() << " (kept in " << base::DeviceIds::folder() << ")\n";
            return true;
        } });
}

} // namespace mirelle
