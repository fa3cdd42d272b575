/*
 * Implements the spinner. The style is set before initWithFrame so an empty frame is sized from
 * it, and the hidden flag follows the animating state together with hidesWhenStopped.
 */
#include "platform/ui/ActivityIndicator.h"

namespace ui {

std::shared_ptr<ActivityIndicator> ActivityIndicator::create(ActivityIndicatorStyle style)
{
    auto indicator = base::allocate<ActivityIndicator>();
    indicator->m_style = style;
    indicator->initWithFrame({});
    return indicator;
}

void ActivityIndicator::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
    setOpaque(false);
    // Only an empty frame is resized, keeping its origin: 37 by 37 in the large style, 20 by 20
    // otherwise.
    if (frame.isEmpty())
        setFrame({ frame.origin, sizeThatFits({}) });
    setHidden(m_hidesWhenStopped);
}

// Marks the spinner for redraw; the frame keeps its current size.
void ActivityIndicator::setStyle(ActivityIndicatorStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool on)
{
    m_hidesWhenStopped = on;
    // While animating, the spinner stays shown, and the new setting first applies at the next
    // stopAnimating().
    if (!m_animating)
        setHidden(on);
}

void ActivityIndicator::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

Size ActivityIndicator::sizeThatFits(Size) const
{
    double side = m_style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    return { side, side };
}

} // namespace ui
