/*
 * Turns a pay reply into payment parameters and builds from them what the two payment clients
 * take. fromReply reads the top-level keys and those of "payment_info". For a TenPay payment it
 * swaps the notify address for one on the app's "tenpay" URL scheme. alixStr joins the Alipay
 * fields into the signed order string, escaping only the sign. tenPayWapUrl builds the gate page
 * address for the token.
 */
#include "app/records/orders/KDPaymentParamResultVo.h"

#include "app/records/orders/ScoreReading.h"
#include "platform/base/Bundle.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app {

using score_reading::text;

namespace {

// The last URL scheme of the app's first URL type that names TenPay.
std::optional<std::string> tenPayScheme()
{
    // Without a main bundle there is no scheme to return.
    auto bundle = base::Bundle::main();
    if (!bundle)
        return std::nullopt;
    auto const& types = bundle->infoDictionary()["CFBundleURLTypes"];
    if (!types.isArray() || types.array().empty())
        return std::nullopt;
    std::optional<std::string> found;
    // Only the first URL type is searched. Each scheme that begins with "tenpay" replaces the
    // previous match, so the last one found is returned.
    for (auto const& scheme : types.array().front()["CFBundleURLSchemes"].array()) {
        if (scheme.isText() && scheme.text().rfind("tenpay", 0) == 0)
            found = scheme.text();
    }
    return found;
}

std::string withoutLineBreakPairs(std::string text)
{
    // Each search restarts where the pair was erased, so "a\r\n\r\nb" gives "ab". A lone CR or LF
    // is left in place.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 2);
    return text;
}

} // namespace

std::shared_ptr<KDPaymentParamResultVo> KDPaymentParamResultVo::fromReply(base::Value const& reply)
{
    auto result = std::make_shared<KDPaymentParamResultVo>();
    result->md5Key = text(reply["md5_key"]);
    if (auto back = text(reply["call_back_url"]))
        result->callBackUrl = back->substr(0, back->find('?'));
    result->sellerAccountName = text(reply["seller_account_name"]);
    result->pubKey = text(reply["pub_key"]);
    auto const& info = reply["payment_info"];
    result->sign = text(info["sign"]);
    result->body = text(info["body"]);
    result->subject = text(info["subject"]);
    result->partner = text(info["partner"]);
    result->seller = text(info["seller"]);
    result->totalFee = text(info["total_fee"]);
    result->signType = text(info["sign_type"]);
    result->notifyUrl = text(info["notify_url"]);
    result->outTradeNo = text(info["out_trade_no"]);
    result->tokenId = text(info["token_id"]);
    result->bargainorId = text(info["bargainor_id"]);
    // The notify address is replaced only when the reply carries both a token and a bargainor and
    // the app declares a tenpay scheme. Otherwise the reply's notify_url stays.
    if (result->tokenId && result->bargainorId) {
        // NOTE: the ${...} placeholders are part of the address: TenPay fills them in.
        if (auto scheme = tenPayScheme())
            result->notifyUrl = *scheme + "://payresult?result=${result}&retcode=${retcode}&retmsg=${retmsg}&sp_data=${sp_data}";
    }
    return result;
}

std::string KDPaymentParamResultVo::encodeString(std::string_view text)
{
    // Anything outside the unreserved set is escaped: a "+" in a sign becomes "%2B".
    return base::percentEncode(text, base::UrlKeepSet::unreserved());
}

std::string KDPaymentParamResultVo::alixStr() const
{
    // The sign loses its CR LF pairs before escaping, so the pairs never show up as "%0D%0A".
    auto escapedSign = encodeString(withoutLineBreakPairs(sign.value_or("")));
    // The order of this table is the order of the fields in the string. An absent field still
    // appears, as key="".
    std::pair<char const*, std::string> const pairs[] = {
        { "partner", partner.value_or("") },
        { "seller", seller.value_or("") },
        { "out_trade_no", outTradeNo.value_or("") },
        { "subject", subject.value_or("") },
        { "body", body.value_or("") },
        { "total_fee", totalFee.value_or("") },
        { "notify_url", notifyUrl.value_or("") },
        { "sign", escapedSign },
        { "sign_type", signType.value_or("") },
    };
    std::string order;
    // For example, partner P and seller S start the string as partner="P"&seller="S". No "&" comes
    // before the first pair.
    for (auto const& [key, value] : pairs) {
        if (!order.empty())
            order += '&';
        order += key;
        order += "=\"";
        order += value;
        order += '"';
    }
    return order;
}

std::shared_ptr<net::Url> KDPaymentParamResultVo::tenPayWapUrl(std::string const& gateBaseUrl) const
{
    auto gate = net::Url::parse(gateBaseUrl);
    // A gate that does not parse, or is not https, gives null, so the token is never put on a
    // plain-text address.
    if (!gate || !gate->isScheme("https"))
        return nullptr;
    // The gate path is added to the base text as given, and the token goes in the query as
    // "token_id". An absent token is sent as empty.
    return net::Url::parse(base::appendQuery(gateBaseUrl + "/cgi-bin/wappayv2.0/wappay_gate.cgi",
        base::Dictionary { { "token_id", tokenId.value_or("") } }));
}

} // namespace app
