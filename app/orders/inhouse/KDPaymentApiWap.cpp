/*
 * Signs the two requests of the web payment and turns the gateway's answer into the pay page.
 * convertJsonToAlixWapVo reads the pay reply, keeps its callback URL and MD5 key in file-scope
 * slots, writes the trade as XML and passes the signed create request to getWapPaymentParams.
 * convertDataToUrl then parses the gateway's answer and signs an authAndExecute request with the
 * same stored key, so it relies on the first call having run. resetWapForTesting empties the
 * slots.
 */
#include "app/orders/inhouse/KDPaymentApi.h"

#include "app/records/orders/KDPaymentParamResultVo.h"
#include "app/records/orders/PaymentXml.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Digest.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

#include <vector>

// The Alipay web payment: the pay reply's order goes to the gateway as an XML document signed
// with the payment's own key, and the gateway's answer, a request token, becomes the address of
// the pay page the caller opens.
namespace app {

namespace {

// Both slots are filled by convertJsonToAlixWapVo. While they are empty, signing appends nothing
// after the parameters and the result's callBackUrl is nil.
std::optional<std::string> slotSigningKey;
std::optional<std::string> slotCallBackUrl;

constexpr int wapMethod = KDPaymentApi::alipayWapMethod;

// The text between `open` and the next `close` after it; no value when either is missing.
std::optional<std::string> between(std::string_view text, std::string_view open, std::string_view close)
{
    // The search for `close` starts only past the end of `open`, and the first `open` wins. For
    // example, "a<x>bc</x>" with "<x>" and "</x>" gives "bc".
    auto start = text.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    start += open.size();
    auto end = text.find(close, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(start, end - start));
}

std::string decoded(std::string const& text)
{
    return base::percentDecode(text).value_or(text);
}

// This is the failure result of convertDataToUrl. "successful" is "-1" where success uses "1", and
// the message sits under item.error_msg.
base::Dictionary refusal(std::string message)
{
    return base::Dictionary {
        { "successful", "-1" },
        { "item", base::Dictionary { { "error_msg", std::move(message) } } },
        { "methodFlag", wapMethod },
    };
}

std::string authRequest(std::string const& token)
{
    payment_xml::Writer xml;
    xml.open("auth_and_execute_req");
    xml.element("request_token", token);
    xml.close("auth_and_execute_req");
    return xml.text();
}

} // namespace

std::optional<std::string> const& KDPaymentApi::wapSigningKey()
{
    return slotSigningKey;
}

std::optional<std::string> const& KDPaymentApi::wapCallBackUrl()
{
    return slotCallBackUrl;
}

void KDPaymentApi::resetWapForTesting()
{
    slotSigningKey.reset();
    slotCallBackUrl.reset();
}

std::string KDPaymentApi::convertPaymentToPaymentXML(KDPaymentParamResultVo const& payment)
{
    // Absent optional fields become empty elements rather than being left out, so the document
    // always has the same seven children in this order.
    auto value = [](std::optional<std::string> const& field) { return field ? std::string_view(*field) : std::string_view(); };
    payment_xml::Writer xml;
    xml.open("direct_trade_create_req");
    xml.element("subject", value(payment.subject));
    xml.element("out_trade_no", value(payment.outTradeNo));
    xml.element("total_fee", value(payment.totalFee));
    xml.element("seller_account_name", value(payment.sellerAccountName));
    xml.element("cashier_cade", "");
    xml.element("call_back_url", value(payment.callBackUrl));
    xml.element("notify_url", value(payment.notifyUrl));
    xml.close("direct_trade_create_req");
    return xml.text();
}

void KDPaymentApi::convertJsonToAlixWapVo(base::Value const& reply)
{
    auto payment = convertJsonToPaymentParamResultVo(reply);
    slotCallBackUrl = payment->callBackUrl;
    slotSigningKey = payment->md5Key;
    auto document = convertPaymentToPaymentXML(*payment);
    auto requestId = base::DateFormatter("yyyyMMddHHmmss").format(base::Date::now());
    auto partner = payment->partner.value_or("");
    // NOTE: the key follows the parameters directly, with no separator: that is how the gateway
    // checks the sign.
    auto sign = base::md5Hex("format=xml&partner=" + partner + "&req_data=" + document + "&req_id=" + requestId
        + "&sec_id=MD5&service=alipay.wap.trade.create.direct&v=2.0" + slotSigningKey.value_or(""));
    // The signed text lists these same parameters in alphabetical order of name, leaving out sign.
    // It uses the raw XML, not an encoded copy.
    getWapPaymentParams(base::Dictionary {
        { "format", "xml" },
        { "partner", partner },
        { "req_data", document },
        { "req_id", requestId },
        { "sec_id", "MD5" },
        { "service", "alipay.wap.trade.create.direct" },
        { "v", "2.0" },
        { "sign", sign },
    });
}

base::Dictionary KDPaymentApi::convertDataToUrl(base::Dictionary const& data)
{
    std::optional<std::string> partner;
    std::optional<std::string> token;
    std::optional<std::string> detail;
    // The gateway answer arrives as one query-like string in req_data. Each name=value part is
    // matched by prefix, and a later part with the same prefix overwrites an earlier one.
    for (auto const& part : base::split(data.get("req_data").toText(), "&")) {
        // Parts shorter than nine characters are skipped. Nine is the length of "partner=" plus
        // one value character, so a part such as "v=2.0" is dropped.
        if (part.size() < 9)
            continue;
        if (part.rfind("partner", 0) == 0)
            partner = decoded(part.substr(8));
        else if (part.rfind("sign", 0) == 0)
            continue;
        else if (part.rfind("res_data", 0) == 0)
            token = between(part, "%3Crequest_token%3E", "%3C%2Frequest_token%3E");
        else if (part.rfind("res_error", 0) == 0)
            detail = between(part, "%3Cdetail%3E", "%3C%2Fdetail%3E");
    }
    // An error detail wins even when a token was also found.
    if (detail)
        return refusal(decoded(*detail));
    if (!token)
        return refusal("支付网关未返回交易凭证");
    auto gateway = alipayWapGateway();
    auto gatewayUrl = net::Url::parse(gateway);
    // The pay page is built on the gateway address. A gateway that does not parse, or is not
    // https, is refused before anything is signed.
    if (!gatewayUrl || !gatewayUrl->isScheme("https"))
        return refusal("支付网关不是安全连接");
    auto requestToken = decoded(*token);
    auto partnerText = partner.value_or("");
    auto document = authRequest(requestToken);
    // This is signed like the create request, but without req_id: format, partner, req_data,
    // sec_id, service and v in name order, then the stored key.
    auto sign = base::md5Hex("format=xml&partner=" + partnerText + "&req_data=" + document
        + "&sec_id=MD5&service=alipay.wap.auth.authAndExecute&v=2.0" + slotSigningKey.value_or(""));
    auto page = base::appendQuery(gateway + "/service/rest.htm",
        base::Dictionary {
            { "req_data", document },
            { "service", "alipay.wap.auth.authAndExecute" },
            { "sec_id", "MD5" },
            { "partner", partnerText },
            { "sign", sign },
            { "format", "xml" },
            { "v", "2.0" },
        });
    base::Dictionary result {
        { "successful", "1" },
        { "item", base::Value(std::static_pointer_cast<base::Object>(net::Url::parse(page))) },
        { "methodFlag", wapMethod },
    };
    result.set("callBackUrl", slotCallBackUrl ? base::Value(*slotCallBackUrl) : base::Value());
    result.set("location", "");
    return result;
}

} // namespace app
