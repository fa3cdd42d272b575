/*
 * Runs the shake. shake resets m_endShaking, starts the wobble and plays the sound. Each wobble
 * step is one committed animation, and its end calls animationDidStop, which runs the next step,
 * so the animation delegate drives the loop. The last step resets the phone picture and sends the
 * prize request through loadShakeFendra. The request's reply has the host show the result popup.
 */
#include "app/envelopes/shake/QNShakePrizeFlow.h"

#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeBalanceFlow.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/envelopes/shake/QNShakeSounds.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/ViewAnimator.h"

namespace app {

QNShakePrizeFlow::QNShakePrizeFlow(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeBalanceFlow> balance,
    std::shared_ptr<QNShakeBindFlow> bind)
    : m_host(std::move(host))
    , m_balance(std::move(balance))
    , m_bind(std::move(bind))
{
}

std::shared_ptr<QNShakePrizeFlow> QNShakePrizeFlow::create(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeBalanceFlow> balance,
    std::shared_ptr<QNShakeBindFlow> bind)
{
    return std::shared_ptr<QNShakePrizeFlow>(new QNShakePrizeFlow(std::move(host), std::move(balance), std::move(bind)));
}

void QNShakePrizeFlow::shake()
{
    m_endShaking = false;
    shakeAnmation();
    playShakeSound();
}

void QNShakePrizeFlow::shakeAnmation()
{
    auto host = m_host.lock();
    if (!host)
        return;
    // A result popup on show ends the wobble before any step is animated.
    if (host->hasShakeResultView()) {
        m_endShaking = true;
        return;
    }
    auto const& panel = host->shakeView();
    if (!panel || m_endShaking)
        return;
    auto phone = panel->phoneImgView();
    if (!phone)
        return;
    ui::ViewAnimator::beginAnimations(wobbleContext);
    // The picture's tag counts the steps. Tags 0, 1 and 2 become 1, 2 and 3 and rotate to +, − and
    // + the angle, since an odd step+1 gives the positive angle. A tag of 3 resets the picture, so
    // there are four animations in all.
    int const step = phone->tag();
    if (step > 2) {
        phone->setTransform(ui::Transform::identity());
        phone->setTag(0);
        m_endShaking = true;
        auto model = host->homeModel();
        // Skipped while a request is in flight; loadShakeFendra checks this again itself.
        if (model && !model->isShakingRequest())
            loadShakeFendra();
    } else {
        phone->setTag(step + 1);
        phone->setTransform(ui::Transform::rotation((step + 1) % 2 == 1 ? wobbleAngle : -wobbleAngle));
        m_endShaking = false;
    }
    ui::ViewAnimator::setAnimationDuration(wobbleStep);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    // The final reset step still commits with m_endShaking set, so the next animationDidStop
    // returns at the m_endShaking check and the loop stops.
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNShakePrizeFlow>(shared_from_this()));
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, panel);
    ui::ViewAnimator::commitAnimations();
}

void QNShakePrizeFlow::animationDidStop(std::string const& context, bool)
{
    // Keeps this flow alive through the next step even if its other references go meanwhile.
    auto protector = shared_from_this();
    if (context == wobbleContext)
        shakeAnmation();
}

void QNShakePrizeFlow::playShakeSound()
{
    auto host = m_host.lock();
    if (host && !host->hasShakeResultView())
        QNShakeSounds::playShake();
}

void QNShakePrizeFlow::checkGetFendraPlaySound()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model)
        return;
    auto const& coupon = model->couponItem();
    if (model->addPrice() != 0 || model->addPriceNotLogin() != 0 || (coupon && coupon->vo))
        QNShakeSounds::playResult(true);
}

void QNShakePrizeFlow::loadShakeFendra()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model || model->isShakingRequest() || !host->isCanShake())
        return;
    // A prize won signed out is claimed after the sign-in.
    bool const signedOut = host->needLogin();
    // needLogin sets isNotLogin when nobody is signed in; this explicit set also clears it for a
    // signed-in user.
    host->setIsNotLogin(signedOut);
    m_bind->setIsBidingPhone(false);
    // A new shake forgets the previous win's amounts before the request, so a failed request
    // leaves no prize to claim.
    model->setAddPriceNotLogin(0);
    model->setAddPrice(0);
    // No chances left: the toast, and a day check that reloads the chances if the day has changed.
    if (model->totalShake() == 0) {
        host->showToastView();
        m_balance->isDiffierentDay();
        return;
    }
    host->showLoading();
    auto weak = base::weakFrom(this);
    auto completion = [weak](base::Value const&) {
        auto self = weak.lock();
        auto host = self ? self->m_host.lock() : nullptr;
        if (!host)
            return;
        host->hideLoading();
        self->checkGetFendraPlaySound();
        host->showShakeResultView();
        host->freshShakeNumberAndFendraCategoryView();
    };
    // The failure needs only the host, so it captures the host weakly rather than this flow.
    std::weak_ptr<QNShakeFlowHost> weakHost = m_host;
    auto failure = [weakHost](kd::KDErrorDescription const&) {
        auto host = weakHost.lock();
        if (!host)
            return;
        host->showNetError();
        host->hideLoading();
    };
    // The sign-in state read above picks the signed-out or signed-in request.
    if (signedOut) {
        model->loadShakeResultNotLogin({}, completion, failure);
        return;
    }
    model->loadShakeResult({}, completion, failure);
}

} // namespace app
