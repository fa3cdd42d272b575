/*
 * Resets a reused page's transform, and sends touches inside the touch view to its receiver.
 */
#include "framework/KDUI/KDPaddingPageView.h"

namespace kd {

void KDPaddingPageView::prepareForReuse()
{
    setTransform({});
}

std::shared_ptr<ui::View> BrioTouchView::hitTest(ui::Point point, ui::Event const* event)
{
    if (!pointInside(point, event))
        return nullptr;
    return m_receiver;
}

} // namespace kd
