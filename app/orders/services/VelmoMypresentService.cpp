/*
 * Requests the user's raffle, exchange and auction order lists through the base service's delegate
 * flow. get tags each request with a Method code and start sends it. requestFinished later
 * switches on that code, parses the reply into order records and calls the matching delegate
 * operation. The code set in get is the only link between a request and its delegate operation.
 */
#include "app/orders/services/VelmoMypresentService.h"

#include "app/records/orders/PointsReading.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "framework/Network/KDASIFormDataRequest.h"

namespace app {

namespace {

base::Dictionary paging(base::Dictionary const& params)
{
    // Both keys are always set, each passed through points_reading::integer whatever the caller
    // gave.
    return { { "limit", points_reading::integer(params.get("limit")) }, { "offset", points_reading::integer(params.get("offset")) } };
}

} // namespace

std::shared_ptr<VelmoMypresentService> VelmoMypresentService::create()
{
    return std::shared_ptr<VelmoMypresentService>(new VelmoMypresentService);
}

void VelmoMypresentService::get(int code, std::string path, base::Dictionary query)
{
    // Every list request goes to the userApi host, carrying its query and code.
    Call call("userApi", std::move(path));
    call.query = std::move(query);
    call.serviceMethodFlag = code;
    start(std::move(call));
}

void VelmoMypresentService::getMyPresentList(base::Dictionary const& params)
{
    auto query = paging(params);
    query.set("cash_order", 1);
    get(rewardListMethod, "/profile/orders/raffle", std::move(query));
}

void VelmoMypresentService::getExchangeDealList(base::Dictionary const& params)
{
    auto query = paging(params);
    query.set("cash_order", 1);
    get(scoreListMethod, "/profile/orders/welfare", std::move(query));
}

// Unlike the other two lists, this request sends no paging and no "cash_order".
void VelmoMypresentService::getMyPresentAuctinList(base::Dictionary const&)
{
    get(auctionListMethod, "/profile/orders/auction", {});
}

void VelmoMypresentService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps a strong reference so the service stays alive through the delegate calls even if the
    // delegate drops its own.
    auto protector = shared_from_this();
    // A delegate of another type receives no list, but the reply is still read and the request
    // still leaves the list.
    auto listener = std::dynamic_pointer_cast<VelmoMypresentServiceDelegate>(delegate());
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (delegate() && formRequest) {
        auto reply = getResponseJsonResult(request);
        if (!reply.isNil() && listener) {
            switch (formRequest->serviceMethodFlag()) {
            // Raffle wins and exchanges are both read as VelmoRewardOrderVo records.
            case rewardListMethod:
                listener->getMyPresentListRewardFinish({ { "items", VelmoRewardOrderVo::listOf(reply) } });
                break;
            case scoreListMethod:
                listener->getMyPresentListScoreFinish({ { "items", VelmoRewardOrderVo::listOf(reply) } });
                break;
            case auctionListMethod:
                listener->getMyPresentListAuctionFinish({ { "items", VelmoAuctionOrderVo::listOf(reply) } });
                break;
            // A code that names no list leaves the delegate uncalled.
            default:
                break;
            }
        }
    }
    // Off the list of requests in flight whatever the reply was.
    VelmoBaseService::requestFinished(request);
}

} // namespace app
