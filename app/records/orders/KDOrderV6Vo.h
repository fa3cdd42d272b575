#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// An order of the version-6 order list and of the order detail. Each field is filled from the
// reply key of its name: numbers (and the lists) are kept as the server sent them, texts hold
// the text (a number in its printed form). Archived and copied field by field.
struct KDOrderV6Vo : base::Object {
    BASE_CLASS(KDOrderV6Vo)
public:
    base::Value appointment;
    base::Value clientMarkUsed;
    base::Value clientOrderStatus;
    std::optional<std::string> clientOrderStatusDesc;
    std::optional<std::string> code;
    std::optional<std::string> content;
    base::Value couponPrice;
    std::optional<std::string> createTime;
    std::optional<std::string> cue;
    base::Value daiGouType;
    base::Value dealId;
    std::optional<std::string> expireTime;
    std::optional<std::string> img;
    std::optional<std::string> mobile;
    std::optional<std::string> orderNo;
    base::Value orderProcess;
    std::optional<std::string> orderProcessDesc;
    base::Value orderStatus;
    std::optional<std::string> orderStatusDesc;
    std::optional<std::string> orderStatusTime;
    base::Value orderType;
    // Kept as sent: the server may send a list here.
    base::Value passBookUrls;
    base::Value payMethod;
    std::optional<std::string> payTime;
    base::Value payment;
    std::optional<std::string> productName;
    base::Value productNum;
    std::optional<std::string> productPackageId;
    std::optional<std::string> productPackageName;
    std::optional<std::string> productPackagePrice;
    base::Value productPrice;
    base::Value readFlag;
    base::Value refund;
    base::Value refundDescription;
    std::optional<std::string> refundUrl;
    std::optional<std::string> shopId;
    std::optional<std::string> siteOrderNO;
    // Kept as sent: the server may send a list here.
    base::Value subOrders;
    std::optional<std::string> supplier;
    std::optional<std::string> tel;
    base::Value total;
    base::Value voucherType;
    std::optional<std::string> url;
    std::optional<std::string> wpUrl;
    std::optional<std::string> wapCpsPayUrl;
    std::optional<std::string> wapCpsViewUrl;
    std::optional<std::string> lotteriesUrl;
    std::optional<std::string> couponNo;

    std::int32_t clientOrderStatusV6() const { return clientOrderStatus.toInt(); }
    std::int32_t payMethodFlag() const { return payMethod.toInt(); }

    // Every key of the dictionary that names a field sets it (JSON null clears it); other keys
    // are ignored.
    static std::shared_ptr<KDOrderV6Vo> fromDictionary(base::Value const& dictionary);
};
BASE_PROPERTIES(KDOrderV6Vo, base::Object, appointment, clientMarkUsed, clientOrderStatus, clientOrderStatusDesc, code,
    content, couponPrice, createTime, cue, daiGouType, dealId, expireTime, img, mobile, orderNo, orderProcess,
    orderProcessDesc, orderStatus, orderStatusDesc, orderStatusTime, orderType, passBookUrls, payMethod, payTime, payment,
    productName, productNum, productPackageId, productPackageName, productPackagePrice, productPrice, readFlag, refund,
    refundDescription, refundUrl, shopId, siteOrderNO, subOrders, supplier, tel, total, voucherType, url, wpUrl,
    wapCpsPayUrl, wapCpsViewUrl, lotteriesUrl, couponNo);

} // namespace app
