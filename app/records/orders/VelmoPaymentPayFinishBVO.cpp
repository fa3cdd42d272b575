/*
 * Reads a pay-finish reply and, for the chosen method, the gateway parameters under
 * "payment_info". convertPaymentPayFinishBVOWith reads the shared keys and "successful", then
 * hands the reply to the Alipay or Weixin converter when payMethod matches. alixStr turns a filled
 * Alipay record into a quoted, ampersand-joined order string with a percent-encoded signature.
 */
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"

#include "app/records/orders/PaymentReading.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Value.h"

namespace app {

namespace {

base::Value const& paymentInfo(base::Value const& reply)
{
    return reply["payment_info"];
}

// Drops each "\r\n" pair as a unit, while a lone '\r' or '\n' stays; for example, "ab\r\ncd\n"
// becomes "abcd\n".
std::string signatureWithoutLineBreakPairs(std::string const& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test stops a trailing '\r' from reading past the end. The ++i here plus the
        // loop's own increment skips both characters.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}

} // namespace

std::shared_ptr<VelmoPaymentPayFinishAlixPayBVO> VelmoPaymentPayFinishAlixPayBVO::convertPaymentPayFinishAlixPayBVOWith(base::Value const& reply)
{
    auto record = std::make_shared<VelmoPaymentPayFinishAlixPayBVO>();
    auto const& info = paymentInfo(reply);
    // A missing or non-dictionary "payment_info" gives a record with every field empty.
    if (!info.isDictionary())
        return record;
    record->sign = payment::textOf(info, "sign");
    record->body = payment::textOf(info, "body");
    record->totalFee = payment::textOf(info, "total_fee");
    record->subject = payment::textOf(info, "subject");
    record->signType = payment::textOf(info, "sign_type");
    record->notifyUrl = payment::textOf(info, "notify_url");
    record->partner = payment::textOf(info, "partner");
    record->outTradeNo = payment::textOf(info, "out_trade_no");
    record->seller = payment::textOf(info, "seller");
    return record;
}

std::string VelmoPaymentPayFinishAlixPayBVO::encodeString(std::string const& text)
{
    // Characters outside the unreserved set are percent-encoded, so '+', '/' and '=' in a
    // signature become %2B, %2F and %3D.
    return base::percentEncode(text, base::UrlKeepSet::unreserved());
}

std::string VelmoPaymentPayFinishAlixPayBVO::alixStr() const
{
    auto const quoted = [](char const* name, std::string const& value) { return std::string(name) + "=\"" + value + "\""; };
    // Line breaks are removed before encoding, so no %0D%0A enters the signature. Only sign is
    // encoded; the other values go in as they are.
    auto const signature = encodeString(signatureWithoutLineBreakPairs(sign.value_or("")));
    // Fields are joined in a fixed order, partner first and sign_type last, each written as
    // name="value". An absent field gives name="".
    return quoted("partner", partner.value_or("")) + "&" + quoted("seller", seller.value_or("")) + "&"
        + quoted("out_trade_no", outTradeNo.value_or("")) + "&" + quoted("subject", subject.value_or("")) + "&"
        + quoted("body", body.value_or("")) + "&" + quoted("total_fee", totalFee.value_or("")) + "&"
        + quoted("notify_url", notifyUrl.value_or("")) + "&" + quoted("sign", signature) + "&"
        + quoted("sign_type", signType.value_or(""));
}

std::shared_ptr<VelmoPaymentPayFinishWeixinBVO> VelmoPaymentPayFinishWeixinBVO::convertPaymentPayFinishWeixinBVOWith(base::Value const& reply)
{
    auto record = std::make_shared<VelmoPaymentPayFinishWeixinBVO>();
    auto const& info = paymentInfo(reply);
    if (!info.isDictionary())
        return record;
    record->appId = payment::textOf(info, "appid");
    record->appKey = payment::textOf(info, "appkey");
    record->nonceStr = payment::textOf(info, "noncestr");
    record->package = payment::textOf(info, "package");
    record->partnerId = payment::textOf(info, "partnerid");
    record->prepayId = payment::textOf(info, "prepayid");
    record->sign = payment::textOf(info, "sign");
    record->timestamp = payment::textOf(info, "timestamp");
    return record;
}

std::shared_ptr<VelmoPaymentPayFinishBVO> VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(base::Value const& reply, int payMethod)
{
    auto answer = std::make_shared<VelmoPaymentPayFinishBVO>();
    answer->callBackUrl = payment::textOf(reply, "call_back_url");
    answer->sellerAccountName = payment::textOf(reply, "seller_account_name");
    answer->md5Key = payment::textOf(reply, "md5_key");
    answer->pubKey = payment::textOf(reply, "pub_key");
    // The branch depends on toBool of "successful". On success, a payMethod other than the two
    // constants leaves both gateway records empty.
    answer->successful = reply["successful"].toBool();
    if (answer->successful) {
        if (payMethod == payMethodAlipay)
            answer->alixPayBVO = VelmoPaymentPayFinishAlixPayBVO::convertPaymentPayFinishAlixPayBVOWith(reply);
        else if (payMethod == payMethodWeixin)
            answer->weixinBVO = VelmoPaymentPayFinishWeixinBVO::convertPaymentPayFinishWeixinBVOWith(reply);
    } else {
        // error_code and error_msg are read only when the payment is refused.
        answer->errorCode = payment::textOf(reply, "error_code");
        answer->errorMessage = payment::textOf(reply, "error_msg");
    }
    if (!answer->errorMessage)
        answer->errorMessage = serverErrorMessage;
    return answer;
}

} // namespace app
