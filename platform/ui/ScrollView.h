#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

class PanGesture;

// A view whose bounds origin is the offset into a larger content. Every offset change tells the
// subclass (offsetDidChange) and then the delegate (did-scroll). An animated offset change applies
// at once and ends with did-end-scrolling-animation 0.3 s later on the clock.
//
// Drags are simulated through the exposed pan recogniser: beginDrag(), dragBy(distance) or
// dragTo(offset), and endDrag(velocity) drive it, and so does firing the recogniser directly.
// A drag's direction is its velocity when it begins: mostly along an axis the view can't scroll on,
// the pan does not begin (see gestureRecognizerShouldBegin).
// Each move of the finger moves the content along the axes it can scroll on: an axis whose
// content (with its insets) fits in the bounds stays put unless it always bounces. Past an edge
// of the resting range the content follows the finger by rubberBandFraction only, and not at all
// when bounces() is off. The velocity is in the content's direction (positive moves towards
// larger offsets). When a drag ends, the proposed target is the nearest page in the velocity's
// direction (paging) or the offset brought back within the content; the offset then moves there
// in steps over the deceleration time. A target the delegate left alone settles within the
// insets as they are when the deceleration starts, so a pull-to-refresh that sets a top inset in
// did-end-dragging rests on it.
class ScrollView : public View {
    BASE_CLASS(ScrollView)
public:
    static std::shared_ptr<ScrollView> create(Rect frame = {}) { return make<ScrollView>(frame); }
    void initWithFrame(Rect frame) override;
    ~ScrollView() override;

    static constexpr double scrollAnimationDuration = 0.3;
    static constexpr double decelerationDuration = 0.5;
    static constexpr double pageSettleDuration = 0.3;
    static constexpr double decelerationStep = 0.05;
    // How far the content moves past an edge for each point the finger moves there.
    static constexpr double rubberBandFraction = 0.5;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets inset) { m_contentInset = inset; }
    EdgeInsets scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(EdgeInsets insets) { m_indicatorInsets = insets; }
    // The part of the top insets that a container gave for the bars lying over this view (a
    // navigation controller does from system 7). Changing it moves the content and indicator
    // top insets by the difference; a content resting at the top stays at the top.
    double automaticTopInset() const { return m_automaticTopInset; }
    void setAutomaticTopInset(double inset);
    // The offsets a resting content may take.
    Point minimumOffset() const;
    Point maximumOffset() const;
    void scrollRectToVisible(Rect rect, bool animated);
    // What a tap on the status bar does.
    bool scrollToTop();

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on);
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool on) { m_directionalLock = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    bool alwaysBounceVertical() const { return m_bounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_bounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_bounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_bounceHorizontal = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontal = on; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVertical = on; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    bool canCancelContentTouches() const { return m_canCancelTouches; }
    void setCanCancelContentTouches(bool on) { m_canCancelTouches = on; }
    bool delaysContentTouches() const { return m_delaysTouches; }
    void setDelaysContentTouches(bool on) { m_delaysTouches = on; }
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate) { m_decelerationRate = rate; }

    bool isDragging() const { return m_dragging; }
    bool isTracking() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    std::shared_ptr<PanGesture> const& panGestureRecognizer() const { return m_pan; }
    // Test hooks; beginDrag answers whether the drag started (the recogniser may be vetoed).
    bool beginDrag();
    // The finger moves by as much as would move a free content by `distance` (in the content's
    // direction: a pull down the screen is a negative y).
    void dragBy(Point distance);
    // The finger moves as far as it takes to bring the content to `offset`, past the edges
    // included; an axis the view can't scroll on, or an edge it can't bounce past, stops it.
    void dragTo(Point offset);
    // Whether a drag moves the content along each axis.
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    void endDrag(Point velocity = {});

    void setFrame(Rect frame) override;
    void setBounds(Rect bounds) override;
    // The pan begins only for a finger moving mostly along an axis it scrolls on (or with no
    // direction yet): a list that scrolls up and down leaves a sideways drag to a pager around it.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    // After every change of the offset, before the delegate hears of it.
    virtual void offsetDidChange() { }
    // After the bounds size changed.
    virtual void sizeDidChange() { }

private:
    void handlePan();
    void finishDrag(Point velocity);
    Point clamped(Point offset) const;
    Point fingerPosition(Point offset) const;
    Point offsetForFinger(Point finger) const;
    Point pageTarget(Point velocity) const;
    void decelerate(Point target, double duration);
    void stopDeceleration();

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    EdgeInsets m_indicatorInsets;
    double m_automaticTopInset = 0;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_directionalLock = false;
    bool m_bounces = true;
    bool m_bounceVertical = false;
    bool m_bounceHorizontal = false;
    bool m_showsHorizontal = true;
    bool m_showsVertical = true;
    bool m_scrollsToTop = true;
    bool m_canCancelTouches = true;
    bool m_delaysTouches = true;
    double m_decelerationRate = 0.998;
    bool m_dragging = false;
    bool m_decelerating = false;
    Point m_lastTranslation;
    std::optional<Point> m_dragTarget;
    std::shared_ptr<PanGesture> m_pan;
    base::RunLoop::Token m_animationToken = 0;
    base::RunLoop::Token m_decelerationToken = 0;
};

} // namespace ui
