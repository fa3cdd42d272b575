#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// An order of the in-house order lists and the order a create request made. Texts hold what the
// server sent (a number in its printed form); an absent number reads as 0, an absent flag as NO.
// Archived field by field under the field names.
struct KDOrderVo : base::Object {
    BASE_CLASS(KDOrderVo)
public:
    std::optional<std::string> productName;
    std::optional<std::string> payTime;
    std::optional<std::string> mobile;
    std::optional<std::string> createTime;
    std::optional<std::string> supplier;
    // The refusal text of a create reply.
    std::optional<std::string> msg;
    std::optional<std::string> url;
    std::optional<std::string> code;
    std::optional<std::string> siteOrderNO;
    std::optional<std::string> expireTime;
    double payment = 0;
    double couponPrice = 0;
    double total = 0;
    std::int32_t productNum = 0;
    // A pay-method code (1 Alipay, 3 UnionPay, 5 Alipay on the web, 7 TenPay, ...).
    std::int32_t payMethod = 0;
    double productPrice = 0;
    std::int32_t orderStatus = 0;
    std::int32_t orderProcess = 0;
    std::int32_t orderType = 0;
    // The result of a create reply ("successful").
    std::int32_t ret = 0;
    std::optional<std::string> orderNo;
    std::optional<std::string> cue;
    std::optional<std::string> tel;
    std::optional<std::string> orderProcessDesc;
    std::int32_t daiGouType = 0;
    // From "img".
    std::optional<std::string> imageUrl;
    std::optional<std::string> productPackageId;
    std::optional<std::string> productPackageName;
    std::optional<std::string> productPackagePrice;
    // A list of the refund notes, none blank; nil when the reply has none.
    base::Value refundDescription;
    // From "refund".
    bool isRefund = false;
    std::optional<std::string> refundUrl;
    std::optional<std::string> wpUrl;
    std::optional<std::string> shopId;
    bool clientMarkUsed = false;
    std::optional<std::string> dealId;

    // One element of an order list's "data".
    static std::shared_ptr<KDOrderVo> fromListElement(base::Value const& element);
    // The reply's "order_info" of a create request; an empty record without one.
    static std::shared_ptr<KDOrderVo> fromCreateReply(base::Value const& reply);
};
BASE_PROPERTIES(KDOrderVo, base::Object, productName, payTime, mobile, createTime, supplier, msg, url, code, siteOrderNO,
    expireTime, payment, couponPrice, total, productNum, payMethod, productPrice, orderStatus, orderProcess, orderType, ret,
    orderNo, cue, tel, orderProcessDesc, daiGouType, imageUrl, productPackageId, productPackageName, productPackagePrice,
    refundDescription, isRefund, refundUrl, wpUrl, shopId, clientMarkUsed, dealId);

} // namespace app
