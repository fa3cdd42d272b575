/*
 * Draws the browser's load bar and moves it only forward. A timed creep of small steps fills the
 * start until real reports take over, and a fade ends it. setProgress2 keeps rescheduling itself
 * on the main loop.
 */
#include "framework/KDUI/Web/KDWebViewProgressBar.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/base/BindWeak.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/RecordingContext.h"

namespace kd {

void KDWebViewProgressBar::initWithFrame(ui::Rect frame)
{
    ui::ProgressBar::initWithFrame(frame);
    m_tintColor = ui::Color::rgba(0.2, 0.6, 1.0, 1.0);
    if (isSystemVersionAtLeast("5"))
        setTrackTintColor(ui::Color::clear());
}

void KDWebViewProgressBar::setProgress(double progress, bool animated)
{
    // Reports between 0 and creepLimit are left to the creep, e.g. 0.05 is dropped.
    if (progress > 0 && progress < creepLimit)
        return;
    if (!animated && progress <= this->progress())
        return;
    ui::ProgressBar::setProgress(progress, animated);
}

void KDWebViewProgressBar::setProgress2(double value)
{
    // A report that has already carried the bar past this step ends the creep; 0 always passes.
    if (value > 0 && value < progress())
        return;
    if (value >= creepLimit)
        return;
    // The creep's values lie below what setProgress takes, so they go to the bar directly.
    ui::ProgressBar::setProgress(value, /*animated=*/false);
    // The next value is fixed now, one step higher; a bar freed meanwhile ends the chain.
    base::RunLoop::main().postDelayed(creepInterval, base::bindWeak(this, [next = value + creepStep](auto const& self) {
        self->setProgress2(next);
    }));
}

void KDWebViewProgressBar::hideWithFadeOut(std::function<void()> completion)
{
    auto self = base::sharedFrom(this);
    ui::View::animate(
        fadeDuration, [self] { self->setAlpha(0); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void KDWebViewProgressBar::draw(ui::Rect rect, ui::RecordingContext& context)
{
    context.setLineCap(ui::LineCap::Square);
    context.setFillColor(m_tintColor);
    // Only the filled share is painted, e.g. progress 0.25 on a 320-wide bar fills 80 points; the
    // track is left undrawn.
    context.fillRect({ rect.origin, { rect.width() * progress(), rect.height() } });
}

} // namespace kd
