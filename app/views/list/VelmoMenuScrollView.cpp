/*
 * Turns the scroll view's touch events into numbered phases passed to one callback, and decides
 * which pans may start: leftward swipes always, rightward ones only while the menu shows.
 */
#include "app/views/list/VelmoMenuScrollView.h"

#include "platform/ui/PanGesture.h"

namespace app {

void VelmoMenuScrollView::initWithFrame(ui::Rect frame)
{
    ui::ScrollView::initWithFrame(frame);
    m_slideWidth = 74;
}

VelmoMenuScrollView::TouchesCallback VelmoMenuScrollView::touchesBeganCallback() const
{
    // The callback is returned as a copy taken under the lock, so report calls that copy, and
    // setting a new callback during the call does not touch the one running.
    std::lock_guard lock(m_callbackMutex);
    return m_touchesBeganCallback;
}

void VelmoMenuScrollView::setTouchesBeganCallback(TouchesCallback callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_touchesBeganCallback = std::move(callback);
}

void VelmoMenuScrollView::report(ui::Touches const& touches, ui::Event const& event, int phase)
{
    if (auto callback = touchesBeganCallback())
        callback(touches, event, phase);
}

void VelmoMenuScrollView::touchesBegan(ui::Touches const& touches, ui::Event const& event)
{
    report(touches, event, 1);
}

void VelmoMenuScrollView::touchesMoved(ui::Touches const& touches, ui::Event const& event)
{
    report(touches, event, 2);
}

void VelmoMenuScrollView::touchesEnded(ui::Touches const& touches, ui::Event const& event)
{
    report(touches, event, 3);
}

void VelmoMenuScrollView::touchesCancelled(ui::Touches const& touches, ui::Event const& event)
{
    report(touches, event, 4);
}

bool VelmoMenuScrollView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGesture*>(&recognizer);
    if (!pan)
        return true;
    auto parent = superview();
    // Velocity is read in the superview, where a negative x means a leftward swipe; e.g. -300
    // begins, while +300 begins only with the menu open.
    if (pan->velocityInView(parent.get()).x < 0)
        return true;
    return m_menuAppeared;
}

} // namespace app
