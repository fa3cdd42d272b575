/*
 * Lets the paging scroll view refuse a pan that would pull past either end when enableDragToRight
 * is off.
 */
#include "framework/KDUI/KDScrollPageView.h"

#include "platform/ui/PanGesture.h"

namespace kd {

void KDScrollPageView::initWithFrame(ui::Rect frame)
{
    ui::ScrollView::initWithFrame(frame);
    m_enableDragToRight = true;
}

bool KDScrollPageView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGesture*>(&recognizer);
    if (!pan)
        return true;
    auto parent = superview();
    auto velocity = pan->velocityInView(parent.get());
    double x = contentOffset().x;
    // A rightward pan at offset 0 begins only if m_enableDragToRight is on. So does a
    // non-rightward pan at or past the last page (content 960, frame 320: x ≥ 640). Any other pan
    // begins.
    if (velocity.x > 0)
        return x == 0 ? m_enableDragToRight : true;
    return x >= contentSize().width - frame().width() ? m_enableDragToRight : true;
}

} // namespace kd
