#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class View;

// Why a person can't see a view, in the order they are checked: not in a shown window; hidden
// (itself or a view around it); alpha 0 (likewise); zero width or height; entirely outside its
// window; entirely outside a view around it that clips to its bounds; entirely covered by opaque
// views in front of it (a view with an opaque background colour, a navigation bar or a toolbar,
// later in drawing order and not inside it, in its window or a window in front, and the opaque
// parts of a view's own picture, its layer's contents, where its content mode places it; the
// keyboard's keys while they are up, in front of the windows up to their level; the status bar
// while it shows; a system alert up, in front of everything, over its frame on the screen).
enum class Unseen { No,
    NotInWindow,
    Hidden,
    Transparent,
    ZeroSize,
    OutsideWindow,
    Clipped,
    Covered };

// What the system draws in front of the app's windows, which covers what lies behind it.
enum class ScreenPart { None,
    StatusBar,
    Keyboard };

// What a person sees of a view, and where a finger would touch it.
struct Visibility {
    Unseen unseen = Unseen::NotInWindow;
    // The view behind the reason: the hidden or transparent view (the view or one around it), the
    // clipping view, the front-most view that covers it (over its centre, else anywhere; a system
    // alert up is one: AlertView; null when that is a part of the screen: see `part`). A cover or
    // a clipping view is named as the tree lists it: a button, for the picture view it draws its
    // background with.
    std::shared_ptr<View> by;
    // What covers it, wholly (Covered) or partly (seen), when that is the status bar or the
    // keyboard rather than a view.
    ScreenPart part = ScreenPart::None;
    // In the view's window's coordinates: the part of the view inside its window and every
    // clipping view around it (covers not taken off); empty when unseen for any reason but Covered.
    Rect visibleRect;
    // Where a person would touch it (window coordinates): the centre of the visible part, or when
    // a view in front covers that centre, the centre of the largest part left uncovered.
    Point touchPoint;
    // While seen: the front-most opaque view that covers a part of it, if any (over its centre
    // first); null when that is a part of the screen (`part`) or nothing.
    std::shared_ptr<View> partlyCoveredBy;
    // While seen: the nearest clipping view around it (a list) whose edge cuts off a part of it;
    // null when none does.
    std::shared_ptr<View> partlyClippedBy;
    // While seen: the largest part of it left uncovered (window coordinates), and the share of
    // its whole area a person sees (0 to 1: what the window's edge, clipping views and opaque
    // views in front leave of it). A 1-point strip of a button is seen, but hardly a target.
    Rect largestUncovered;
    double shownFraction = 0;

    bool seen() const { return unseen == Unseen::No; }
    // In the window, not hidden and not transparent: there for a finger to find, seen or covered.
    bool present() const { return unseen != Unseen::NotInWindow && unseen != Unseen::Hidden && unseen != Unseen::Transparent; }
    // "" when seen, else e.g. "covered by NavigationBar", "covered by the keyboard",
    // "outside the clipping TableCell #4",
    // "inside hidden View #3", "alpha 0", "zero size", "outside the window".
    std::string reason() const;
};

Visibility visibilityOf(View const& view);

// Every view of the shown windows in drawing order (windows back to front, each tree depth-first)
// with what a person sees of it: one survey of the screen, for checks that look at every view.
struct SurveyedView {
    std::shared_ptr<View> view;
    Visibility visibility;
};
std::vector<SurveyedView> surveyScreen();
// A short name of a view for messages: its class, tag and text; a view without a text (a
// picture-only button, a bar drawing a picture as its background) by its picture's file; a
// system alert as the screen gives it (alertText).
std::string nameOfView(View const& view);

// Lengths in points as messages print them: rounded to a tenth ("16.7", "8", "-0.5").
std::string pointsText(double value);
// "(16.7,8)"
std::string pointText(Point point);
// "0,64 320x504": the origin and the size.
std::string rectText(Rect const& rect);
// Where a view lies in its window: its bounds in the window's coordinates (its frame when it is in
// no window).
Rect frameInWindow(View const& view);

