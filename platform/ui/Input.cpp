/*
 * Drives simulated touches and shakes through the app's views. Each touch entry point refuses to
 * act while a system alert is in front, hit-tests once through touchDown(), then delivers began,
 * moved, ended or cancelled to the hit view. Taps and long presses walk from the hit view up its
 * superviews, offering the gesture to recognisers, and cancel the view's touch when one takes it.
 * DragPath models a drag as evenly spaced reports, touchRate of them a second. firstPanThatBegins
 * finds the pan that starts once the finger passes panSlop, and panDrag steps it through Changed
 * to Ended; drag falls back to plain touch moves when no pan begins.
 */
#include "platform/ui/Input.h"

#include "platform/base/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Each phase builds a fresh event carrying the current clock time and just this one touch.
Event touchEvent(std::shared_ptr<Touch> const& touch)
{
    return { EventType::Touches, EventSubtype::None, base::Clock::nowSeconds(), { touch } };
}

// Offers a tap to the recognisers on the way up; answers the one that recognised it.
std::shared_ptr<TapGesture> recogniseTap(Window& window, std::shared_ptr<View> const& hit, Point point)
{
    // This is the first enabled control met on the walk up. Once it is set, recognisers on any
    // later view are skipped. Recognisers on the control's own view are still asked, because they
    // are checked before it is set.
    View* control = nullptr;
    for (auto view = hit; view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        for (auto const& recognizer : recognizers) {
            auto tap = std::dynamic_pointer_cast<TapGesture>(recognizer);
            // Only single-tap recognisers compete; one needing two taps never fires from this tap.
            if (!tap || !tap->isEnabled() || tap->numberOfTapsRequired() != 1)
                continue;
            if (control && control != view.get())
                continue;
            // The point is given in the recogniser's own view coordinates, and the first
            // recogniser that fires wins.
            if (tap->fire(GestureState::Ended, view->convertPointFromView(point, &window)))
                return tap;
        }
        auto asControl = dynamic_cast<Control*>(view.get());
        if (!control && asControl && asControl->isEnabled())
            control = asControl;
    }
    return nullptr;
}

// Where a finger dragged from `from` to `to` at `pace` points a second is at each of its reports
// (report 0 where it went down, the last where it lifts) and how fast it goes.
struct DragPath {
    Point from;
    Point to;
    double pace;

    double length() const { return std::hypot(to.x - from.x, to.y - from.y); }
    // At least one; a path no finger could make (endless, or longer than a minute's drag) is
    // reported as a minute's.
    int reports() const
    {
        // Example: 100 points at 300 a second and 60 reports a second gives ceil(100 / 300 * 60) =
        // 20 reports, one every 5 points.
        double const count = std::ceil(length() / pace * Input::touchRate);
        // Written as a negated test so that NaN (zero length at zero pace) also falls to one
        // report, as do a zero length and a negative pace.
        if (!(count >= 1))
            return 1;
        // The cap is 60 * 60 = 3600 reports; the infinite count from a zero pace on a real length
        // lands here.
        return static_cast<int>(std::min(count, 60 * Input::touchRate));
    }
    Point at(int report) const
    {
        // part runs from 0 at from to 1 at to; with 20 reports, report 5 is a quarter of the way.
        double const part = static_cast<double>(report) / reports();
        return { from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part };
    }
    Point velocity() const
    {
        double const whole = length();
        // This is the unit direction scaled by pace. A zero-length path has no direction, so its
        // velocity is zero rather than a division by zero.
        return whole > 0 ? Point { (to.x - from.x) / whole * pace, (to.y - from.y) / whole * pace } : Point {};
    }
    // The first report that finds the finger more than the slop from where it went down; none
    // when it never gets that far.
    std::optional<int> pastSlop() const
    {
        // Example: a 100-point drag in 20 reports moves 5 points each, so report 3 (15 points) is
        // the first past a 10-point slop. A 10-point drag ends exactly at the slop, never passes
        // it, and has no pan.
        for (int report = 1; report <= reports(); ++report) {
            auto const moved = at(report) - from;
            if (std::hypot(moved.x, moved.y) > Input::panSlop)
                return report;
        }
        return std::nullopt;
    }
};

