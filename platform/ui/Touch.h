#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

enum class TouchPhase { Began,
    Moved,
    Stationary,
    Ended,
    Cancelled };

// One finger on the screen. Its location is kept in its window's coordinates and read in any
// view's. The view is the one hit-tested when the touch began; both references are weak.
class Touch : public base::Object {
    BASE_CLASS(Touch)
public:
    Touch(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& view, Point windowLocation);

    std::shared_ptr<Window> window() const { return m_window.lock(); }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    TouchPhase phase() const { return m_phase; }
    void setPhase(TouchPhase phase) { m_phase = phase; }
    int tapCount() const { return m_tapCount; }
    void setTapCount(int count) { m_tapCount = count; }
    double timestamp() const { return m_timestamp; }

    // Null means the window's coordinates.
    Point locationInView(View const* view) const;
    Point previousLocationInView(View const* view) const;
    // Moves the finger (window coordinates); the old place becomes the previous location.
    void moveTo(Point windowLocation);
    // Whether its end went up the whole responder chain with no responder handling it (set by
    // the responders' default, which hands touches on).
    bool wentUnhandled() const { return m_unhandled; }
    void setWentUnhandled() { m_unhandled = true; }

private:
    Point toView(Point windowPoint, View const* view) const;

    std::weak_ptr<Window> m_window;
    std::weak_ptr<View> m_view;
    Point m_location;
    Point m_previous;
    TouchPhase m_phase = TouchPhase::Began;
    int m_tapCount = 1;
    double m_timestamp = 0;
    bool m_unhandled = false;
};

using Touches = std::vector<std::shared_ptr<Touch>>;

enum class EventType { Touches,
    Motion };
enum class EventSubtype { None,
    MotionShake };

// What a responder is handed with touches and motions.
struct Event {
    EventType type = EventType::Touches;
    EventSubtype subtype = EventSubtype::None;
    double timestamp = 0;
    Touches touches;
};

} // namespace ui
