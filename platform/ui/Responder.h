#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Touch.h"

#include <memory>

namespace ui {

class Window;

// Something that takes part in event delivery: views, windows, the application and (later) view
// controllers. Touches and motions a responder does not handle go to its next responder.
// The first responder is kept per window; a responder outside any window cannot become it.
class Responder : public base::Object {
    BASE_CLASS(Responder)
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }
    // The window whose first responder this would be.
    virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // The defaults hand the event on to the next responder; a touch that ends past the last
    // one is marked as handled by no one (Touch::wentUnhandled).
    virtual void touchesBegan(Touches const& touches, Event const& event);
    virtual void touchesMoved(Touches const& touches, Event const& event);
    virtual void touchesEnded(Touches const& touches, Event const& event);
    virtual void touchesCancelled(Touches const& touches, Event const& event);
    virtual void motionBegan(EventSubtype motion, Event const& event);
    virtual void motionEnded(EventSubtype motion, Event const& event);
    virtual void motionCancelled(EventSubtype motion, Event const& event);
};

} // namespace ui