// A vector in `window`'s coordinates as `view` measures it.
Point vectorInView(View& view, Window& window, Point vector)
{
    // Subtracting the converted origin removes the offset between the two coordinate spaces,
    // leaving only the vector's direction and length.
    return view.convertPointFromView(vector, &window) - view.convertPointFromView({ 0, 0 }, &window);
}

// The first pan recogniser from `hit` outwards that `begins` says begins for the drag, asked once
// the finger has moved past the slop (with the movement so far, the finger's velocity and its
// place, each in the recogniser's view), and the report it began at; none when the finger never
// gets that far or no pan begins.
struct PanThatBegan {
    std::shared_ptr<PanGesture> pan;
    int report = 0;
};
template<typename Begins>
PanThatBegan firstPanThatBegins(Window& window, std::shared_ptr<View> const& hit, DragPath const& path, Begins&& begins)
{
    auto const report = path.pastSlop();
    if (!report)
        return {};
    // Every recogniser is asked about this same report, with the translation measured from where
    // the drag began.
    auto const place = path.at(*report);
    for (auto view = hit; view; view = view->superview()) {
        auto const recognizers = view->gestureRecognizers();
        for (auto const& recognizer : recognizers) {
            auto pan = std::dynamic_pointer_cast<PanGesture>(recognizer);
            // Disabled pans are skipped. begins decides the rest, so panDrag fires a real Began
            // while panForDrag only asks wouldBegin.
            if (pan && pan->isEnabled()
                && begins(*pan, vectorInView(*view, window, place - path.from), vectorInView(*view, window, path.velocity()), view->convertPointFromView(place, &window)))
                return { pan, *report };
        }
    }
    return {};
}

} // namespace

std::shared_ptr<View> Input::tapAt(std::shared_ptr<Window> const& window, Point point)
{
    return tapAtPoint(window, point).hit;
}

Input::Outcome Input::tapAtPoint(std::shared_ptr<Window> const& window, Point point)
{
    if (!window)
        return {};
    // An alert in front is answered as the hit with nothing taken. No view sees a touch and the
    // menu stays as it is.
    if (auto alert = Application::shared().systemAlertInFront())
        return { alert, false };
    MenuController::shared().hideMenu();
    auto hit = touchDown(window, point);
    if (!hit)
        return {};
    auto touch = std::make_shared<Touch>(window, hit, point);
    // The view gets touchesBegan before any recogniser is asked, as it would before the finger
    // lifts.
    hit->touchesBegan({ touch }, touchEvent(touch));
    // A recogniser decides when the finger lifts; the view then loses the touch instead.
    auto recognizer = recogniseTap(*window, hit, point);
    // A recogniser that leaves touches to the view falls through to touchesEnded but still counts
    // as taking the tap.
    if (recognizer && recognizer->cancelsTouchesInView()) {
        touch->setPhase(TouchPhase::Cancelled);
        hit->touchesCancelled({ touch }, touchEvent(touch));
        return { hit, true };
    }
    touch->setPhase(TouchPhase::Ended);
    hit->touchesEnded({ touch }, touchEvent(touch));
    return { hit, recognizer || !touch->wentUnhandled() };
}

std::shared_ptr<View> Input::longPressAt(std::shared_ptr<Window> const& window, Point point)
{
    return longPressAtPoint(window, point).hit;
}

