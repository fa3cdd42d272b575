#pragma once

#include "platform/base/Calendar.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScreenText.h"

#include <memory>
#include <optional>
#include <string>

namespace standin {
class Standin;
}

namespace base {
class Bundle;
}

namespace net {
class Url;
}

namespace ui {
class PanGesture;
class View;
class ViewController;
}

namespace app {
class VelmoMenuCell;
class VelmoMenuOverlayView;
}

namespace mirelle {

class AppLog;
class Boot;
class Console;

// screen, tree, shake, tap, press, pasteboard, back, wait, until, gone, log, help (BasicCommands.cpp).
void addBasicCommands(Console& console, AppLog& log);

// route, date, clock, background, foreground, server, sounds, device, and the settle step
// after every command (commands/ProgramCommands.cpp).
void addProgramCommands(Console& console, Boot& boot);
// The page a command opens a screen from (web, buy, order, deals, route), as the app's router
// finds it: the top page of the navigation the phone shows. Null where a page opened there would
// not show: what the phone shows is in no navigation (a new install's intro wheel or help
// pictures), or a page is presented over it.
std::shared_ptr<ui::ViewController> pageToOpenFrom();
// The whole number `text` writes, all of it ("12", "-3"; not "12a", "" or " 12").
std::optional<int> wholeNumber(std::string const& text);

// Why the phone would hand `text` to no app as a URL (open, --url-launch; "" when it would): it
// hands over whole URLs only, with their scheme, written in the characters a URL may hold (any
// other, Chinese or a space, escaped as %XX), and a web address (http, https) with its host.
std::string notAUrl(std::string const& text);
// Why the phone would not open the app of `bundle` with `url` ("" when it would): notAUrl, then
// the phone hands a URL only to the app that registers its scheme (the app's URL types, in any
// case), an http or https one to its browser.
std::string urlNotForTheApp(std::string const& url, base::Bundle const& bundle);

// "" while no alert is up; else the front-most one as the screen shows it
// ("alert \"\" \"总字数不能超过90字\" buttons \"确定\""), for a command a person can't do behind it.
std::string alertInTheWay();

// The shown view `name` names: a tag (a number other than 0), else the whole file name of a
// picture it shows (a picture button, as the screen lists it: "h5_favorite@2x.png"), else its
// whole text, else a part of its text (never a part of a picture's file name). Of several views
// that carry the name, the one a finger reaches, then one a person sees, a button, the one a
// person sees most of; `note`, when given, says which of several showing one picture was taken
// (" (one of 2 views pictured so: the one at 0,20 44x44, seen whole)").
std::shared_ptr<ui::View> findTarget(std::string const& name, std::string* note = nullptr);
// The shown field or text view `name` names: a tag, else a field's placeholder or text.
std::shared_ptr<ui::View> findInput(std::string const& name);

// A view as the console names it: class, tag, and text or picture file; a view with none of
// those by its frame as well ("View at 0,0 320x568").
std::string describeTarget(ui::View& view);

// A finger put on `view` where a person sees it (the middle of what shows; a view a person can't
// see, at its middle): the point on the screen and what a touch there goes to, as the screen
// routes it: the front-most window that takes it, or the keyboard's keys in front of the app.
struct Finger {
    ui::Visibility sight;
    ui::Point onScreen;
    ui::Input::ScreenHit target;
    // Whether the touch lands on the view: on it or inside it. A touch the view passes on to a
    // view around it (a label's to its cell, a field's that takes no touch to its row) does not.
    bool reaches(ui::View const& view) const;
};
Finger fingerOn(ui::View& view);
// The same for a view whose sight is known (one survey of the screen for many views).
Finger fingerOn(ui::View& view, ui::Visibility const& sight);
// The screen point of `point` in `window`'s coordinates.
ui::Point onScreen(ui::Window const& window, ui::Point point);
// "lies under the keyboard: a finger there presses its keys", for a view the keyboard keeps the
// finger from.
std::string underTheKeyboard();
// Whether a touch that went to `hit` lands on `view`: on it or inside it (not on a view around
// it, which took the touch in its place).
bool touchLandsOn(ui::View const* hit, ui::View const& view);

// What keeps a finger from the app's screen (Reach.cpp).
// "" while no alert is up; else the front one as the screen shows it: a system alert (as
// alertInTheWay), else the app's own full-screen one (EFAlertView: "alert \"提示\" \"...\" buttons
// \"确认\"").
std::string alertOverTheApp();
// "an alert is up (ALERT): a finger can't reach WHAT behind it".
std::string alertKeepsFrom(std::string const& alert, std::string const& what);
// Why a command that opens a screen from what the app shows (deals, web, route, ...) can't, as a
// person's tap couldn't: an alert up over the app, of either kind; else what keeps a finger from
// the page it would open from (outOfReach of the page's largest scroller, else of its view: a tip,
// a guide, a popup's dimmed ground, a sheet); "" when a finger reaches it, or when no page could
// open it (the command says so).
std::string openingRefusal();
// The same for `command`, and where no page could open it (pageToOpenFrom: a new install's help
// pictures, a page presented over the navigation), "COMMAND: no page to open it from".
std::string openingRefusal(std::string const& command);
// Why a finger put on `view` where a person sees it (fingerOn) doesn't reach it, "" when it does:
// a system alert up, or the app's own alert in front of it ("an alert is up (...): a finger can't
// reach WHAT behind it"); a view in front that covers it or takes the touch there (a tip that takes
// every touch, a guide's mask: "NAME is under View #7 (showing \"...\"), which takes the touch
// there: a finger can't reach it"); the keyboard's keys; a view a person can't see at all.
std::string outOfReach(ui::View& view, std::string const& name, std::string const& what);
// Why a finger can't reach `view`, named `name`, which a person can't see (`sight`): covered by
// the app's own alert ("an alert is up (...): a finger can't reach WHAT behind it"), by a view
// ("NAME is covered by View #78: ..."), by the keyboard's keys; else "a person can't see NAME
// (outside the clipping TableView ...): a finger can't reach it", and for a view outside what a
// list around it shows, "; scroll the list (TableView ...) to bring it into sight first".
std::string unseenRefusal(ui::View& view, std::string const& name, ui::Visibility const& sight, std::string const& what);
// A deal list's row whose swipe menu is open, and the overlay its list lays over the page (which
// takes every touch but those inside the row).
struct OpenMenu {
    std::shared_ptr<app::VelmoMenuCell> row;
    std::shared_ptr<app::VelmoMenuOverlayView> overlay;
};
// The open row `hit` lies in (nulls: none).
OpenMenu openMenuAt(ui::View& hit);
// The overlay a list with a row's menu open lays over the page `view` lies in (null: none).
std::shared_ptr<app::VelmoMenuOverlayView> menuOverlayOver(ui::View& view);

// The open row a touch goes down in: made before the touch from the view it goes to (none when
// that lies in no open row), asked after it whether the row's menu closed.
class OpenRowWatch {
public:
    explicit OpenRowWatch(ui::View* hit);
    // For a touch that went to none of the menu's buttons and left it closed: "which closed the
    // open row's swipe menu and took the touch no further"; for a drag the row's own scroller took
    // (`pan`), let go short of the menu's width: "which closes the open row's swipe menu"; else "".
    std::string closed(ui::PanGesture const* pan = nullptr) const;

private:
    std::weak_ptr<app::VelmoMenuCell> m_row;
    bool m_onMenuButton = false;
};

// What a line that says a touch went down on `view` through `finger` goes on to say: that a
// person can't see the view; where the touch went when not to the view (": the touch went to X,
// which took it", ", but the touch went to X, which does nothing with it"); or that nothing took
// it (", which does nothing with it"). Made before the touch, which may move or retitle what it
// lands on, so the views are named as the person saw them; said with the touch's outcome.
class TouchReport {
public:
    TouchReport(ui::View& view, Finger const& finger);
    // `pan`: the pan recogniser that took the touch as a drag (null: none).
    std::string said(ui::Input::Outcome const& outcome, ui::PanGesture const* pan = nullptr) const;
    // For a touch a recogniser around the view took (a drag the navigation took): that a person
    // can't see the view, and where the touch went when not to the view (": the touch went to X",
    // and what X did with it where it keeps touches), without saying who took it.
    std::string wentTo() const;
    // Whether the touch went to another view than the one named (a view around it, one in front).
    bool wentElsewhere() const { return !m_lands && !m_elsewhere.empty(); }

private:
    std::string m_unseen;
    std::string m_elsewhere;
    std::string m_kept;
    bool m_lands = false;
    OpenRowWatch m_openRow;
};

// What a view that keeps a touch from whatever lies under it does with the touch, as a line goes
// on to say it: for the overlay over a list while a row's swipe menu is open, "which closes the
// open row's swipe menu and takes the touch no further" (`done`: "which closed ... took ..."); ""
// for any other view.
std::string keptTouch(ui::View const& view, bool done);

// "device phone568-8 (iPhone, 320x568 points, system 8.0)".
std::string describeDevice();

// A day and a time of day as the console takes them, "2026-03-01" and "09:30:00", checked against
// the calendar (no 2026-02-31, no 24:00:00); years 1971 to 2100. Each sets its own fields only.
bool readDay(std::string const& text, base::DateComponents& time);
bool readTimeOfDay(std::string const& text, base::DateComponents& time);

// The commands of features, one function per file of commands/, called in the order of the
// table in Commands.cpp.
void addFeatureCommands(Console& console);

// swipe, type, clear, drag, tapat, hit (commands/InputCommands.cpp).
void addInputCommands(Console& console);

// deals, scroll, refresh (commands/DealListCommands.cpp).
void addDealListCommands(Console& console);

// authorize, approve, refuse (commands/ShareCommands.cpp).
void addShareCommands(Console& console);

// web (commands/WebCommands.cpp).
void addWebCommands(Console& console);
// The address a command takes for a web page: a path ("/m/h5/toast.html") on the mobile site's
// host, any other text as it stands (null when it is no URL).
std::shared_ptr<net::Url> pageUrl(std::string const& text);

// pick (commands/PickerCommands.cpp).
void addPickerCommands(Console& console);
// pagepush, remind, notifications, notice (commands/DeviceCommands.cpp).
void addDeviceCommands(Console& console);
// startup, crashhandler, crash (commands/StartupCommands.cpp); a report a crash left is offered
// as they are added.
void addStartupCommands(Console& console);
// buy (commands/OrderCommands.cpp).
void addOrderCommands(Console& console);
// installed, answer (commands/ShareAppCommands.cpp).
void addShareAppCommands(Console& console);
// open, push, and after each command what the app handed to another app (commands/OutsideCommands.cpp).
void addOutsideCommands(Console& console);
// "" while the app is in front; else what the phone shows instead: its home screen, or the app
// the app handed something to, and what brings the app back (commands/OutsideCommands.cpp).
std::string awayFromTheApp();

// order, pay, cancel, fail, wechat (commands/PayCommands.cpp).
void addPayCommands(Console& console);
// The text between `name="` and the next quote of an Alipay order text ("" when it has no such
// field; commands/PayCommands.cpp).
std::string alipayOrderField(std::string const& orderText, std::string const& name);
// What WeChat's pay servers know of a prepay id, and WeChat shows when handed a payment (its
// request names the prepay id only): the order it was made for, what is bought, the sum in yuan.
struct PrepayOrder {
    std::string orderId;
    std::string subject;
    std::string yuan;
};
// Looked up on the stand-in servers the program runs, which made the prepay id (none when they
// made no such id, or when MIRELLE_HOSTS names every role; commands/PayCommands.cpp).
std::optional<PrepayOrder> prepayOrder(std::string const& prepayId);
// Those servers (null: none); the program sets them once they run.
void setPaymentServers(standin::Standin* servers);
// bar (commands/BrandCommands.cpp).
void addBrandCommands(Console& console);

// switch (commands/SwitchCommands.cpp): the configuration switches of the stand-in servers this
// program runs (null when MIRELLE_HOSTS names every role: the command then says so).
void addSwitchCommands(Console& console, standin::Standin* servers);

} // namespace mirelle
