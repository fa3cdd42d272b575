/*
 * Drives a recogniser through its states on request. Before a gesture starts it asks the delegate
 * and then the view, and it sends the actions on each accepted transition. After a gesture ends,
 * cancels or fails, the state returns to Possible so the next fire can start afresh.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Only a gesture in Began or Changed has listeners waiting for an end, so they hear Cancelled
    // once before the state resets.
    if (enabled || (m_state != GestureState::Began && m_state != GestureState::Changed))
        return;
    auto protector = base::sharedFrom(this);
    m_state = GestureState::Cancelled;
    m_actions.send(*this);
    m_state = GestureState::Possible;
}

Point GestureRecognizer::locationInView(View const* view) const
{
    auto own = m_view.lock();
    // Without a live view, the stored point comes back unconverted.
    if (!own)
        return m_location;
    return own->convertPointToView(m_location, view);
}

bool GestureRecognizer::shouldBegin()
{
    auto view = m_view.lock();
    if (!view)
        return false;
    auto delegate = m_delegate.lock();
    if (delegate) {
        // The touch carries the point in window coordinates, converted from the view's own.
        Touch touch(view->window(), view, view->convertPointToView(m_location, nullptr));
        if (!delegate->gestureRecognizerShouldReceiveTouch(*this, touch))
            return false;
        if (!delegate->gestureRecognizerShouldBegin(*this))
            return false;
    }
    return view->gestureRecognizerShouldBegin(*this);
}

bool GestureRecognizer::wouldBegin(std::optional<Point> location)
{
    if (!m_enabled || !m_view.lock())
        return false;
    auto protector = base::sharedFrom(this);
    // The location is swapped in only because shouldBegin reads it from m_location.
    auto const kept = m_location;
    if (location)
        m_location = *location;
    bool const begins = shouldBegin();
    m_location = kept;
    return begins;
}

bool GestureRecognizer::fire(GestureState state, std::optional<Point> location)
{
    if (!m_enabled || !m_view.lock())
        return false;
    auto protector = base::sharedFrom(this);
    if (location)
        m_location = *location;
    // A discrete recogniser treats any state as a start and reports Ended, so calling
    // fire(Changed) on a tap still sends Ended.
    bool starts = !isContinuous() || state == GestureState::Began;
    if (starts) {
        if (!shouldBegin()) {
            m_state = GestureState::Possible;
            return false;
        }
        if (!isContinuous())
            state = GestureState::Ended;
    } else if (m_state != GestureState::Began && m_state != GestureState::Changed) {
        return false;
    }
    m_state = state;
    m_actions.send(*this);
    if (m_state == GestureState::Ended || m_state == GestureState::Cancelled || m_state == GestureState::Failed)
        m_state = GestureState::Possible;
    return true;
}

} // namespace ui
