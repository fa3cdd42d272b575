/*
 * Pays an already prepared record through Alipay or WeChat. simpleAlixPay numbers each Alipay
 * payment and stores the callbacks, and onAlipayResult answers only the latest number; weixinPay
 * hands the request to WeChat or shows the install alert. setPayFinishBVO must be called first,
 * since a missing or refused record starts no payment.
 */
#include "app/orders/payment/VelmoCorePayModel.h"

#include "app/orders/payment/PaymentSteps.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"

namespace app {

void VelmoCorePayModel::simpleAlixPay(PaySuccessBlock success, PayFailBlock failure)
{
    if (!m_payFinishBVO || !m_payFinishBVO->successful)
        return;
    m_paySuccessBlock = std::move(success);
    m_payFailBlock = std::move(failure);
    // Numbers grow per model: a first payment is 1 and a second 2, so an answer for 1 that arrives
    // after the second started is ignored.
    auto const payment = m_paymentInFlight = ++m_lastPayment;
    auto const orderText = m_payFinishBVO->alixPayBVO ? m_payFinishBVO->alixPayBVO->alixStr() : std::string();
    sdk::Alipay::shared().pay(orderText, payment::alipayReturnScheme(), base::bindWeak(this, [payment](auto const& self, std::string const& resultText) {
        self->onAlipayResult(payment, resultText);
    }));
}

void VelmoCorePayModel::onAlipayResult(std::uint64_t payment, std::string const& resultText)
{
    if (payment != m_paymentInFlight)
        return;
    // Cleared before the callbacks run, so a repeated answer for the same payment is ignored.
    m_paymentInFlight = 0;
    auto protector = shared_from_this();
    auto const outcome = payment::readAlipayResult(resultText);
    if (outcome.paid) {
        // Copied first, so a callback that replaces the stored block, or releases the model (hence
        // the protector), does not destroy the function being called.
        if (auto const success = m_paySuccessBlock)
            success();
        return;
    }
    kd::KDErrorDescription error;
    error.errorMessage = outcome.message;
    if (auto const failure = m_payFailBlock)
        failure(error);
}

void VelmoCorePayModel::weixinPay(PaySuccessBlock success, PayFailBlock failure)
{
    if (!m_payFinishBVO || !m_payFinishBVO->successful) {
        kd::KDErrorDescription error;
        error.errorMessage = VelmoPaymentCreateOrderModel::payFailedMessage;
        if (failure)
            failure(error);
        return;
    }
    m_payFailBlock = std::move(failure);
    // A newer payment ends the wait for an Alipay answer.
    m_paymentInFlight = 0;
    if (!sdk::Wechat::isInstalled()) {
        // No delegate: the buttons only close the alert.
        payment::showWeixinMissingAlert({});
        return;
    }
    m_paySuccessBlock = std::move(success);
    sdk::Wechat::sendRequest(payment::weixinPayRequest(m_payFinishBVO->weixinBVO ? *m_payFinishBVO->weixinBVO : VelmoPaymentPayFinishWeixinBVO()));
}

} // namespace app
