#pragma once

#include "app/records/orders/VelmoOrderVo.h"
#include "platform/base/Value.h"

#include <memory>

namespace app {

// An order of the user's trade list that earned points.
struct VelmoScoreFeedbackOrderVo : VelmoOrderVo {
    BASE_CLASS(VelmoScoreFeedbackOrderVo)
public:
    std::optional<std::string> tradeId;
    std::optional<std::string> tradeTopic;
    // The points the order earned.
    std::optional<std::string> earnScore;
    int readStatus = 0;
    // The order's "topics" object as sent.
    base::Value topic;
    bool hasPosted = false;

    // Fills the record from one element of the reply's "trades" ("deal", "score", "title",
    // "price", "list_price", "discount", "id", "trade_id", "trade_topic", "read_status",
    // "create_time", "topics", "image_url"'s "big", "topics"' "has_posted"); anything but an
    // object leaves it as it is. A missing key or JSON null leaves its field unset.
    void fill(base::Value const& order);
    // One record per element of the reply's "trades", in order; none without that list.
    static base::Array listOf(base::Value const& reply);
};
BASE_PROPERTIES(VelmoScoreFeedbackOrderVo, VelmoOrderVo, tradeId, tradeTopic, earnScore, readStatus, topic, hasPosted);

} // namespace app
