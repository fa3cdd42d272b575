/*
 * Tracks one finger: current and previous locations are stored in window coordinates and converted
 * on each read, and moveTo shifts the current one into previous and restamps the time.
 */
#include "platform/ui/Touch.h"

#include "platform/base/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

Touch::Touch(std::shared_ptr<Window> const& window, std::shared_ptr<View> const& view, Point windowLocation)
    : m_window(window)
    , m_view(view)
    , m_location(windowLocation)
    , m_previous(windowLocation)
    , m_timestamp(base::Clock::nowSeconds())
{
}

Point Touch::toView(Point windowPoint, View const* view) const
{
    auto window = m_window.lock();
    // With no view, or once the window is gone, the point comes back in window coordinates
    // unchanged.
    if (!view || !window)
        return windowPoint;
    return view->convertPointFromView(windowPoint, window.get());
}

Point Touch::locationInView(View const* view) const
{
    return toView(m_location, view);
}

Point Touch::previousLocationInView(View const* view) const
{
    return toView(m_previous, view);
}

void Touch::moveTo(Point windowLocation)
{
    m_previous = m_location;
    m_location = windowLocation;
    m_timestamp = base::Clock::nowSeconds();
}

} // namespace ui
