/*
 * Runs the drawer. viewDidLoad builds three stacked views and wires one tap and two pans, and a
 * subclass attaches the pages afterwards through initChildControllers. The pan handler,
 * closeSideBar, moveCenterView and leftItemClick then move the centre view by its transform,
 * keeping the cover's frame, visibility and tap gesture in step with it.
 */
#include "app/shell/drawer/QNSliderVCL.h"

#include "platform/base/BindWeak.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"

namespace app {

void QNSliderVCL::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Pans are acted on only from here on, once the views are about to exist; before that
    // moveViewWithGesture ignores them.
    m_canMoveWithGesture = true;
    initSubViews();
    // The gestures take this controller as target, so the controller must already be owned by a
    // shared_ptr when the view loads.
    auto self = std::static_pointer_cast<QNSliderVCL>(shared_from_this());

    m_blackCoverTapGesture = ui::TapGesture::create();
    m_blackCoverTapGesture->addTarget(self, &QNSliderVCL::closeSideBar);
    m_blackCoverTapGesture->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    m_blackCoverView->addGestureRecognizer(m_blackCoverTapGesture);
    // The tap starts disabled; showCover or the completion of moveCenterView turns it on.
    m_blackCoverTapGesture->setEnabled(false);

    m_centerPanGesture = ui::PanGesture::create();
    m_centerPanGesture->addTarget(self, &QNSliderVCL::moveViewWithGesture);
    m_centerView->addGestureRecognizer(m_centerPanGesture);

    m_blackCoverPanGesture = ui::PanGesture::create();
    m_blackCoverPanGesture->addTarget(self, &QNSliderVCL::moveViewWithGesture);
    m_blackCoverView->addGestureRecognizer(m_blackCoverPanGesture);
}

void QNSliderVCL::initSubViews()
{
    auto root = view();
    auto const bounds = root->bounds();
    m_leftView = ui::View::create(bounds);
    root->addSubview(m_leftView);
    m_centerView = ui::View::create(bounds);
    root->addSubview(m_centerView);
    m_blackCoverView = ui::View::create(bounds);
    m_blackCoverView->setBackgroundColor(ui::Color::clear());
    // The cover is added last so it lies above the centre view.
    m_blackCoverView->setHidden(true);
    root->addSubview(m_blackCoverView);
}

void QNSliderVCL::putChild(std::shared_ptr<ui::ViewController> const& child, ui::View& holder)
{
    if (!child)
        return;
    addChildViewController(child);
    auto childView = child->view();
    // Both pages take the centre view's frame; called from viewDidLoad, before any transform, this
    // equals the root bounds.
    childView->setFrame(m_centerView->frame());
    holder.addSubview(childView);
    child->didMoveToParentViewController(this);
}

void QNSliderVCL::initChildControllers()
{
    // Without the holders, before the view has loaded, nothing is attached, and putChild skips a
    // missing page.
    if (!m_centerView)
        return;
    putChild(m_leftVCL, *m_leftView);
    putChild(m_centerVCL, *m_centerView);
}

ui::Transform QNSliderVCL::transformWithDirection(int direction)
{
    switch (direction) {
    case closed:
        return ui::Transform::identity();
    case open:
        // Open means shifted openTranslation (190) points to the right and scaled to openScale
        // (0.7).
        return ui::Transform::translation(openTranslation, 0).scaled(openScale, openScale);
    default:
        return ui::Transform { 0, 0, 0, 0, 0, 0 };
    }
}

void QNSliderVCL::showCover(bool shown)
{
    m_blackCoverView->setHidden(!shown);
    m_blackCoverTapGesture->setEnabled(shown);
}

void QNSliderVCL::moveViewWithGesture(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGesture*>(&recognizer);
    if (!m_canMoveWithGesture || !pan || !m_centerView)
        return;
    switch (pan->state()) {
    case ui::GestureState::Began:
        // The drag starts from the centre view's current x shift, so dragging the cover of an open
        // drawer continues from 190 rather than from 0.
        m_currentTranslateX = m_centerView->transform().tx;
        break;
    case ui::GestureState::Changed: {
        double const t = pan->translationInView(m_centerView.get()).x;
        double const x = t + m_currentTranslateX;
        double const f = m_centerView->frame().x();
        // A move goes on only when the target x is not left of closed, or when the drag heads left
        // while the page is still shifted right.
        if (!(x >= 0 || (t < 0 && f > 0)))
            break;
        double translation = x;
        // The scale follows the frame's left edge f from before this move. With f = 95 it is 1 -
        // 0.3 × 95 / 190 = 0.85, and from f = 190 on it stays 0.7. A target past 190 is pinned to
        // the open pose, and one below 0 to the closed pose.
        double scale = f < openTranslation ? 1 - (1 - openScale) * f / openTranslation : openScale;
        if (x > openTranslation) {
            translation = openTranslation;
            scale = openScale;
        } else if (x < 0) {
            translation = 0;
            scale = 1;
        }
        m_centerView->setTransform(ui::Transform::translation(translation, 0).scaled(scale, scale));
        m_blackCoverView->setHidden(false);
        // The cover shows and follows the page as soon as it moves, but its tap stays off until a
        // release opens the drawer.
        m_blackCoverView->setFrame(m_centerView->frame());
        break;
    }
    case ui::GestureState::Ended: {
        double const x = pan->translationInView(m_centerView.get()).x + m_currentTranslateX;
        // On release, a total shift of up to snapDistance (100) snaps closed without animation.
        // Anything further, say 120, animates fully open and enables the cover's tap.
        if (x <= snapDistance) {
            m_centerView->setTransform(transformWithDirection(closed));
            showCover(false);
            break;
        }
        ui::ViewAnimator::beginAnimations("");
        m_centerView->setTransform(transformWithDirection(open));
        m_blackCoverView->setFrame(m_centerView->frame());
        ui::ViewAnimator::commitAnimations();
        showCover(true);
        break;
    }
    default:
        break;
    }
}

void QNSliderVCL::closeSideBar()
{
    auto self = std::static_pointer_cast<QNSliderVCL>(shared_from_this());
    ui::View::animate(
        closeDuration,
        [self] {
            // The animation closure holds the controller strongly. The completion holds it weakly
            // and hides the cover only if the controller still exists.
            self->m_centerView->setTransform(ui::Transform::identity());
            self->m_blackCoverView->setFrame(self->m_centerView->frame());
        },
        base::bindWeak(std::weak_ptr<QNSliderVCL>(self), [](auto const& slider, bool) {
            slider->showCover(false);
        }));
}

void QNSliderVCL::moveCenterView(double duration, ui::Transform const& transform)
{
    auto self = std::static_pointer_cast<QNSliderVCL>(shared_from_this());
    ui::View::animate(
        duration,
        [self, transform] {
            self->m_centerView->setTransform(transform);
            self->m_blackCoverView->setFrame(self->m_centerView->frame());
            self->m_blackCoverView->setHidden(false);
        },
        base::bindWeak(std::weak_ptr<QNSliderVCL>(self), [](auto const& slider, bool) {
            // Here the tap is enabled only when the animation completes, whereas leftItemClick
            // enables it at once.
            slider->m_blackCoverTapGesture->setEnabled(true);
        }));
}

void QNSliderVCL::leftItemClick()
{
    ui::ViewAnimator::beginAnimations("");
    m_centerView->setTransform(transformWithDirection(open));
    m_blackCoverView->setFrame(m_centerView->frame());
    // showCover runs inside the animation block, so the cover shows and its tap is on as soon as
    // the drawer starts opening.
    showCover(true);
    ui::ViewAnimator::commitAnimations();
}

} // namespace app