Input::Outcome Input::longPressAtPoint(std::shared_ptr<Window> const& window, Point point)
{
    if (!window)
        return {};
    if (auto alert = Application::shared().systemAlertInFront())
        return { alert, false };
    MenuController::shared().hideMenu();
    auto hit = touchDown(window, point);
    if (!hit)
        return {};
    auto touch = std::make_shared<Touch>(window, hit, point);
    hit->touchesBegan({ touch }, touchEvent(touch));
    for (auto view = hit; view; view = view->superview()) {
        auto const recognizers = view->gestureRecognizers();
        for (auto const& recognizer : recognizers) {
            auto press = std::dynamic_pointer_cast<LongPressGesture>(recognizer);
            // Recognisers whose Began does not fire are skipped; each gets the point in its own
            // view coordinates.
            if (!press || !press->isEnabled() || !press->fire(GestureState::Began, view->convertPointFromView(point, window.get())))
                continue;
            // The view's touch is cancelled before the recogniser gets Ended.
            touch->setPhase(TouchPhase::Cancelled);
            hit->touchesCancelled({ touch }, touchEvent(touch));
            press->fire(GestureState::Ended);
            return { hit, true };
        }
    }
    touch->setPhase(TouchPhase::Ended);
    hit->touchesEnded({ touch }, touchEvent(touch));
    return { hit, !touch->wentUnhandled() };
}

Input::ScreenHit Input::hitOnScreen(Point point)
{
    if (auto alert = Application::shared().systemAlertInFront())
        return { nullptr, alert, point, false };
    auto windows = Application::shared().windows();
    // The keys are tested in screen coordinates; windows above the keyboard's level still get the
    // first chance at the point.
    bool const onKeys = Keyboard::shared().keysFrame().contains(point);
    // Walks the window list from its end, so later windows are asked before earlier ones.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto const& window = *it;
        if (!window)
            continue;
        // Once the walk reaches a window at or below the keyboard's level, the keys cover the
        // point and no lower window is asked.
        if (onKeys && window->windowLevel() <= Keyboard::level)
            return { nullptr, nullptr, point, true };
        // The window point is the screen point minus the window frame's origin; no other transform
        // is applied.
        Point const inWindow { point.x - window->frame().x(), point.y - window->frame().y() };
        if (auto hit = window->hitTest(inWindow, nullptr))
            return { window, hit, inWindow };
    }
    if (onKeys)
        return { nullptr, nullptr, point, true };
    return {};
}

bool Input::tap(std::shared_ptr<View> const& view)
{
    auto window = view ? view->window() : nullptr;
    if (!window)
        return false;
    Rect bounds = view->bounds();
    // The centre goes through normal hit testing, so a view covered by another at that point gives
    // false.
    auto hit = tapAt(window, view->convertPointToView({ bounds.midX(), bounds.midY() }, window.get()));
    // A subview under the centre taking the hit still counts as tapping the view.
    return hit && (hit == view || hit->isDescendantOf(view.get()));
}

std::shared_ptr<View> Input::touchDown(std::shared_ptr<Window> const& window, Point point)
{
    if (!window || Application::shared().systemAlertInFront())
        return nullptr;
    // The touch's event as it goes down: the views hit testing asks see a touch, not a look.
    Event const event { EventType::Touches, EventSubtype::None, base::Clock::nowSeconds(), {} };
    return window->hitTest(point, &event);
}

std::shared_ptr<Touch> Input::beginTouch(std::shared_ptr<Window> const& window, Point point)
{
    return beginTouchOn(window, touchDown(window, point), point);
}

std::shared_ptr<Touch> Input::beginTouchOn(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point point)
{
    // A null hit, as touchDown answers when nothing takes the point, yields no touch.
    if (!window || !hit || Application::shared().systemAlertInFront())
        return nullptr;
    auto touch = std::make_shared<Touch>(window, hit, point);
    hit->touchesBegan({ touch }, touchEvent(touch));
    return touch;
}

void Input::moveTouch(std::shared_ptr<Touch> const& touch, Point point)
{
    // A null touch, or one whose view is gone, is ignored; endTouch and cancelTouch check the
    // same.
    auto view = touch ? touch->view() : nullptr;
    if (!view)
        return;
    // The place changes before the event is sent, so touchesMoved reads the new position.
    touch->moveTo(point);
    touch->setPhase(TouchPhase::Moved);
    view->touchesMoved({ touch }, touchEvent(touch));
}

