#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoPointDetailExchangeDealVo;

// The callback-style client of the points shop: its exchange ("welfare"), raffle and auction
// deals and points-cash deals, an auction's bidders, taking part in a raffle, exchanging,
// bidding, the rule notice, the user's raffle, exchange and auction orders, and the user's
// trade list of orders that earned points.
//
// Every value goes into the URL percent-encoded on its own; the signed-in user goes with the
// cookies, and what a state-changing call sends goes as form fields. The completion runs once
// with the reading of a 2xx reply (a body that is not JSON reads as an empty object); any other
// status, or no reply, runs the failure instead. Main thread only; releasing the service
// cancels what it has in flight.
class VelmoPointService : public VelmoBaseService {
    BASE_CLASS(VelmoPointService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<VelmoPointService> create();

    // "limit", "offset" -> {"items": [VelmoScoreFeedbackOrderVo]}.
    void getScoreFeedbackOrderList(base::Dictionary const& params, Completion completion, Failure failure);
    // "dealStatus" ("all" when absent), "limit", "offset" -> {"items": [VelmoPointDetailExchangeDealVo]}.
    void getZeroExchangeDeals(base::Dictionary const& params, Completion completion, Failure failure);
    // "urlName" -> {"deal": VelmoPointDetailExchangeDealVo, "pageType": 2}.
    void getZeroExchangeDealDetail(base::Dictionary const& params, Completion completion, Failure failure);
    // "dealStatus" ("all" when absent), "limit", "offset" -> {"items": [VelmoPointDetailRewardDealVo]}.
    void getRewardDeals(base::Dictionary const& params, Completion completion, Failure failure);
    // "urlName" -> {"deal": VelmoPointDetailRewardDealVo, "pageType": 1}.
    void getRewardDealDetail(base::Dictionary const& params, Completion completion, Failure failure);
    // "offset", "limit" (the page is offset / limit + 1; page 1 for a limit below 1)
    // -> {"items": [VelmoPointDetailAuctionVo]}.
    void getAuctionDeals(base::Dictionary const& params, Completion completion, Failure failure);
    // "urlName", and "id" joined to it with "_" unless it already holds one
    // -> {"deal": VelmoPointDetailAuctionVo}.
    void getAuctionDealDetail(base::Dictionary const& params, Completion completion, Failure failure);
    // "pageSize", "pageNumber", "dealId" -> {"items": [], "total": the reply's "total"}.
    void getBidersList(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs "id" = "dealId", "addr_id"; the reply as it is.
    void startReward(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs "id" = "dealId", "memo", "addr_id", and "join_id" when not empty; the reply as it is.
    void startExchange(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs "deal_id" = "id", "bid" = "bidPrice", "channel", "addr_id"; the reply as it is.
    void startAuctionPrice(base::Dictionary const& params, Completion completion, Failure failure);
    // "dealId" (a second id when "isZId" is true) -> {"deal": VelmoPointDetailExchangeDealVo,
    // "pageType": 2, and "skuInfo": the reply's "stock_sku" when it has one}.
    void getScoreCashDealDetail(base::Dictionary const& params, Completion completion, Failure failure);
    // "ruletype" -> the notice: the first element of a list reply ({} for an empty one), any
    // other reply as it is.
    void getNotice(base::Dictionary const& params, Completion completion, Failure failure);
    // "limit", "offset" -> {"items": [VelmoRewardOrderVo]}.
    void getMyPresentList(base::Dictionary const& params, Completion completion, Failure failure);
    // "limit", "offset" -> {"items": [VelmoRewardOrderVo]}.
    void getExchangeDealList(base::Dictionary const& params, Completion completion, Failure failure);
    // "limit", "offset" -> {"items": [VelmoAuctionOrderVo]}.
    void getMyPresentAuctinList(base::Dictionary const& params, Completion completion, Failure failure);

    // Readings of replies: a new list each.
    static base::Array convertToScoreFeedbackOrderList(base::Value const& reply);
    // Of a list reply; anything else gives none.
    static base::Array convertToExchangeDealList(base::Value const& reply);
    static base::Array convertToRewardDealList(base::Value const& reply);
    // Of the reply's "deals".
    static base::Array convertToAuctionDealList(base::Value const& reply);
    // Bidders are not read: always empty.
    static base::Array convertToAuctionBidersList(base::Value const& reply);
    // Of the reply's "orders"; a malformed order ends the list before it. The tag is not read.
    static base::Array convertJsonToPresent(base::Value const& reply, int serviceTag = 0);
    static base::Array convertJsonToAuction(base::Value const& reply, int serviceTag = 0);
    // Now, in whole seconds since 1970, as decimal text.
    static std::string timeSp();

protected:
    VelmoPointService() = default;

private:
    void call(std::string method, std::string url, base::Dictionary form,
        std::function<base::Value(base::Value const&)> reading, Completion completion, Failure failure);
};

} // namespace app
