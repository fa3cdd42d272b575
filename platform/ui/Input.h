#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

#include <memory>

namespace ui {

class PanGesture;
class Responder;
class View;
class Window;

// A person's hands on the phone, for the program's console and for tests: taps and drags through
// hit testing, and shakes to the first responder. The touched view gets the touches, which travel
// up the responder chain until someone handles them. When the finger lifts, the enabled single-tap
// recognisers from the touched view up to the window are offered the tap (a control under the
// finger keeps it from recognisers above the control); when one takes it, the view's touch is
// cancelled instead of ended (unless the recogniser leaves touches to the view). While a system
// alert is up (Application::systemAlertInFront) it takes every touch, wherever the finger lands,
// and a shake reaches no screen; a person answers the alert through its buttons
// (AlertView::tapButton).
class Input {
public:
    // What a touch came to: the view hit (null when none), and whether anything took it: a
    // gesture recogniser, or a responder from the hit view up (an enabled control, a table's
    // cell, ...) rather than the touch passing the whole responder chain unhandled.
    struct Outcome {
        std::shared_ptr<View> hit;
        bool taken = false;
    };
    // Taps `point` of the window; answers the view that was hit (null when none; the alert,
    // which does nothing with the touch, while one is up).
    static std::shared_ptr<View> tapAt(std::shared_ptr<Window> const& window, Point point);
    static Outcome tapAtPoint(std::shared_ptr<Window> const& window, Point point);
    // Taps the centre of `view`; true when the tap landed on it or inside it.
    static bool tap(std::shared_ptr<View> const& view);
    // Holds a finger on `point` and lifts it: the first long-press recogniser from the touched
    // view up that begins takes the press (Began, then Ended) and the view's touch is cancelled;
    // with none, the view's touch simply ends. Answers the view that was hit (null when none).
    // Any touch puts away the edit menu (MenuController) first.
    static std::shared_ptr<View> longPressAt(std::shared_ptr<Window> const& window, Point point);
    static Outcome longPressAtPoint(std::shared_ptr<Window> const& window, Point point);

    // Where a finger at `point` of the screen lands: the front-most shown window whose hit testing
    // takes the point, the view it answers and the point in that window's coordinates (nulls when
    // no window takes it); or the keyboard's keys, in front of the windows up to its level, when
    // they are up there (`keyboard`, with nulls); or, while a system alert is up, the alert (its
    // window is none of the app's, so `window` is null). Nothing is touched: this is a look, whose
    // hit testing carries no event, and a view that acts on a touch's hit test (an overlay that
    // closes a menu) tells it from a touch by that.
    struct ScreenHit {
        std::shared_ptr<Window> window;
        std::shared_ptr<View> view;
        Point inWindow;
        bool keyboard = false;
    };
    static ScreenHit hitOnScreen(Point point);

    // The view a finger put down at `point` of the window goes to: the window's hit testing for a
    // touch, with the touch's event (null while a system alert is up, or when no view takes it).
    // Every touch that goes down is hit-tested once, here.
    static std::shared_ptr<View> touchDown(std::shared_ptr<Window> const& window, Point point);

    // A finger put down, moved, lifted or lost; the view hit when it went down gets each step.
    // A finger put down while a system alert is up touches nothing here (null).
    static std::shared_ptr<Touch> beginTouch(std::shared_ptr<Window> const& window, Point point);
    // The same on the view `hit` that touchDown answered for `point` (null: none).
    static std::shared_ptr<Touch> beginTouchOn(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point point);
    static void moveTouch(std::shared_ptr<Touch> const& touch, Point point);
    static void endTouch(std::shared_ptr<Touch> const& touch);
    static void cancelTouch(std::shared_ptr<Touch> const& touch);

    // A finger's drag: put down at `from` of the window on `hit` (what touchDown answered there),
    // moved in a straight line to `to` at `pace` points a second, its place reported touchRate
    // times a second, and lifted at `to`. As on the phone, no pan recogniser sees the drag until
    // the finger has moved more than panSlop points; then the enabled pan recognisers from the
    // touched view outwards are asked in turn, with the movement so far, the finger's velocity and
    // where it is (each asks its delegate and its view), and the first that begins follows the
    // finger to its end (Changed at each report, Ended where it lifts) and keeps the touch from
    // the views. With none, the touched view gets the touch: down, each move, up.
    struct DragOutcome {
        std::shared_ptr<View> hit;
        // Whether anything took the drag: the pan, or a responder from the touched view up.
        bool taken = false;
        // The pan recogniser that followed the finger (null: none).
        std::shared_ptr<PanGesture> pan;
    };
    // A person's unhurried drag, in points a second; a flick is several times faster.
    static constexpr double fingerPace = 300;
    static constexpr double panSlop = 10;
    static constexpr double touchRate = 60;
    static DragOutcome drag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace = fingerPace);
    // The pans' part of a drag: the pan recogniser that began and followed the finger; null when
    // none took it, and then the views got no touch either (a flick across the screen).
    static std::shared_ptr<PanGesture> panDrag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace);
    // The pan recogniser that would take such a drag, asked as drag asks them but running no
    // action: a look, which changes nothing (null: none would).
    static std::shared_ptr<PanGesture> panForDrag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace = fingerPace);

    // Motion events start at the key window's first responder (else the key window); none
    // reaches a screen while a system alert is up.
    static void shake();
    static void motion(TouchPhase phase);
    static std::shared_ptr<Responder> firstResponder();
};

} // namespace ui
