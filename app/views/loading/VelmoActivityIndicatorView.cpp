/*
 * Runs the app's spinner, a hidden image view that fills the bounds. startAnimating shows it,
 * turns it one full turn every 0.8 seconds without end and plays its own frames at 0.3 seconds
 * each. stopAnimating removes the layer animations and hides it again. m_animating guards both
 * calls, so a repeated call does nothing. Two default-centre observers stop the spin when the app
 * resigns active and restart it on activation only if it was spinning then. The destructor removes
 * them.
 */
#include "app/views/loading/VelmoActivityIndicatorView.h"

#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"

#include <limits>

namespace app {

namespace {

// One full turn in radians. The rotation runs from 0 to this value every turnDuration seconds.
constexpr double fullTurn = 6.2831855;
constexpr double turnDuration = 0.8;
constexpr double frameAnimationDuration = 0.3;

} // namespace

std::shared_ptr<VelmoActivityIndicatorView> VelmoActivityIndicatorView::create(int style)
{
    auto view = base::allocate<VelmoActivityIndicatorView>();
    // The style initialiser only sets a zero frame, so the style argument is dropped.
    view->initWithActivityIndicatorStyle(style);
    return view;
}

void VelmoActivityIndicatorView::initWithActivityIndicatorStyle(int)
{
    initWithFrame({});
}

VelmoActivityIndicatorView::~VelmoActivityIndicatorView()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoActivityIndicatorView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    auto imageView = ui::ImageView::create(bounds());
    imageView->setHidden(true);
    addSubview(imageView);
    m_centerImageView = imageView;

    // Both observers are registered with a weak reference to this view, both as the observer and
    // in the bound callback.
    auto weak = base::weakFrom(this);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(weak, base::notifications::applicationDidBecomeActive, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const&) {
        self->appActivate();
    }));
    center.addObserver(weak, base::notifications::applicationWillResignActive, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const&) {
        self->appWillResignActivate();
    }));
}

void VelmoActivityIndicatorView::appActivate()
{
    if (m_wasAnimatingOnResign)
        startAnimating();
}

void VelmoActivityIndicatorView::appWillResignActivate()
{
    // This is read before stopping, because stopAnimating clears m_animating and isAnimating would
    // then read false.
    m_wasAnimatingOnResign = isAnimating();
    stopAnimating();
}

void VelmoActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    // The flag is set before the image view check. With no image view the view still reports
    // animating, and stopAnimating still clears the flag.
    m_animating = true;
    auto imageView = centerImageView();
    if (!imageView)
        return;
    imageView->setHidden(false);
    auto spin = ui::LayerAnimation::basic("transform.rotation.z", 0.0, fullTurn, turnDuration);
    spin.autoreverses = false;
    // The largest float repeat count, so the spin runs until stopAnimating removes it.
    spin.repeatCount = std::numeric_limits<float>::max();
    imageView->layer()->addAnimation(spin, spinKey);
    imageView->setAnimationDuration(frameAnimationDuration);
    imageView->startAnimating();
}

void VelmoActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    if (auto imageView = centerImageView()) {
        // Removes every layer animation, including the spin under spinKey.
        imageView->layer()->removeAllAnimations();
        imageView->stopAnimating();
        imageView->setHidden(true);
    }
    m_animating = false;
}

void VelmoActivityIndicatorView::layoutSubviews()
{
    auto imageView = centerImageView();
    if (!imageView)
        return;
    imageView->setFrame(bounds());
    // Restarts the frame animation when the view counts as animating but its picture's frames have
    // stopped. The layer spin is not added again here.
    if (m_animating && !imageView->isAnimating())
        imageView->startAnimating();
}

} // namespace app
