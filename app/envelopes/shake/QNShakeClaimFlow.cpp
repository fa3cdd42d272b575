/*
 * Drives a pending signed-out win to the server. checkShowCodeView chooses between the SMS popup
 * and a direct claim. loadAddFendra either detours through the binding flow or sends the claim
 * key, and the reply's status goes to claimedCoupon or claimedEnvelope. The success path and the
 * refusal path share the answered lambda, so each answered claim hides loading and runs endClaim
 * once. Every callback locks the flow and the host weakly and does nothing when either is gone.
 */
#include "app/envelopes/shake/QNShakeClaimFlow.h"

#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/envelopes/shake/QNShakeVerifyFlow.h"
#include "framework/Network/KDErrorDescription.h"

#include <optional>

namespace app {

QNShakeClaimFlow::QNShakeClaimFlow(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeVerifyFlow> verify,
    std::shared_ptr<QNShakeBindFlow> bind)
    : m_host(std::move(host))
    , m_verify(std::move(verify))
    , m_bind(std::move(bind))
{
}

std::shared_ptr<QNShakeClaimFlow> QNShakeClaimFlow::create(std::weak_ptr<QNShakeFlowHost> host, std::shared_ptr<QNShakeVerifyFlow> verify,
    std::shared_ptr<QNShakeBindFlow> bind)
{
    return std::shared_ptr<QNShakeClaimFlow>(new QNShakeClaimFlow(std::move(host), std::move(verify), std::move(bind)));
}

void QNShakeClaimFlow::checkShowCodeView()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    // With nobody signed in there is nothing to check or claim yet.
    if (!model || host->needLogin())
        return;
    // The SMS popup shows only for a signed-out win of at least verifyThreshold, with the model's
    // switch on, a phone bound and no binding detour in progress. For example, 5 shows the popup
    // and 4 goes straight to the claim.
    if (model->addPriceNotLogin() >= verifyThreshold && model->verifySwitch() && host->isNotLogin() && !QNShakeBindFlow::needBidPhone()
        && !m_bind->isBidingPhone()) {
        m_verify->showVerifyCodeView();
        m_verify->freshVerifyCodeViewStatus(true);
        return;
    }
    loadAddFendra();
}

void QNShakeClaimFlow::loadAddFendra()
{
    auto host = m_host.lock();
    auto model = host ? host->homeModel() : nullptr;
    if (!model)
        return;
    // A win is waiting but the user has no phone. The first call opens the binding page. A call
    // while the detour is marked clears the mark instead of opening the page again.
    if (QNShakeBindFlow::needBidPhone() && (model->addPrice() != 0 || model->addPriceNotLogin() != 0)) {
        if (!m_bind->isBidingPhone())
            m_bind->gotoBidPhone();
        else
            m_bind->setIsBidingPhone(false);
        return;
    }
    // Past this point the user has a phone or there is no amount, so the detour mark is cleared
    // either way.
    m_bind->setIsBidingPhone(false);
    if (host->needLogin() || QNShakeBindFlow::needBidPhone())
        return;
    bool const coupon = model->couponItem() && model->couponItem()->vo;
    // Both amounts below 1 and no coupon mean nothing was won, for example addPrice 0 and
    // addPriceNotLogin 0.
    if (model->addPrice() < 1 && model->addPriceNotLogin() < 1 && !coupon)
        return;
    // Only a win made signed out has a claim key; with none there is nothing to claim.
    if (!model->apikey() || model->apikey()->empty())
        return;
    host->showLoading();
    // Held weakly, so a reply arriving after the flow has gone does nothing.
    auto weak = base::weakFrom(this);
    // The server's answer, a status (none when the reply has none), ends the claim.
    auto const answered = [coupon](QNShakeClaimFlow& self, QNShakeFlowHost& host, std::optional<int> status) {
        host.hideLoading();
        if (status)
            coupon ? self.claimedCoupon(*status) : self.claimedEnvelope(*status);
        self.endClaim();
    };
    model->loadAddFendraResult(
        {},
        [weak, answered](base::Value const& reply) {
            auto self = weak.lock();
            auto host = self ? self->m_host.lock() : nullptr;
            if (!host)
                return;
            // A reply without a status hides loading and ends the claim without any tip.
            answered(*self, *host, reply.contains("status") ? std::optional(reply["status"].toInt()) : std::nullopt);
        },
        [weak, coupon, answered](kd::KDErrorDescription const& error) {
            auto self = weak.lock();
            auto host = self ? self->m_host.lock() : nullptr;
            if (!host)
                return;
            // The server answered and refused the claim (a win claimed already, an expired key):
            // that is the claim's answer, not a network error.
            if (QNFendraService::isRefusal(error))
                return answered(*self, *host, error.errorCode);
            // Any other error shows the network alert. For a coupon, the popups are left as they
            // are.
            host->showNetError();
            host->hideLoading();
            // The popups go and the dimming with them: a mask left up would refuse every shake
            // and take every touch once the alert is answered.
            if (!coupon)
                self->closeClaimPopups(*host);
            self->endClaim();
        });
}

void QNShakeClaimFlow::claimedCoupon(int status)
{
    auto host = m_host.lock();
    if (!host)
        return;
    // For a coupon, only status 1 counts as success; any other code shows the failure tip.
    if (status != 1)
        return host->showTextTipAfter(2.0, "领取失败");
    host->loadMyFendra();
    host->loadFendraConfig();
    host->showTextTipAfter(2.0, "领取成功");
}

void QNShakeClaimFlow::claimedEnvelope(int status)
{
    auto host = m_host.lock();
    if (!host)
        return;
    switch (status) {
    case 1:
        host->showTextTipAfter(2.0, "领取成功");
        host->loadMyFendra();
        host->loadFendraConfig();
        closeClaimPopups(*host);
        break;
    // -2 is a wrong code. The popup stays with its state refreshed to failure. Setting
    // addPriceNotLogin to verifyThreshold makes the next checkShowCodeView pass its threshold test
    // again.
    case -2:
        m_verify->freshVerifyCodeViewStatus(false);
        host->showTextTipAfter(2.0, "验证码错误，请检查后重新输入");
        if (auto model = host->homeModel())
            model->setAddPriceNotLogin(verifyThreshold);
        break;
    // -1 means no chances are left: the balance and config reload, the popups close, and the
    // no-chances toast shows.
    case -1:
        host->loadMyFendra();
        host->loadFendraConfig();
        closeClaimPopups(*host);
        host->showToastView();
        break;
    // Any other status closes the popups, shows the failure tip, and raises addPriceNotLogin to
    // verifyThreshold, as a wrong code does.
    default:
        closeClaimPopups(*host);
        host->showTextTipAfter(2.0, "领取失败");
        if (auto model = host->homeModel())
            model->setAddPriceNotLogin(verifyThreshold);
        break;
    }
}

void QNShakeClaimFlow::closeClaimPopups(QNShakeFlowHost& host)
{
    m_verify->closeVerifyCodeView();
    host.closeSuccessGetFendraView();
    host.hideResultMaskView();
}

void QNShakeClaimFlow::endClaim()
{
    auto host = m_host.lock();
    // Only a signed-in user's flag is cleared; with nobody signed in, isNotLogin stays set.
    if (host && !host->needLogin())
        host->setIsNotLogin(false);
}

} // namespace app
