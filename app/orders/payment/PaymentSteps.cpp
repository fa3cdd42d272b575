/*
 * Turns the client libraries' inputs and outputs into the pieces both pay models use: an Alipay
 * result text becomes a paid flag with an optional reason, a WeChat record becomes a pay request,
 * and the install alert is built and shown. The functions keep no state and may be called in any
 * order.
 */
#include "app/orders/payment/PaymentSteps.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/sdk/WechatMessages.h"
#include "platform/ui/AlertView.h"

namespace app::payment {

AlipayOutcome readAlipayResult(std::string const& resultText)
{
    auto const result = base::parseJson(resultText);
    // A text that is no JSON reports not paid with the model's unreadable-result message, before
    // any field is read.
    if (!result)
        return { false, VelmoPaymentCreateOrderModel::unreadableResultMessage };
    auto const& memo = (*result)["memo"];
    AlipayOutcome outcome;
    // A number or a digit text.
    outcome.paid = (*result)["ResultStatus"].toInt64() == VelmoPaymentCreateOrderModel::alipaySuccessStatus;
    // The memo is checked trimmed but kept as sent, and only for a payment that failed; a blank
    // memo leaves the message empty.
    if (!outcome.paid && memo.isText() && !base::trim(memo.text()).empty())
        outcome.message = memo.text();
    return outcome;
}

std::string alipayReturnScheme()
{
    auto const& info = VelmoDataModelSingleton::sharedInstance()->versions().infoPlistVo;
    return info && info->alixpay ? *info->alixpay : std::string();
}

sdk::WechatPayRequest weixinPayRequest(VelmoPaymentPayFinishWeixinBVO const& record)
{
    sdk::WechatPayRequest request;
    request.partnerId = record.partnerId.value_or("");
    request.prepayId = record.prepayId.value_or("");
    request.nonceStr = record.nonceStr.value_or("");
    // The time stamp arrives as text and is read through its integer value, then narrowed to 32
    // bits.
    request.timeStamp = static_cast<std::uint32_t>(base::Value(record.timestamp.value_or("")).toInt());
    request.package = record.package.value_or("");
    request.sign = record.sign.value_or("");
    return request;
}

std::shared_ptr<ui::AlertView> showWeixinMissingAlert(std::weak_ptr<ui::AlertViewDelegate> delegate)
{
    auto alert = ui::AlertView::create("", VelmoPaymentCreateOrderModel::weixinMissingMessage, std::move(delegate), "取消", { "立即下载" });
    alert->setTag(VelmoPaymentCreateOrderModel::weixinAlertTag);
    alert->show();
    return alert;
}

} // namespace app::payment
