/*
 * A full-cover popup that shows a bubble view by animating it into a rect, and that intercepts
 * every touch. While the bubble grows or shrinks, the popup's superview's superview is blocked,
 * and a weak handle lets the completion unblock it. closeBubble shrinks the bubble into
 * m_senderCenter, records the home bubble as seen and removes the popup. hitTest routes each touch
 * either to the click callback or to closeBubble.
 */
#include "app/views/tips/VelmoBubblePopupView.h"

#include "app/core/VelmoConfigManage.h"
#include "platform/ui/Touch.h"

namespace app {

void VelmoBubblePopupView::showInView(std::shared_ptr<ui::View> const& view)
{
    if (!view)
        return;
    setFrame(view->bounds());
    view->addSubview(base::sharedFrom(this));
}

std::weak_ptr<ui::View> VelmoBubblePopupView::blockOuterInteraction()
{
    auto parent = superview();
    // There is nothing to block unless the popup sits two levels deep.
    auto outer = parent ? parent->superview() : nullptr;
    if (outer)
        outer->setUserInteractionEnabled(false);
    return outer;
}

// The blocked view is freed even when the popup has gone (or left its superview) meanwhile:
// otherwise the window would take no touch again.
void VelmoBubblePopupView::unblock(std::weak_ptr<ui::View> const& outer)
{
    if (auto view = outer.lock())
        view->setUserInteractionEnabled(true);
}

void VelmoBubblePopupView::showBubbleView(std::shared_ptr<ui::View> const& bubble, ui::Rect rect)
{
    if (!bubble)
        return;
    // The frame is saved before the bubble is added and moved.
    m_originalImageViewRect = bubble->frame();
    addSubview(bubble);
    m_bubbleView = bubble;
    auto outer = blockOuterInteraction();
    ui::View::animate(
        moveDuration, [bubble, rect] { bubble->setFrame(rect); }, [outer](bool) { unblock(outer); });
}

void VelmoBubblePopupView::showBubbleView(std::shared_ptr<ui::View> const& bubble, std::shared_ptr<ui::View> const& anchor, int direction)
{
    if (!bubble || !anchor)
        return;
    auto parent = superview();
    // The anchor's frame goes into the parent's coordinates and then into the popup's. Without a
    // parent, the anchor's frame is used as it is.
    auto inParent = parent ? parent->convertRectFromView(anchor->frame(), anchor->superview().get()) : anchor->frame();
    auto const rect = convertRectFromView(inParent, parent.get());

    double top = 0;
    double centerY = 0;
    double startY = rect.y();
    // For an anchor with y 100 and height 30: below gives top 118, centre y 118 and start y 130.
    // Above, with imageHeight 80, gives top 22, centre y 102 and start y 100. Any other direction
    // keeps top and centre at 0.
    if (direction == below) {
        top = rect.y() + rect.height() - 12;
        centerY = top;
        startY = rect.y() + rect.height();
    } else if (direction == above) {
        top = rect.y() - m_imageHeight + 2;
        centerY = rect.y() + 2;
    }
    // With anchor x 50, width 40 and an offset of 0, the centre x is 70.
    m_senderCenter = { rect.x() + m_senderCenter.x + rect.width() / 2, centerY };
    // The bubble grows from a 5×5 seed at the left edge of the start row.
    bubble->setFrame({ 0, startY, 5, 5 });
    showBubbleView(bubble, ui::Rect { 0, top, bounds().width(), m_imageHeight });
}

void VelmoBubblePopupView::closeBubble()
{
    auto outer = blockOuterInteraction();
    auto bubble = bubbleView();
    // The centre is copied, so a later change to senderCenter does not alter this animation.
    auto const center = m_senderCenter;
    ui::View::animate(
        moveDuration,
        [bubble, center] {
            if (!bubble)
                return;
            bubble->setTransform(ui::Transform::scale(closedScale, closedScale));
            bubble->setCenter(center);
        },
        [weak = base::weakFrom(this), outer](bool) {
            unblock(outer);
            // The bubble was seen even when the popup has gone meanwhile (its screen closed).
            VelmoConfigManage().saveBubbleStateOfHome("1");
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}

std::shared_ptr<ui::View> VelmoBubblePopupView::hitTest(ui::Point point, ui::Event const* event)
{
    auto protector = base::sharedFrom(this);
    // It takes every touch; a hit test that carries no touch (a look) changes nothing.
    if (!event || event->type != ui::EventType::Touches)
        return protector;
    if (m_clickCallBack)
        m_clickCallBack(*this, point, event);
    else
        closeBubble();
    return protector;
}

} // namespace app
