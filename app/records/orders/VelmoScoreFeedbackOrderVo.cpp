/*
 * Reads the user's point-earning trades. listOf makes one record per element of "trades", fill
 * copies each present key into its field, and kd::resetNullProperty runs on every record
 * afterwards.
 */
#include "app/records/orders/VelmoScoreFeedbackOrderVo.h"

#include "app/records/orders/PointsReading.h"
#include "framework/Core/Additions/KDObjectExtend.h"

namespace app {

void VelmoScoreFeedbackOrderVo::fill(base::Value const& order)
{
    if (!order.isDictionary())
        return;
    auto const& entry = order.dictionary();
    auto textOf = [&entry](char const* key, std::optional<std::string>& field) {
        if (auto const* value = entry.find(key))
            field = points_reading::text(*value);
    };
    auto integerOf = [&entry](char const* key, int& field) {
        if (auto const* value = entry.find(key))
            field = points_reading::integer(*value);
    };
    textOf("deal", dealId);
    textOf("score", earnScore);
    textOf("title", title);
    // price and list_price are read as integers, while discount stays text.
    integerOf("price", price);
    integerOf("list_price", originPrice);
    textOf("discount", discount);
    textOf("id", orderId);
    textOf("trade_id", tradeId);
    textOf("trade_topic", tradeTopic);
    integerOf("read_status", readStatus);
    textOf("create_time", createTime);
    if (auto const* topics = entry.find("topics"))
        topic = *topics;
    // Of "image_url", only the "big" URL is kept.
    if (auto const* image = entry.find("image_url"))
        imgUrl = points_reading::text((*image)["big"]);
    if (auto const* topics = entry.find("topics"))
        hasPosted = (*topics)["has_posted"].toBool();
}

base::Array VelmoScoreFeedbackOrderVo::listOf(base::Value const& reply)
{
    base::Array items;
    auto const& trades = reply["trades"];
    if (!trades.isArray())
        return items;
    // Non-object elements still yield a record, left as made, so the list has one entry per
    // element of "trades".
    for (auto const& trade : trades.array()) {
        auto record = std::make_shared<VelmoScoreFeedbackOrderVo>();
        record->fill(trade);
        kd::resetNullProperty(*record);
        items.push_back(base::Value(record));
    }
    return items;
}

} // namespace app
