/*
 * Extends the platform HUD with a spinning custom view. The spin is started when the indicators
 * are rebuilt and started again when the application becomes active. m_customLoading records
 * whether the spin was started, so start and stop each act only once until the flag changes.
 */
#include "framework/KDUI/KDProgressHud.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Layer.h"

#include <limits>

namespace kd {

// The observer is removed first, so no did-become-active callback runs during teardown.
KDProgressHud::~KDProgressHud()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
    stopCustomLoading();
}

void KDProgressHud::initWithFrame(ui::Rect frame)
{
    ui::ProgressHud::initWithFrame(frame);
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::applicationDidBecomeActive, nullptr,
        [this](base::Notification const&) { applicationBecomeActive(); });
}

bool KDProgressHud::wantsRotation() const
{
    return mode() == ui::ProgressHudMode::CustomView && customView() && tag() == customLoadingTag;
}

void KDProgressHud::updateIndicators()
{
    ui::ProgressHud::updateIndicators();
    if (wantsRotation())
        startCustomLoading();
}

// The flag keeps the animation from being added twice. It is set even when there is no custom view
// yet.
void KDProgressHud::startCustomLoading()
{
    if (m_customLoading)
        return;
    m_customLoading = true;
    if (!customView())
        return;
    // One full turn, from 0 to 2π, every 0.8 seconds, repeated without end.
    auto rotation = ui::LayerAnimation::basic("transform.rotation.z", 0.0, 6.2831855, 0.8);
    rotation.autoreverses = false;
    rotation.repeatCount = std::numeric_limits<float>::max();
    customView()->layer()->addAnimation(rotation, rotationKey);
}

void KDProgressHud::stopCustomLoading()
{
    if (!m_customLoading)
        return;
    m_customLoading = false;
    if (customView())
        customView()->layer()->removeAllAnimations();
}

// Clears the flag, because start would otherwise return at once; this way the animation is added
// again.
void KDProgressHud::applicationBecomeActive()
{
    if (!wantsRotation())
        return;
    m_customLoading = false;
    startCustomLoading();
}

} // namespace kd
