#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

// An order of the user's points-shop order lists (raffle wins, exchanges, auction wins): the
// fields both kinds of order have. Text fields hold what the server sent, numbers in their
// printed form. Never archived.
struct VelmoPointOrderVo : base::Object {
    BASE_CLASS(VelmoPointOrderVo)
public:
    // From "addr".
    std::optional<std::string> consignee_name;
    std::optional<std::string> info;
    std::optional<std::string> phone_number;
    std::optional<std::string> telephone;
    std::optional<std::string> created_at;
    // From "deal"'s "image_url".
    std::optional<std::string> image_big;
    std::optional<std::string> image_normal;
    std::optional<std::string> image_small;
    // From "deal".
    std::optional<std::string> url_name;
    std::optional<std::string> memo;
    std::optional<std::string> title;
    std::optional<std::string> price;
    // From "topics".
    std::optional<std::string> create_url;
    std::optional<std::string> url;
    std::optional<std::string> no;
    std::optional<std::string> sku_attr;
    // Filled by no reading.
    std::optional<std::string> updated_at;
    std::optional<std::string> user_name;
    std::optional<std::string> courier_no;
    std::optional<std::string> courier_name;
    int orderId = 0;
    bool oversold = false;
    int score = 0;
    int shipped_status = 0;
    bool showed_status = false;
    int tao_jifen_deal_id = 0;
    int user_id = 0;
    int topic_id = 0;
    // The reply's "count": the same in every order of one reply.
    int count = 0;

    // One record per element of the reply's "orders", made by `make`. An element holding a value
    // of the wrong kind (JSON null where a number is read, a text or number where an object is)
    // ends the list before it.
    static base::Array listOf(base::Value const& reply, std::function<std::shared_ptr<VelmoPointOrderVo>()> const& make);
};
BASE_PROPERTIES(VelmoPointOrderVo, base::Object, consignee_name, info, phone_number, telephone, created_at, image_big,
    image_normal, image_small, url_name, memo, title, price, create_url, url, no, sku_attr, updated_at, user_name,
    courier_no, courier_name, orderId, oversold, score, shipped_status, showed_status, tao_jifen_deal_id, user_id,
    topic_id, count);

// An auction win.
struct VelmoAuctionOrderVo : VelmoPointOrderVo {
    BASE_CLASS(VelmoAuctionOrderVo)
public:
    static base::Array listOf(base::Value const& reply);
};

// A raffle win or an exchange.
struct VelmoRewardOrderVo : VelmoPointOrderVo {
    BASE_CLASS(VelmoRewardOrderVo)
public:
    static base::Array listOf(base::Value const& reply);
};

// One entry of a list of the user's presents.
struct VelmoMyPresentVo : base::Object {
    BASE_CLASS(VelmoMyPresentVo)
public:
    std::shared_ptr<VelmoRewardOrderVo> detailVo;
    // The kind of present.
    int type = 0;
};
BASE_PROPERTIES(VelmoMyPresentVo, base::Object, detailVo, type);

} // namespace app
