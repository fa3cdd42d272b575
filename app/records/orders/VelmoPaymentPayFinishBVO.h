#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Value;
}

namespace app {

// The Alipay data of a prepared payment ("payment_info" of the pay reply) and the order string
// handed to the Alipay library. The server has already signed the order; the app only passes the
// signature on.
struct VelmoPaymentPayFinishAlixPayBVO : base::Object {
    BASE_CLASS(VelmoPaymentPayFinishAlixPayBVO)
public:
    std::optional<std::string> sign;
    std::optional<std::string> body;
    std::optional<std::string> totalFee;
    std::optional<std::string> subject;
    std::optional<std::string> signType;
    std::optional<std::string> notifyUrl;
    std::optional<std::string> partner;
    std::optional<std::string> outTradeNo;
    std::optional<std::string> seller;

    // Empty when the reply has no "payment_info" dictionary.
    static std::shared_ptr<VelmoPaymentPayFinishAlixPayBVO> convertPaymentPayFinishAlixPayBVOWith(base::Value const& reply);

    // partner="P"&seller="S"&out_trade_no="O"&subject="U"&body="B"&total_fee="T"&notify_url="N"&
    // sign="E"&sign_type="Y": the values as they are but the signature, whose CR LF pairs are
    // removed and which is then percent-encoded. A missing value stands as an empty text.
    std::string alixStr() const;
    // Percent-encoding that keeps only letters, digits and - _ . ~.
    static std::string encodeString(std::string const& text);
};
BASE_PROPERTIES(VelmoPaymentPayFinishAlixPayBVO, base::Object, sign, body, totalFee, subject, signType, notifyUrl,
    partner, outTradeNo, seller);

// The WeChat data of a prepared payment ("payment_info" of the pay reply): what the WeChat pay
// request is made of.
struct VelmoPaymentPayFinishWeixinBVO : base::Object {
    BASE_CLASS(VelmoPaymentPayFinishWeixinBVO)
public:
    std::optional<std::string> appId;
    // WeChat's signing key ("appkey"): held as the reply gave it, never archived or printed, and
    // not part of the pay request.
    std::optional<std::string> appKey;
    std::optional<std::string> nonceStr;
    std::optional<std::string> package;
    std::optional<std::string> partnerId;
    std::optional<std::string> prepayId;
    std::optional<std::string> sign;
    std::optional<std::string> timestamp;

    // Empty when the reply has no "payment_info" dictionary.
    static std::shared_ptr<VelmoPaymentPayFinishWeixinBVO> convertPaymentPayFinishWeixinBVOWith(base::Value const& reply);
};
BASE_PROPERTIES(VelmoPaymentPayFinishWeixinBVO, base::Object, appId, appKey, nonceStr, package, partnerId, prepayId, sign,
    timestamp);
BASE_PROPERTY_RULES(VelmoPaymentPayFinishWeixinBVO, { .notArchived = { "appKey" }, .notPrinted = { "appKey" } });

// The answer to a pay request, from the server or from a web page that obtained it itself: whether
// the payment is prepared, and the data of its channel (Alipay or WeChat), or the refusal.
//
// NOTE: the reply's "md5_key" and "pub_key" are signing keys the app has no use for; they are
// read into md5Key and pubKey as the reply gives them, and left out of the archive and the text
// form, so no file or log holds them.
struct VelmoPaymentPayFinishBVO : base::Object {
    BASE_CLASS(VelmoPaymentPayFinishBVO)
public:
    static constexpr char const* serverErrorMessage = "服务器错误";
    // The pay methods a reply is read for.
    static constexpr int payMethodAlipay = 1;
    static constexpr int payMethodWeixin = 10;

    bool successful = false;
    std::optional<std::string> callBackUrl;
    std::optional<std::string> sellerAccountName;
    // The signing keys the server hands over ("md5_key", "pub_key"): held as the reply gave them,
    // never archived or printed. The app reads neither.
    std::optional<std::string> md5Key;
    std::optional<std::string> pubKey;
    // The channel's data of a prepared payment: Alipay for payMethodAlipay, WeChat for
    // payMethodWeixin; neither otherwise.
    std::shared_ptr<VelmoPaymentPayFinishAlixPayBVO> alixPayBVO;
    std::shared_ptr<VelmoPaymentPayFinishWeixinBVO> weixinBVO;
    // "error_code" and "error_msg" of a refused request; the message is serverErrorMessage
    // whenever the reply gave none, prepared or not.
    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;

    // "successful" is true for a JSON true, a non-zero number or a text such as "true" or "1";
    // absent, null or anything else is false. A reply that is no dictionary reads as refused.
    static std::shared_ptr<VelmoPaymentPayFinishBVO> convertPaymentPayFinishBVOWith(base::Value const& reply, int payMethod);
};
BASE_PROPERTIES(VelmoPaymentPayFinishBVO, base::Object, successful, callBackUrl, sellerAccountName, md5Key, pubKey,
    alixPayBVO, weixinBVO, errorCode, errorMessage);
BASE_PROPERTY_RULES(VelmoPaymentPayFinishBVO, { .notArchived = { "md5Key", "pubKey" }, .notPrinted = { "md5Key", "pubKey" } });

} // namespace app
