/*
 * Keeps a control's enabled, selected and highlighted flags and turns touches into event bits for
 * its target-actions. Each setter acts only on a real change, then calls stateDidChange.
 * touchesBegan starts tracking, moves re-highlight and add enter or exit bits on crossing the
 * edge, and end or cancel stop tracking and send the closing event. tap() sends the same
 * touch-down, touch-up-inside sequence without any touches.
 */
#include "platform/ui/Control.h"

namespace ui {

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // A disabled control can't stay highlighted; both changes are reported by the one
    // stateDidChange call.
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Normal is 0, so flags OR onto it; e.g. disabled and selected gives 2 | 4 = 6.
    unsigned state = ControlState::Normal;
    if (m_highlighted)
        state |= ControlState::Highlighted;
    if (!m_enabled)
        state |= ControlState::Disabled;
    if (m_selected)
        state |= ControlState::Selected;
    return state;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    m_horizontal = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    m_vertical = a;
    setNeedsLayout();
}

void Control::sendActions(unsigned events)
{
    // Holds a strong reference so an action that drops the control's last owner doesn't destroy it
    // mid-send.
    auto protector = base::sharedFrom(this);
    m_actions.send(*this, events);
}

void Control::tap()
{
    if (!m_enabled)
        return;
    auto protector = base::sharedFrom(this);
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    setHighlighted(false);
    endTracking(/*inside=*/true);
}

void Control::endTracking(bool inside)
{
    sendActions(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

bool Control::touchInside(Touches const& touches) const
{
    return !touches.empty() && pointInside(touches.front()->locationInView(this), nullptr);
}

void Control::touchesBegan(Touches const& touches, Event const& event)
{
    if (!m_enabled)
        return View::touchesBegan(touches, event);
    auto protector = base::sharedFrom(this);
    m_tracking = true;
    setHighlighted(true);
    // A touch with a tap count of 2 or more sends TouchDownRepeat together with TouchDown in one
    // call.
    sendActions(touches.size() && touches.front()->tapCount() > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                                                  : ControlEvent::TouchDown);
}

void Control::touchesMoved(Touches const& touches, Event const& event)
{
    if (!m_tracking)
        return View::touchesMoved(touches, event);
    auto protector = base::sharedFrom(this);
    bool inside = touchInside(touches);
    // The highlight doubles as the last inside state, so moving from inside to outside sends
    // drag-outside plus drag-exit.
    bool wasInside = m_highlighted;
    setHighlighted(inside);
    unsigned events = inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    if (inside != wasInside)
        events |= inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    sendActions(events);
}

void Control::touchesEnded(Touches const& touches, Event const& event)
{
    if (!m_tracking)
        return View::touchesEnded(touches, event);
    auto protector = base::sharedFrom(this);
    m_tracking = false;
    setHighlighted(false);
    // Inside is judged from the first touch's location at the moment it lifts.
    endTracking(touchInside(touches));
}

void Control::touchesCancelled(Touches const& touches, Event const& event)
{
    if (!m_tracking)
        return View::touchesCancelled(touches, event);
    auto protector = base::sharedFrom(this);
    m_tracking = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

} // namespace ui
