#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

class ScrollView;

// A scroll view's listener; every operation is optional. Order of a drag: will-begin-dragging,
// did-scroll per step, will-end-dragging (the target may be changed), did-end-dragging, and when
// the offset must still move: will-begin-decelerating, did-scroll per step, did-end-decelerating.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView&, Point, Point&) { }
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) { }
};

} // namespace ui
