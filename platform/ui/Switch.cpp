/*
 * Gives the switch a fixed size at init, redraws it on each state change, and flips it and sends
 * value-changed when a touch ends inside it.
 */
#include "platform/ui/Switch.h"

namespace ui {

void Switch::initWithFrame(Rect frame)
{
    Control::initWithFrame({ frame.origin, sizeThatFits({}) });
}

void Switch::setOn(bool on, bool)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::endTracking(bool inside)
{
    if (inside) {
        setOn(!m_on, /*animated=*/true);
        sendActions(ControlEvent::ValueChanged);
    }
    Control::endTracking(inside);
}

} // namespace ui
