/*
 * Makes a clear overlay whose hit test hands every touch inside its bounds to the delegate, which
 * picks the receiving view. A hidden overlay, or a touch outside it, takes nothing.
 */
#include "app/deallists/VelmoMenuOverlayView.h"

namespace app {

void VelmoMenuOverlayView::initWithFrame(ui::Rect frame)
{
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<ui::View> VelmoMenuOverlayView::hitTest(ui::Point point, ui::Event const* event)
{
    if (isHidden() || !bounds().contains(point))
        return nullptr;
    if (auto listener = delegate())
        return listener->overlayViewDidReceiveTouch(*this, point, event);
    // Without a delegate it tests hits as a plain view.
    return ui::View::hitTest(point, event);
}

} // namespace app