void Input::endTouch(std::shared_ptr<Touch> const& touch)
{
    auto view = touch ? touch->view() : nullptr;
    if (!view)
        return;
    touch->setPhase(TouchPhase::Ended);
    view->touchesEnded({ touch }, touchEvent(touch));
}

void Input::cancelTouch(std::shared_ptr<Touch> const& touch)
{
    auto view = touch ? touch->view() : nullptr;
    if (!view)
        return;
    touch->setPhase(TouchPhase::Cancelled);
    view->touchesCancelled({ touch }, touchEvent(touch));
}

std::shared_ptr<PanGesture> Input::panDrag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace)
{
    if (!window || !hit || Application::shared().systemAlertInFront())
        return nullptr;
    DragPath const path { from, to, pace };
    // Began fires for real here and runs the recogniser's action, unlike in panForDrag.
    auto const began = firstPanThatBegins(*window, hit, path, [](PanGesture& pan, Point translation, Point velocity, Point place) {
        return pan.fire(GestureState::Began, translation, velocity, place);
    });
    auto const pan = began.pan;
    if (!pan)
        return nullptr;
    // Each step looks up the pan's view again and skips the step when the pan has none.
    auto const step = [&](GestureState state, int report) {
        auto view = pan->view();
        if (!view)
            return;
        auto const place = path.at(report);
        pan->fire(state, vectorInView(*view, *window, place - from), vectorInView(*view, *window, path.velocity()), view->convertPointFromView(place, window.get()));
    };
    // Changed covers the reports after the one that began, up to but not including the last.
    // Example: with 20 reports and Began at 3, that is reports 4 to 19, then Ended at 20 where the
    // finger lifts.
    for (int report = began.report + 1; report < path.reports(); ++report)
        step(GestureState::Changed, report);
    step(GestureState::Ended, path.reports());
    return pan;
}

Input::DragOutcome Input::drag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace)
{
    if (!window || !hit || Application::shared().systemAlertInFront())
        return {};
    // When a pan takes the drag the views get no touch at all, and the drag counts as taken.
    if (auto pan = panDrag(window, hit, from, to, pace))
        return { hit, true, pan };
    DragPath const path { from, to, pace };
    // Otherwise the touch goes down at from on hit, moves through every report up to the last
    // (which is at to) and lifts there.
    auto touch = beginTouchOn(window, hit, from);
    for (int report = 1; report <= path.reports(); ++report)
        moveTouch(touch, path.at(report));
    endTouch(touch);
    // beginTouchOn can answer null, and moveTouch and endTouch then do nothing, so the drag
    // reports not taken.
    return { hit, touch && !touch->wentUnhandled(), nullptr };
}

std::shared_ptr<PanGesture> Input::panForDrag(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& hit, Point from, Point to, double pace)
{
    // Unlike panDrag, this does not check for a system alert.
    if (!window || !hit)
        return nullptr;
    return firstPanThatBegins(*window, hit, { from, to, pace }, [](PanGesture& pan, Point translation, Point velocity, Point place) {
        return pan.wouldBegin(translation, velocity, place);
    }).pan;
}

void Input::shake()
{
    // A shake is a Began followed by an Ended; it never cancels.
    motion(TouchPhase::Began);
    motion(TouchPhase::Ended);
}

void Input::motion(TouchPhase phase)
{
    auto responder = Application::shared().motionResponder();
    if (!responder)
        return;
    Event event { EventType::Motion, EventSubtype::MotionShake, base::Clock::nowSeconds(), {} };
    // Any phase other than Began or Cancelled, Moved included, ends the motion.
    if (phase == TouchPhase::Began)
        responder->motionBegan(EventSubtype::MotionShake, event);
    else if (phase == TouchPhase::Cancelled)
        responder->motionCancelled(EventSubtype::MotionShake, event);
    else
        responder->motionEnded(EventSubtype::MotionShake, event);
}

std::shared_ptr<Responder> Input::firstResponder()
{
    auto window = Application::shared().keyWindow();
    return window ? window->firstResponder() : nullptr;
}

} // namespace ui
