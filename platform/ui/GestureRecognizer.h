#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TargetActions.h"

#include <memory>
#include <optional>

namespace ui {

class GestureRecognizer;
class Touch;
class View;

enum class GestureState { Possible,
    Began,
    Changed,
    Ended,
    Cancelled,
    Failed };

// Optional answers of a recogniser's delegate; not answering means yes. Held weakly.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) { return true; }
};

// Turns touches on a view into one action. Nothing here tracks fingers: tests and the input
// hooks drive a recogniser with fire(), which asks the delegate (should-receive-touch, then
// should-begin, then the view's own should-begin) when a gesture starts and runs the actions.
// The view is weak. Main thread only.
class GestureRecognizer : public base::Object {
    BASE_CLASS(GestureRecognizer)
public:
    TargetActions<GestureRecognizer>& actions() { return m_actions; }
    template<typename T, typename M>
    void addTarget(std::shared_ptr<T> const& target, M method) { m_actions.add(target, method); }

    std::shared_ptr<View> view() const { return m_view.lock(); }
    void setView(std::weak_ptr<View> view) { m_view = std::move(view); }
    bool isEnabled() const { return m_enabled; }
    // Turning a recogniser off in the middle of a gesture cancels it.
    void setEnabled(bool enabled);
    GestureState state() const { return m_state; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool on) { m_cancelsTouchesInView = on; }

    // Where the gesture is, in `view`'s coordinates (null: the window's).
    Point locationInView(View const* view) const;

    // Drives the recogniser to `state` at `location` (in the recogniser's view). A discrete
    // recogniser (tap, swipe) recognises on any call; a continuous one starts with Began and
    // ignores later states when it never began. Returns whether the actions ran.
    bool fire(GestureState state, std::optional<Point> location = std::nullopt);
    // Whether the recogniser would begin at `location` now, as fire would ask it, running no
    // action and changing nothing: a look.
    bool wouldBegin(std::optional<Point> location = std::nullopt);

protected:
    virtual bool isContinuous() const { return false; }
    // Asks the delegate (should-receive-touch, should-begin), then the view, whether to start.
    bool shouldBegin();

private:
    TargetActions<GestureRecognizer> m_actions;
    std::weak_ptr<View> m_view;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    GestureState m_state = GestureState::Possible;
    Point m_location;
};

} // namespace ui
