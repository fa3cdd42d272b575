#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {
class Url;
}

namespace app {

// The parameters of a payment the server has prepared: the Alipay order (for the app and for the
// web gateway) and, for TenPay, its token. Made from a successful pay reply; never archived.
struct KDPaymentParamResultVo : base::Object {
    BASE_CLASS(KDPaymentParamResultVo)
public:
    std::optional<std::string> partner;
    // Filled by no reply.
    std::optional<std::string> sellerid;
    std::optional<std::string> outTradeNo;
    std::optional<std::string> subject;
    std::optional<std::string> body;
    std::optional<std::string> totalFee;
    std::optional<std::string> notifyUrl;
    std::optional<std::string> sign;
    std::optional<std::string> signType;
    std::optional<std::string> seller;
    std::optional<std::string> pubKey;
    std::optional<std::string> tokenId;
    std::optional<std::string> bargainorId;
    // The web gateway's signing key: a secret of the payment, never printed.
    std::optional<std::string> md5Key;
    std::optional<std::string> sellerAccountName;
    // The page the web gateway returns to, without its query.
    std::optional<std::string> callBackUrl;

    // The reply's top-level keys and those of its "payment_info". A TenPay payment (token and
    // bargainor) is told to come back through the app's own "tenpay..." URL scheme instead of
    // the reply's notify address.
    static std::shared_ptr<KDPaymentParamResultVo> fromReply(base::Value const& reply);

    // The order string the Alipay client takes: partner, seller, out_trade_no, subject, body,
    // total_fee, notify_url, sign and sign_type as key="value" joined by "&". Only the sign is
    // escaped: the other values are what the server signed, so they go exactly as given (an
    // absent one as ""). The sign loses its CR LF pairs first.
    std::string alixStr() const;
    // The TenPay web page of the token on the gate at `gateBaseUrl`; null unless the gate is
    // https (the token must not travel in the clear).
    std::shared_ptr<net::Url> tenPayWapUrl(std::string const& gateBaseUrl) const;
    // Everything but letters, digits and "-", "_", ".", "~" percent-escaped as UTF-8.
    static std::string encodeString(std::string_view text);
};
BASE_PROPERTIES(KDPaymentParamResultVo, base::Object, partner, sellerid, outTradeNo, subject, body, totalFee, notifyUrl,
    sign, signType, seller, pubKey, tokenId, bargainorId, md5Key, sellerAccountName, callBackUrl);
BASE_PROPERTY_RULES(KDPaymentParamResultVo,
    { .notArchived = { "partner", "sellerid", "outTradeNo", "subject", "body", "totalFee", "notifyUrl", "sign",
          "signType", "seller", "pubKey", "tokenId", "bargainorId", "md5Key", "sellerAccountName", "callBackUrl" },
        .notPrinted = { "md5Key" } });

} // namespace app
