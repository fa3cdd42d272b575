/*
 * Keeps the scroll offset as the bounds origin and moves it three ways: directly through
 * setContentOffset, by a pan whose moves handlePan turns into offsets with rubber-band resistance
 * past the edges, and by a stepped deceleration that finishDrag starts when a drag ends. Every
 * path ends in setBounds, which tells the subclass and then the delegate. A drag runs Began,
 * Changed, then Ended, Cancelled or Failed; m_dragging is set only on a Began that scrolling
 * allows, and the later states do nothing without it. Timed work is posted on the main run loop,
 * and its tokens are kept so it can be cancelled.
 */
#include "platform/ui/ScrollView.h"

#include "platform/base/BindWeak.h"
#include "platform/ui/Motion.h"
#include "platform/ui/PanGesture.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The pan is created and wired to handlePan here, so drags work only after this runs.
void ScrollView::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setClipsToBounds(true);
    m_pan = PanGesture::create();
    m_pan->addTarget(base::sharedFrom(this), &ScrollView::handlePan);
    addGestureRecognizer(m_pan);
}

// Cancels a pending animation end and deceleration step so neither runs after the view is gone.
ScrollView::~ScrollView()
{
    auto& loop = base::RunLoop::main();
    if (m_animationToken)
        loop.cancel(m_animationToken);
    if (m_decelerationToken)
        loop.cancel(m_decelerationToken);
}

// A new frame may change the bounds size, so the sizes before and after are compared to call
// sizeDidChange only on a real change.
void ScrollView::setFrame(Rect frame)
{
    Size old = bounds().size;
    View::setFrame(frame);
    if (bounds().size != old)
        sizeDidChange();
}

void ScrollView::setBounds(Rect newBounds)
{
    Rect old = bounds();
    View::setBounds(newBounds);
    if (old.size != newBounds.size)
        sizeDidChange();
    // A bounds change that keeps the origin is not a scroll and notifies nobody.
    if (old.origin == newBounds.origin)
        return;
    // Keeps the view alive while the subclass and delegate run.
    auto protector = base::sharedFrom(this);
    offsetDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentSize(Size size)
{
    m_contentSize = size;
}

void ScrollView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    m_pan->setEnabled(on);
}

void ScrollView::setAutomaticTopInset(double inset)
{
    double change = inset - m_automaticTopInset;
    if (change == 0)
        return;
    // Read before the insets move. Example: going from 0 to 64 raises both top insets by 64 and
    // the minimum y from 0 to -64, so a content at y 0 is moved to -64.
    bool atTop = contentOffset().y == minimumOffset().y;
    m_automaticTopInset = inset;
    m_contentInset.top += change;
    m_indicatorInsets.top += change;
    if (atTop)
        setContentOffset({ contentOffset().x, minimumOffset().y });
}

// Offsets ------------------------------------------------------------------------------------

Point ScrollView::minimumOffset() const
{
    // Written as 0 - inset so that a zero inset gives 0, not -0.
    return { 0 - m_contentInset.left, 0 - m_contentInset.top };
}

