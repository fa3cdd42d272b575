/*
 * Reads the points-shop order lists into records. listOf walks the reply's "orders", asks `make`
 * for each record, fills it with the strict readers and passes it to kd::resetNullProperty. The
 * auction and reward lists differ only in the record type they make. A value of the wrong kind
 * throws reading::WrongKind, which listOf catches to end the list.
 */
#include "app/records/orders/VelmoPointOrderVo.h"

#include "app/records/orders/PointsReading.h"
#include "framework/Core/Additions/KDObjectExtend.h"

namespace app {

namespace reading = points_reading;

namespace {

// Throws WrongKind for a non-object element, or when strictObject refuses "deal", "image_url",
// "addr" or "topics"; the strict number and boolean readings throw on values of the wrong kind.
void fill(VelmoPointOrderVo& order, base::Value const& element, int count)
{
    if (!element.isDictionary())
        throw reading::WrongKind("an order is not an object");
    order.count = count;
    auto deal = reading::strictObject(element["deal"]);
    order.url_name = reading::text(deal["url_name"]);
    order.title = reading::text(deal["title"]);
    order.price = reading::text(deal["price"]);
    auto images = reading::strictObject(deal["image_url"]);
    order.image_big = reading::text(images["big"]);
    order.image_normal = reading::text(images["normal"]);
    order.image_small = reading::text(images["small"]);

    auto address = reading::strictObject(element["addr"]);
    order.consignee_name = reading::text(address["consignee_name"]);
    order.info = reading::text(address["info"]);
    order.phone_number = reading::text(address["phone_number"]);
    order.telephone = reading::text(address["telephone"]);

    auto topics = reading::strictObject(element["topics"]);
    order.url = reading::text(topics["url"]);
    order.create_url = reading::text(topics["create_url"]);

    // Only "id" is optional: with no "id", orderId keeps what `make` gave it.
    if (element.contains("id"))
        order.orderId = reading::strictInteger(element["id"]);
    order.oversold = reading::strictBoolean(element["oversold"]);
    order.score = reading::strictInteger(element["score"]);
    order.showed_status = reading::strictBoolean(element["showed_status"]);
    order.shipped_status = reading::strictInteger(element["shipped_status"]);
    order.tao_jifen_deal_id = reading::strictInteger(element["tao_jifen_deal_id"]);
    order.topic_id = reading::strictInteger(element["topic_id"]);
    order.user_id = reading::strictInteger(element["user_id"]);

    order.created_at = reading::text(element["created_at"]);
    order.memo = reading::text(element["memo"]);
    order.no = reading::text(element["no"]);
    order.sku_attr = reading::text(element["sku_attr"]);
    order.user_name = reading::text(element["user_name"]);
    order.courier_no = reading::text(element["courier_no"]);
    order.courier_name = reading::text(element["courier_name"]);
}

} // namespace

base::Array VelmoPointOrderVo::listOf(base::Value const& reply,
    std::function<std::shared_ptr<VelmoPointOrderVo>()> const& make)
{
    base::Array items;
    auto const& orders = reply["orders"];
    if (!orders.isArray())
        return items;
    try {
        // With orders [good, malformed, good] the list holds one record: the loop stops at the
        // throw, and the third element is never read.
        for (auto const& element : orders.array()) {
            auto order = make();
            // The reply's "count" is read once per order; a count of the wrong kind throws on the
            // first order and so leaves the list empty.
            fill(*order, element, reading::strictInteger(reply["count"]));
            kd::resetNullProperty(*order);
            items.push_back(base::Value(order));
        }
    } catch (reading::WrongKind const&) {
        // A malformed order ends the list: the orders before it are kept.
    }
    return items;
}

base::Array VelmoAuctionOrderVo::listOf(base::Value const& reply)
{
    // The factory makes each record a VelmoAuctionOrderVo, while the shared reading fills the base
    // fields.
    return VelmoPointOrderVo::listOf(reply, [] { return std::make_shared<VelmoAuctionOrderVo>(); });
}

base::Array VelmoRewardOrderVo::listOf(base::Value const& reply)
{
    return VelmoPointOrderVo::listOf(reply, [] { return std::make_shared<VelmoRewardOrderVo>(); });
}

} // namespace app
