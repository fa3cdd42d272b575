/*
 * Handles first-responder changes through the responder's window and passes unhandled touches and
 * motions along nextResponder, marking the touches that end with no responder left.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

bool Responder::becomeFirstResponder()
{
    if (!canBecomeFirstResponder())
        return false;
    // Without a window there is no first-responder slot to take.
    auto window = responderWindow();
    if (!window)
        return false;
    auto current = window->firstResponder();
    // When this is already first responder, it succeeds without resigning and setting itself
    // again.
    if (current.get() == this)
        return true;
    // The current first responder may refuse to resign, and then this one does not take over.
    if (current && !current->resignFirstResponder())
        return false;
    window->setFirstResponder(base::sharedFrom(this));
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!canResignFirstResponder())
        return false;
    auto window = responderWindow();
    // Succeeds whenever resigning is allowed, even if this was not the first responder or has no
    // window.
    if (window && window->firstResponder().get() == this)
        window->setFirstResponder(nullptr);
    return true;
}

bool Responder::isFirstResponder() const
{
    auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::touchesBegan(Touches const& touches, Event const& event)
{
    if (auto next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(Touches const& touches, Event const& event)
{
    if (auto next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(Touches const& touches, Event const& event)
{
    if (auto next = nextResponder()) {
        next->touchesEnded(touches, event);
        return;
    }
    // At the end of the chain, each ending touch is marked unhandled. Began, moved, cancelled and
    // motion events are simply dropped at that point.
    for (auto const& touch : touches)
        touch->setWentUnhandled();
}

void Responder::touchesCancelled(Touches const& touches, Event const& event)
{
    if (auto next = nextResponder())
        next->touchesCancelled(touches, event);
}

void Responder::motionBegan(EventSubtype motion, Event const& event)
{
    if (auto next = nextResponder())
        next->motionBegan(motion, event);
}

void Responder::motionEnded(EventSubtype motion, Event const& event)
{
    if (auto next = nextResponder())
        next->motionEnded(motion, event);
}

void Responder::motionCancelled(EventSubtype motion, Event const& event)
{
    if (auto next = nextResponder())
        next->motionCancelled(motion, event);
}

} // namespace ui
