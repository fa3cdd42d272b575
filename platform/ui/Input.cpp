#include "platform/ui/Input.h"

#include "platform/base/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

Event touchEvent(std::shared_ptr<Touch> const& touch)
{
    return { EventType::Touches, EventSubtype::None, base::Clock::nowSeconds(), { touch } };
}

// Offers a tap to the recognisers on the way up; answers the one that recognised it.
std::shared_ptr<TapGesture> recogniseTap(Window& window, std::shared_ptr<View> const& hit, Point point)
{
    View* control = nullptr;
    for (auto view = hit; view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        for (auto const& recognizer : recognizers) {
            auto tap = std::dynamic_pointer_cast<TapGesture>(recognizer);
            if (!tap || !tap->isEnabled() || tap->numberOfTapsRequired() != 1)
                continue;
            if (control && control != view.get())
                continue;
            if (tap->fire(GestureState::Ended, view->convertPointFromView(point, &window)))
                return tap;
        }
        auto asControl = dynamic_cast<Control*>(view.get());
        if (!control && asControl && asControl->isEnabled())
            control = asControl;
    }
    return nullptr;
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
    if (auto alert = Application::shared().systemAlertInFront())
        return { alert, false };
    MenuController::shared().hideMenu();
    auto hit = touchDown(window, point);
    if (!hit)
        return {};
    auto touch = std::make_shared<Touch>(window, hit, point);
    hit->touchesBegan({ touch }, touchEvent(touch));
    // A recogniser decides when the finger lifts; the view then loses the touch instead.
    auto recognizer = recogniseTap(*window, hit, point);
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
            if (!press || !press->isEnabled() || !press->fire(GestureState::Began, view->convertPointFromView(point, window.get())))
                continue;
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
    bool const onKeys = Keyboard::shared().keysFrame().contains(point);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto const& window = *it;
        if (!window)
            continue;
        if (onKeys && window->windowLevel() <= Keyboard::level)
            return { nullptr, nullptr, point, true };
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
    auto hit = tapAt(window, view->convertPointToView({ bounds.midX(), bounds.midY() }, window.get()));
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
    if (!window || !hit || Application::shared().systemAlertInFront())
        return nullptr;
    auto touch = std::make_shared<Touch>(window, hit, point);
    hit->touchesBegan({ touch }, touchEvent(touch));
    return touch;
}

void Input::moveTouch(std::shared_ptr<Touch> const& touch, Point point)
{
    auto view = touch ? touch->view() : nullptr;
    if (!view)
        return;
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

void Input::shake()
{
    motion(TouchPhase::Began);
    motion(TouchPhase::Ended);
}

void Input::motion(TouchPhase phase)
{
    auto responder = Application::shared().motionResponder();
    if (!responder)
        return;
    Event event { EventType::Motion, EventSubtype::MotionShake, base::Clock::nowSeconds(), {} };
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