Point ScrollView::maximumOffset() const
{
    Point min = minimumOffset();
    Size size = bounds().size;
    // Content plus trailing inset, less the bounds, never under the minimum. Example: content
    // height 1000 and bounds height 400 give a maximum y of 600; content 300 high gives -100,
    // raised to 0.
    return { std::max(min.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(min.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

Point ScrollView::clamped(Point offset) const
{
    Point min = minimumOffset(), max = maximumOffset();
    return { std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y) };
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // Motion stops before the equality check, so even a call with the current offset ends it.
    stopDeceleration();
    auto& loop = base::RunLoop::main();
    if (m_animationToken) {
        loop.cancel(m_animationToken);
        m_animationToken = 0;
    }
    if (offset == contentOffset())
        return;
    auto protector = base::sharedFrom(this);
    // Applied at once; with animated, only the end callback is delayed by scrollAnimationDuration.
    setBounds({ offset, bounds().size });
    if (!animated)
        return;
    m_animationToken = postMotionEnd(
        scrollAnimationDuration, base::bindWeak(this, [](auto const& self) {
            self->m_animationToken = 0;
            if (auto delegate = self->m_delegate.lock())
                delegate->scrollViewDidEndScrollingAnimation(*self);
        }));
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated)
{
    Rect visible = bounds();
    Point offset = visible.origin;
    // A rect starting before the visible part, or longer than it, aligns to its start; one running
    // past the visible end aligns its end. Example: visible y 0 to 400, rect at 350 with height
    // 100 gives offset 50.
    auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        if (start < visibleStart || length > visibleLength)
            return start;
        if (start + length > visibleStart + visibleLength)
            return start + length - visibleLength;
        return visibleStart;
    };
    offset.x = axis(rect.minX(), rect.width(), visible.minX(), visible.width());
    offset.y = axis(rect.minY(), rect.height(), visible.minY(), visible.height());
    offset = clamped(offset);
    if (offset == contentOffset())
        return;
    setContentOffset(offset, animated);
}

bool ScrollView::scrollToTop()
{
    if (!m_scrollsToTop)
        return false;
    auto delegate = m_delegate.lock();
    if (delegate && !delegate->scrollViewShouldScrollToTop(*this))
        return false;
    setContentOffset({ contentOffset().x, minimumOffset().y }, /*animated=*/true);
    // The delegate is read again, so one replaced during the did-scroll callbacks is the one told.
    if (auto current = m_delegate.lock())
        current->scrollViewDidScrollToTop(*this);
    return true;
}

// Drags ------------------------------------------------------------------------------------

bool ScrollView::beginDrag()
{
    // Goes through the recogniser, which may refuse to begin, instead of setting m_dragging
    // itself.
    return m_pan->fire(GestureState::Began, Point {});
}

void ScrollView::dragBy(Point distance)
{
    // Subtracting distance from the last translation makes handlePan's delta equal distance in
    // finger space.
    if (!m_dragging)
        return;
    // The finger moves against the content.
    m_pan->fire(GestureState::Changed, m_lastTranslation - distance, m_pan->velocityInView(this));
}

void ScrollView::dragTo(Point offset)
{
    if (!m_dragging)
        return;
    // Both offsets go to finger space, so past an edge the finger travels twice the content's
    // distance; m_dragTarget lets handlePan snap onto the exact offset.
    Point from = fingerPosition(contentOffset()), to = fingerPosition(offset);
    m_dragTarget = offset;
    dragBy({ to.x - from.x, to.y - from.y });
    m_dragTarget.reset();
}

void ScrollView::endDrag(Point velocity)
{
    if (!m_dragging)
        return;
    // Negated here and again in handlePan, so finishDrag receives the velocity passed in.
    m_pan->fire(GestureState::Ended, m_pan->translationInView(this), { -velocity.x, -velocity.y });
}

bool ScrollView::scrollsHorizontally() const
{
    if (maximumOffset().x > minimumOffset().x)
        return true;
    return m_bounces && m_bounceHorizontal;
}

bool ScrollView::scrollsVertically() const
{
    if (maximumOffset().y > minimumOffset().y)
        return true;
    return m_bounces && m_bounceVertical;
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    if (&recognizer != m_pan.get())
        return View::gestureRecognizerShouldBegin(recognizer);
    // The dominant axis of the opening velocity decides; equal components, zero included, let the
    // pan begin.
    Point const velocity = m_pan->velocityInView(this);
    if (std::abs(velocity.x) > std::abs(velocity.y))
        return scrollsHorizontally();
    if (std::abs(velocity.y) > std::abs(velocity.x))
        return scrollsVertically();
    return true;
}

namespace {

// Where a finger free of resistance would have the content, for content at `offset`, and back.
double unresisted(double offset, double low, double high)
{
    // Inverse of resisted. With low 0, an offset of -20 is a finger at -40.
    if (offset < low)
        return low + (offset - low) / ScrollView::rubberBandFraction;
    if (offset > high)
        return high + (offset - high) / ScrollView::rubberBandFraction;
    return offset;
}

double resisted(double finger, double low, double high)
{
    // With low 0, a finger at -40 puts the content at -20.
    if (finger < low)
        return low + (finger - low) * ScrollView::rubberBandFraction;
    if (finger > high)
        return high + (finger - high) * ScrollView::rubberBandFraction;
    return finger;
}

} // namespace

Point ScrollView::fingerPosition(Point offset) const
{
    Point min = minimumOffset(), max = maximumOffset();
    return { unresisted(offset.x, min.x, max.x), unresisted(offset.y, min.y, max.y) };
}

Point ScrollView::offsetForFinger(Point finger) const
{
    Point min = minimumOffset(), max = maximumOffset();
    return { resisted(finger.x, min.x, max.x), resisted(finger.y, min.y, max.y) };
}

void ScrollView::handlePan()
{
    auto protector = base::sharedFrom(this);
    switch (m_pan->state()) {
    case GestureState::Began: {
        // A refused begin leaves m_dragging false, so the rest of this drag is ignored.
        if (!m_scrollEnabled)
            return;
        stopDeceleration();
        m_lastTranslation = m_pan->translationInView(this);
        m_dragging = true;
        if (auto delegate = m_delegate.lock())
            delegate->scrollViewWillBeginDragging(*this);
        return;
    }
    case GestureState::Changed: {
        if (!m_dragging)
            return;
        Point translation = m_pan->translationInView(this);
        Point delta = m_lastTranslation - translation;
        m_lastTranslation = translation;
        // Each move starts from where the content is, so insets changed during the drag (a
        // pull-to-refresh header opening or closing) move the edges under the finger.
        Point current = contentOffset();
        Point finger = fingerPosition(current);
        // Example with top edge 0: content at -20 is a finger at -40; a delta of -10 takes it to
        // -50, the content to -25.
        Point offset = offsetForFinger({ finger.x + delta.x, finger.y + delta.y });
        if (m_dragTarget) {
            // Going to the finger's place and back may leave a rounding error behind.
            if (std::abs(offset.x - m_dragTarget->x) < 1e-9)
                offset.x = m_dragTarget->x;
            if (std::abs(offset.y - m_dragTarget->y) < 1e-9)
                offset.y = m_dragTarget->y;
        }
        if (!m_bounces)
            offset = clamped(offset);
        // A non-scrolling axis keeps its value whatever the delta.
        if (!scrollsHorizontally())
            offset.x = current.x;
        if (!scrollsVertically())
            offset.y = current.y;
        setBounds({ offset, bounds().size });
        return;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
    case GestureState::Failed: {
        if (!m_dragging)
            return;
        Point velocity = m_pan->velocityInView(this);
        finishDrag({ -velocity.x, -velocity.y });
        return;
    }
    case GestureState::Possible:
        return;
    }
}

Point ScrollView::pageTarget(Point velocity) const
{
    Size page = bounds().size;
    Point offset = contentOffset();
    // Index rounds up for positive speed, down for negative, to nearest when still. Example: width
    // 320, x 400 is page 1.25, giving 640, 320 or 320.
    auto axis = [](double position, double pageLength, double speed) {
        if (pageLength <= 0)
            return position;
        double index = position / pageLength;
        if (speed > 0)
            index = std::ceil(index);
        else if (speed < 0)
            index = std::floor(index);
        else
            index = std::round(index);
        return index * pageLength;
    };
    return clamped({ axis(offset.x, page.width, velocity.x), axis(offset.y, page.height, velocity.y) });
}

void ScrollView::finishDrag(Point velocity)
{
    // Without paging, a drag ending inside the range proposes no movement.
    Point proposed = m_paging ? pageTarget(velocity) : clamped(contentOffset());
    Point target = proposed;
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillEndDraggingWithVelocityTargetContentOffset(*this, velocity, target);
    // Cleared between the two callbacks, so did-end-dragging sees isDragging false.
    m_dragging = false;
    bool willDecelerate = target != contentOffset();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDraggingWillDecelerate(*this, willDecelerate);
    if (!willDecelerate)
        return;
    // Clamped again against the insets as they are after did-end-dragging.
    if (target == proposed && !m_paging)
        target = clamped(contentOffset());
    m_decelerating = true;
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDecelerating(*this);
    decelerate(target, m_paging ? pageSettleDuration : decelerationDuration);
}

// Moves to `target` in equal time steps along an ease-out curve, then ends the deceleration.
void ScrollView::decelerate(Point target, double duration)
{
    // At least one step: 0.5 s gives 10 steps, 0.3 s gives 6.
    int steps = std::max(1, static_cast<int>(std::lround(duration / decelerationStep)));
    Point start = contentOffset();
    // The step function holds itself weakly and each posted call holds it strongly, so the chain
    // lives while a step is pending.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = base::bindWeak(this, [weakStep = std::weak_ptr<std::function<void(int)>>(step), start, target, steps](auto const& self, int index) {
        if (!self->m_decelerating)
            return;
        self->m_decelerationToken = 0;
        double t = static_cast<double>(index) / steps;
        // Ease-out: at step 5 of 10 the content has covered 75% of the way; the last step lands
        // exactly on the target.
        double progress = 1 - (1 - t) * (1 - t);
        Point offset = index == steps ? target : Point { start.x + (target.x - start.x) * progress, start.y + (target.y - start.y) * progress };
        self->setBounds({ offset, self->bounds().size });
        if (index < steps) {
            auto next = weakStep.lock();
            // setBounds ran delegate code that may have stopped the deceleration, so the flag is
            // checked again.
            if (next && self->m_decelerating)
                self->m_decelerationToken = postMotionEnd(
                    decelerationStep, [next, index] { (*next)(index + 1); });
            return;
        }
        self->m_decelerating = false;
        if (auto delegate = self->m_delegate.lock())
            delegate->scrollViewDidEndDecelerating(*self);
    });
    m_decelerationToken = postMotionEnd(
        decelerationStep, [step] { (*step)(1); });
}

void ScrollView::stopDeceleration()
{
    if (!m_decelerating)
        return;
    // The flag also stops a step whose token is already spent.
    m_decelerating = false;
    if (m_decelerationToken)
        base::RunLoop::main().cancel(m_decelerationToken);
    m_decelerationToken = 0;
}

} // namespace ui
