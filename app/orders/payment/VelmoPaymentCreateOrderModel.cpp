#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"

#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/payment/PaymentSteps.h"
#include "app/orders/payment/VelmoPaymentService.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace app {

namespace {

// Payment numbers, unique in the process.
std::uint64_t lastPayment = 0;
// The WeChat payment the app waits for. WeChat confirms one payment at a time and its response
// names none, so the latest request sent is the one a pay response answers; every model observes
// the responses, and only the one that sent it takes it.
std::uint64_t currentWeixinPayment = 0;

} // namespace

VelmoPaymentCreateOrderModel::~VelmoPaymentCreateOrderModel()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_paymentInFlight != 0 && currentWeixinPayment == m_paymentInFlight)
        currentWeixinPayment = 0;
}

void VelmoPaymentCreateOrderModel::init()
{
    KDModel::init();
    m_paymentService = VelmoPaymentService::create();
    m_addressManageService = VelmoAddressManageService::create();
    m_productCount = 1;
    m_payChannel = "alipay";
    auto weak = base::weakFrom(this);
    base::NotificationCenter::defaultCenter().addObserver(weak, kd::KDBAppWeixinDidResponseNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
            self->onWeixinPayResp(notification);
        }));
    m_getAddressError = false;
}

std::uint64_t VelmoPaymentCreateOrderModel::beginPayment(PaySuccessBlock success, PayFailBlock failure)
{
    m_paySuccessBlock = std::move(success);
    m_payFailBlock = std::move(failure);
    m_weixinInFlight = false;
    m_paymentInFlight = ++lastPayment;
    return m_paymentInFlight;
}

void VelmoPaymentCreateOrderModel::succeedPayment()
{
    if (currentWeixinPayment == m_paymentInFlight)
        currentWeixinPayment = 0;
    m_paymentInFlight = 0;
    m_weixinInFlight = false;
    // The callback may release the model (its page closes).
    auto protector = shared_from_this();
    if (auto const success = m_paySuccessBlock)
        success();
}

void VelmoPaymentCreateOrderModel::failPayment(std::optional<std::string> message)
{
    if (currentWeixinPayment == m_paymentInFlight)
        currentWeixinPayment = 0;
    m_paymentInFlight = 0;
    m_weixinInFlight = false;
    auto protector = shared_from_this();
    kd::KDErrorDescription error;
    error.errorMessage = std::move(message);
    if (auto const failure = m_payFailBlock)
        failure(error);
}

void VelmoPaymentCreateOrderModel::simpleAlixPay(PaySuccessBlock success, PayFailBlock failure)
{
    // NOTE: a missing or refused record calls back neither way: the callers check it first.
    if (!m_payFinishBVO || !m_payFinishBVO->successful)
        return;
    auto const payment = beginPayment(std::move(success), std::move(failure));
    auto const orderText = m_payFinishBVO->alixPayBVO ? m_payFinishBVO->alixPayBVO->alixStr() : std::string();
    sdk::Alipay::shared().pay(orderText, payment::alipayReturnScheme(), base::bindWeak(this, [payment](auto const& self, std::string const& resultText) {
        self->onAlipayResult(payment, resultText);
    }));
}

void VelmoPaymentCreateOrderModel::onAlipayResult(std::uint64_t payment, std::string const& resultText)
{
    // An answer for a payment that a newer one replaced, or that has ended, is not this one's.
    if (payment != m_paymentInFlight)
        return;
    auto outcome = payment::readAlipayResult(resultText);
    if (outcome.paid) {
        succeedPayment();
        return;
    }
    failPayment(std::move(outcome.message));
}

void VelmoPaymentCreateOrderModel::weixinPay(PaySuccessBlock success, PayFailBlock failure)
{
    if (!m_payFinishBVO || !m_payFinishBVO->successful) {
        kd::KDErrorDescription error;
        error.errorMessage = payFailedMessage;
        if (failure)
            failure(error);
        return;
    }
    if (!sdk::Wechat::isInstalled()) {
        // The alert's buttons end this payment; its success callback is not kept.
        auto keptSuccess = m_paySuccessBlock;
        beginPayment(std::move(keptSuccess), std::move(failure));
        m_alertPayment = m_paymentInFlight;
        payment::showWeixinMissingAlert(std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(this)));
        return;
    }
    auto const payment = beginPayment(std::move(success), std::move(failure));
    m_weixinInFlight = true;
    currentWeixinPayment = payment;
    auto const request = payment::weixinPayRequest(m_payFinishBVO->weixinBVO ? *m_payFinishBVO->weixinBVO : VelmoPaymentPayFinishWeixinBVO());
    // A request WeChat does not take would never be answered.
    if (!sdk::Wechat::sendRequest(request))
        failPayment(std::string(payFailedMessage));
}

void VelmoPaymentCreateOrderModel::onWeixinPayResp(base::Notification const& notification)
{
    auto const response = notification.userInfo["resp"].objectAs<sdk::WechatPayResponse>();
    if (!response)
        return;
    if (!m_weixinInFlight || m_paymentInFlight == 0 || currentWeixinPayment != m_paymentInFlight)
        return;
    if (response->errCode == sdk::WechatErrorCode::success) {
        succeedPayment();
        return;
    }
    failPayment(response->errStr.empty() ? std::string(weixinPayFailedMessage) : response->errStr);
}

void VelmoPaymentCreateOrderModel::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // Only the alert of the payment in flight ends it; an older one's buttons just close it.
    if (m_alertPayment != 0 && m_alertPayment == m_paymentInFlight) {
        m_alertPayment = 0;
        failPayment(std::string(payFailedMessage));
    }
    if (alert.tag() == weixinAlertTag && index == 1)
        ui::Application::shared().openExternal(sdk::Wechat::installUrl());
}

} // namespace app
