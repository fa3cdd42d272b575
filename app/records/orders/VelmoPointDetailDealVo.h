#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The points shop's deals: exchange (and points-cash), raffle and auction deals, filled from the
// shop's deal objects. Text fields hold what the server sent, numbers in their printed form.
// Never archived.
namespace app {

struct VelmoPointDetailCommonDealVo : base::Object {
    BASE_CLASS(VelmoPointDetailCommonDealVo)
public:
    int dealId = 0;
    int needScore = 0;
    std::optional<std::string> urlName;
    std::optional<std::string> title;
    std::optional<std::string> description;
    int price = 0;
    int currentPrice = 0;
    std::optional<std::string> beginTime;
    std::optional<std::string> endTime;
    std::optional<std::string> smallImgUrl;
    std::optional<std::string> bigImgUrl;
    // For a picture pager: the big image URL alone, or empty.
    base::Value dealImgUrls;
    int joinCount = 0;
    int dealCount = 0;
    // 1 when sold out.
    int oos = 0;
    // The user rank the deal requires.
    int grade = 0;
    int dealType = 0;

    // The fields every deal has ("id", "required_jifen", "url_name", "title", "description",
    // "price", "begun_at", "ended_at", "join_count", "total_count", "required_user_rank",
    // "deal_type", "cur_price"), the sold-out mark from "sku"'s "items" and the images of
    // "image_url". Anything but an object is not read.
    void fillCommon(base::Value const& deal);
    // The images of a "small" and a "big" URL (JSON null reads as none) and the pager's list.
    void setImages(base::Value const& small, base::Value const& big);
};
BASE_PROPERTIES(VelmoPointDetailCommonDealVo, base::Object, dealId, needScore, urlName, title, description, price,
    currentPrice, beginTime, endTime, smallImgUrl, bigImgUrl, dealImgUrls, joinCount, dealCount, oos, grade, dealType);

// An exchange deal; also a points-cash deal, which fills the fields after dealProperty.
struct VelmoPointDetailExchangeDealVo : VelmoPointDetailCommonDealVo {
    BASE_CLASS(VelmoPointDetailExchangeDealVo)
public:
    int exchangeStatus = 0;
    // The deal's "sku" object.
    base::Value dealProperty;
    std::optional<std::string> htmlString;
    base::Value sellerId;
    // The most items one user may buy.
    int maxLimit = 0;
    base::Value postInfo;
    std::optional<std::string> zId;

    // The common fields, "sku" and "status".
    void fillExchange(base::Value const& deal);
    // The exchange fields, then "desc", "seller_info"'s "seller_id", "max_buy_limit", "post" and
    // "zid".
    void fillScoreCash(base::Value const& deal);
};
BASE_PROPERTIES(VelmoPointDetailExchangeDealVo, VelmoPointDetailCommonDealVo, exchangeStatus, dealProperty, htmlString,
    sellerId, maxLimit, postInfo, zId);

// A raffle deal.
struct VelmoPointDetailRewardDealVo : VelmoPointDetailCommonDealVo {
    BASE_CLASS(VelmoPointDetailRewardDealVo)
public:
    int rewardStatus = 0;
    // The "users" list as sent.
    base::Value winners;

    void fillReward(base::Value const& deal);
};
BASE_PROPERTIES(VelmoPointDetailRewardDealVo, VelmoPointDetailCommonDealVo, rewardStatus, winners);

// The last bid of an auction.
struct VelmoPointDetailAuctionLastBiderVo : base::Object {
    BASE_CLASS(VelmoPointDetailAuctionLastBiderVo)
public:
    std::optional<std::string> createTime;
    std::optional<std::string> userId;
    std::optional<std::string> consumeScore;
    // Whether the bidder won; no reading sets it.
    bool getOrNot = false;

    // "create_time", "user_id", "consume_jifen".
    void fill(base::Value const& bider);
};
BASE_PROPERTIES(VelmoPointDetailAuctionLastBiderVo, base::Object, createTime, userId, consumeScore, getOrNot);

// An auction deal.
struct VelmoPointDetailAuctionVo : VelmoPointDetailCommonDealVo {
    BASE_CLASS(VelmoPointDetailAuctionVo)
public:
    int exchangeStatus = 0;
    // The same value as exchangeStatus.
    int status = 0;
    // The smallest raise of a bid, in points.
    int minAddedScore = 0;
    // The most points one bid may use.
    int maxConsumeScore = 0;
    base::Value dealProperty;
    std::shared_ptr<VelmoPointDetailAuctionLastBiderVo> lastBider;

    // An auction item, which may carry the deal in a "deal" object of its own; only then does it
    // get a last bidder.
    void fillAuction(base::Value const& item);
};
BASE_PROPERTIES(VelmoPointDetailAuctionVo, VelmoPointDetailCommonDealVo, exchangeStatus, status, minAddedScore,
    maxConsumeScore, dealProperty, lastBider);

// One section of a points deal list screen.
struct VelmoPointDetailDealListVo : base::Object {
    BASE_CLASS(VelmoPointDetailDealListVo)
public:
    // Which deals the section shows.
    int dealSellStatus = 0;
    std::optional<std::string> title;
    // The controller that shows the section; not retained.
    std::weak_ptr<base::Object> targetHorizontalViewCTL;
};
BASE_PROPERTIES(VelmoPointDetailDealListVo, base::Object, dealSellStatus, title);

} // namespace app
