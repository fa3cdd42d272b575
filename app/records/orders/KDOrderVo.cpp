/*
 * Turns order replies into KDOrderVo records: one reader for each element of an order list, one
 * for the "order_info" of a create reply. Texts go through score_reading::text, and numbers and
 * flags through the value's own conversions.
 */
#include "app/records/orders/KDOrderVo.h"

#include "app/records/orders/ScoreReading.h"
#include "framework/Core/Additions/KDCoreString.h"

namespace app {

using score_reading::text;

namespace {

// The notes trimmed, blank ones dropped; nil when none is left.
base::Value refundNotes(base::Value const& list)
{
    if (!list.isArray())
        return {};
    base::Array notes;
    for (auto const& note : list.array()) {
        // Each note is turned into text before trimming, so non-text notes are kept in their text
        // form.
        auto trimmed = kd::trim(note.toText());
        if (!trimmed.empty())
            notes.push_back(std::move(trimmed));
    }
    if (notes.empty())
        return {};
    return notes;
}

} // namespace

// Each field is read from the reply key of its name, except imageUrl (from "img") and isRefund
// (from "refund"). msg and ret are not read here; they keep their defaults.
std::shared_ptr<KDOrderVo> KDOrderVo::fromListElement(base::Value const& element)
{
    auto order = std::make_shared<KDOrderVo>();
    order->productName = text(element["productName"]);
    order->payTime = text(element["payTime"]);
    order->mobile = text(element["mobile"]);
    order->createTime = text(element["createTime"]);
    order->supplier = text(element["supplier"]);
    order->url = text(element["url"]);
    order->code = text(element["code"]);
    order->siteOrderNO = text(element["siteOrderNO"]);
    order->expireTime = text(element["expireTime"]);
    // Money values are read as doubles and counts and codes as integers, so a number sent as text
    // is converted by the value itself.
    order->payment = element["payment"].toDouble();
    order->couponPrice = element["couponPrice"].toDouble();
    order->total = element["total"].toDouble();
    order->productNum = element["productNum"].toInt();
    order->payMethod = element["payMethod"].toInt();
    order->productPrice = element["productPrice"].toDouble();
    order->orderStatus = element["orderStatus"].toInt();
    order->orderProcess = element["orderProcess"].toInt();
    order->orderType = element["orderType"].toInt();
    order->orderNo = text(element["orderNo"]);
    order->cue = text(element["cue"]);
    order->tel = text(element["tel"]);
    order->orderProcessDesc = text(element["orderProcessDesc"]);
    order->daiGouType = element["daiGouType"].toInt();
    order->imageUrl = text(element["img"]);
    order->productPackageId = text(element["productPackageId"]);
    order->productPackageName = text(element["productPackageName"]);
    order->productPackagePrice = text(element["productPackagePrice"]);
    // The reply's notes are cleaned by refundNotes, so this field is either nil or a non-empty
    // list of trimmed notes.
    order->refundDescription = refundNotes(element["refundDescription"]);
    order->isRefund = element["refund"].toBool();
    order->refundUrl = text(element["refundUrl"]);
    order->wpUrl = text(element["wpUrl"]);
    order->shopId = text(element["shopId"]);
    order->clientMarkUsed = element["clientMarkUsed"].toBool();
    order->dealId = text(element["dealId"]);
    return order;
}

// Only five fields come from a create reply, and they use the reply's own key names (subject,
// out_trade_no, order_no, url, total_fee). Every other field keeps its default.
std::shared_ptr<KDOrderVo> KDOrderVo::fromCreateReply(base::Value const& reply)
{
    auto order = std::make_shared<KDOrderVo>();
    auto const& info = reply["order_info"];
    // With no "order_info" dictionary the record stays empty, so callers get an object, never
    // null.
    if (!info.isDictionary())
        return order;
    order->productName = text(info["subject"]);
    order->siteOrderNO = text(info["out_trade_no"]);
    order->orderNo = text(info["order_no"]);
    order->url = text(info["url"]);
    order->total = info["total_fee"].toDouble();
    return order;
}

} // namespace app
