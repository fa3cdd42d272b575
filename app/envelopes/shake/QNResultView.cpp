/*
 * Runs a popup's entrance and exit as begin/commit animation blocks with the popup as its own
 * delegate. Each block's context string routes the start and stop calls to the matching begin and
 * end hooks, which switch the super view's touches off and on, and the end of a dismissal removes
 * the popup. A delayed no-op that holds the popup keeps it alive across each animation.
 */
#include "app/envelopes/shake/QNResultView.h"

#include "platform/base/RunLoop.h"

#include "platform/ui/ViewAnimator.h"

namespace app {

namespace {

constexpr char const* showContext = "QNResultViewShow";
constexpr char const* dismissContext = "QNResultViewDismiss";

} // namespace

void QNResultView::keepAliveWhileAnimating(double duration)
{
    // The posted block holds a strong reference until 0.05 s after the animation ends (0.55 s for
    // a show, 0.53 s for a dismissal); the block itself does nothing.
    base::RunLoop::main().postDelayed(duration + 0.05, [keep = base::sharedFrom(this)] {});
}

void QNResultView::readyForShow(std::shared_ptr<ui::View> const& view)
{
    run(m_showMaskView);
    m_superView = view;
    if (auto card = realView()) {
        auto frame = card->frame();
        // Setting y to -height puts the card's bottom at the top edge, so the show animation drops
        // it in from out of sight.
        card->setFrame({ frame.x(), -frame.height(), frame.width(), frame.height() });
    }
    if (view) {
        view->addSubview(base::sharedFrom(this));
        view->bringSubviewToFront(base::sharedFrom(this));
    }
    showViewWithAnimation();
}

void QNResultView::showViewWithAnimation()
{
    keepAliveWhileAnimating(showDuration);
    ui::ViewAnimator::beginAnimations(showContext);
    ui::ViewAnimator::setAnimationDuration(showDuration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseOut);
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNResultView>(base::sharedFrom(this)));
    if (auto card = realView()) {
        auto frame = card->frame();
        auto const super = m_superView.lock();
        // Example: a super view 600 high, a card 300 high and originY 40 give (600 - 300) * 0.5 +
        // 40 * 0.5 = 170. Without a super view the height counts as 0.
        double const superHeight = super ? super->frame().height() : 0;
        m_realViewOriginY = (superHeight - frame.height()) * 0.5 + m_originY * 0.5;
        card->setFrame({ frame.x(), m_realViewOriginY, frame.width(), frame.height() });
    }
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, base::sharedFrom(this));
    ui::ViewAnimator::commitAnimations();
}

void QNResultView::dismissViewWithAnimation()
{
    keepAliveWhileAnimating(dismissDuration);
    ui::ViewAnimator::beginAnimations(dismissContext);
    ui::ViewAnimator::setAnimationDuration(dismissDuration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNResultView>(base::sharedFrom(this)));
    if (auto card = realView()) {
        auto frame = card->frame();
        // When the style is true the card slides fully off to the left. When it is false the card
        // drops to y = droppedY and keeps its x.
        if (m_dismissStyle)
            card->setFrame({ -frame.width(), frame.y(), frame.width(), frame.height() });
        else
            card->setFrame({ frame.x(), droppedY, frame.width(), frame.height() });
    }
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, base::sharedFrom(this));
    ui::ViewAnimator::commitAnimations();
}

void QNResultView::animationWillStart(std::string const& context)
{
    if (context == showContext)
        beginViewAnimation();
    else if (context == dismissContext)
        beginDissmissViewAnimation();
}

void QNResultView::animationDidStop(std::string const& context, bool)
{
    // The stop hooks can remove the popup from its super view, which may drop its last owner; this
    // reference keeps it alive until the hook returns.
    auto protector = base::sharedFrom(this);
    if (context == showContext)
        endViewAnimation();
    else if (context == dismissContext)
        endDissmissViewAnimation();
}

void QNResultView::beginViewAnimation()
{
    if (auto super = m_superView.lock())
        super->setUserInteractionEnabled(false);
}

void QNResultView::endViewAnimation()
{
    if (auto super = m_superView.lock())
        super->setUserInteractionEnabled(true);
}

void QNResultView::beginDissmissViewAnimation()
{
    if (auto super = m_superView.lock())
        super->setUserInteractionEnabled(false);
}

void QNResultView::endDissmissViewAnimation()
{
    // Removal comes before dismissMaskView, so the mask callback runs with the popup already gone
    // and the super view taking touches again.
    removeAfterDismissal();
    run(m_dismissMaskView);
}

void QNResultView::removeAfterDismissal()
{
    auto protector = base::sharedFrom(this);
    removeFromSuperview();
    if (auto super = m_superView.lock())
        super->setUserInteractionEnabled(true);
    m_superView.reset();
}

} // namespace app