enum class ScreenTextMode {
    // What a person sees: views they can't see are left out.
    Seen,
    // Every view of the shown windows in drawing order (back to front), a line each: its class
    // and tag, what it shows, how a control looks where the screen set it (its background and a
    // button's title colour: "bg #FEDA59 title #444444"), its frame in window coordinates (a
    // window's: on the screen), and why a person can't see it or how much of it shows (the
    // console's `tree`). What lies inside a hidden or transparent view is counted on its line,
    // not listed. A system alert up gives its frame on the screen, and a line for each button
    // with its frame; the views behind it, and an alert behind another, are covered or partly
    // seen as behind any view in front. A partly seen view names the clipping view that cuts a
    // part of it off ("outside the clipping TableView") and the front-most view covering a part.
    Tree
};

// What the phone shows, as a person would read it: the visible windows back to front, each a line
// per view that shows something (texts, buttons with their tags, fields, pictures by resource
// name, switches, web pages) in reading order, indented under the views that show something
// around them. What a view that shows nothing holds (a row, a cell, a tile, a container) is read
// together, by where it shows; at each depth lines run top to bottom (views whose vertical extents
// overlap by a point or more share one), a line left to right, and what lies beside a taller view
// (the texts beside a row's picture) line by line after it; a view lying on another (a shop's
// mark on a picture, a page over the picture behind it) is read right after that one. Then
// "keyboard" where the keyboard's keys lie among the windows while they are up; then the
// alerts, action sheets and the edit menu that are up (an alert behind another with the buttons
// the front one leaves in sight and "(partly behind alert ...)", or no line when it is wholly
// behind). A secure-entry field shows a dot per character.
// A button with neither title nor picture shows its background's picture. Views a person can't
// see (see Unseen) are left out:
//   window
//     navigation "我的红包" back "首页"
//     "今日还剩 3 次机会"
//     button "摇一摇" #12
//     picture shake_hand 120x120
//     field #3 "" placeholder "请输入手机号"
//   alert "提示" "网络不可用" buttons "确定" "取消" #2 (the tag the app gave it)
//   menu "拷贝"
// In Tree mode, lines read e.g.
//   Window at 0,0 320x568 (key)
//     View #2 at 0,64 320x504
//       Button #7 "使用规则" title #E63955 at 230,118 60x20 (unseen: covered by View #2)
//       Button [share_wechat@2x.png 60x60] at 10,400 60x60 (partly seen: 2% of it shows, the largest part left uncovered 60x1;
//         outside the clipping TableView; covered by View #9)
//   keyboard at 0,352 320x216
//   alert "提示" "网络不可用" buttons "确定" at 25,239.5 270x89
//     button "确定" at 25,284.5 270x44
// Used by the program's console and by tests.
struct ScreenTextOptions {
    ScreenTextMode mode = ScreenTextMode::Seen;
    // A label set from markup shows it beside its text: "价格" markup "<b>价格</b>".
    bool markup = false;
};
// An alert as the screen text gives it: its title, message and buttons (without its tag).
std::string alertText(AlertView const& alert);
std::string describeScreen(ScreenTextOptions const& options = {});
std::string describeScreen(ScreenTextMode mode);
std::string describeView(View& root, ScreenTextMode mode = ScreenTextMode::Seen);

// The first view that is shown (not hidden, not transparent, in a visible window; the front-most
// window first, then in tree order) and matches; null when none does. Views a person can see come
// before those they can't (covered, clipped, outside the window).
std::shared_ptr<View> findShownView(std::function<bool(View&)> const& match);
std::shared_ptr<View> findShownViewWithTag(int tag);
// A view whose text (a button's title, a label's text, a field's text or placeholder) is `text`;
// when none is, one whose text contains it. Buttons come before other views.
std::shared_ptr<View> findShownViewWithText(std::string const& text);
// Whether `text` is one of the names a person could call the view by: its text (a button's
// title, a label's text, a field's text or placeholder) or its picture's file name.
bool isNamed(View& view, std::string const& text);

} // namespace ui
