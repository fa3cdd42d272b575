#include "app/orders/services/VelmoMypresentService.h"

#include "app/orders/services/PointsCall.h"
#include "app/records/orders/PointsReading.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/net/Url.h"

namespace app {

namespace {

std::string paging(base::Dictionary const& params)
{
    return "?limit=" + std::to_string(points_reading::integer(params.get("limit")))
        + "&offset=" + std::to_string(points_reading::integer(params.get("offset")));
}

} // namespace

std::shared_ptr<VelmoMypresentService> VelmoMypresentService::create()
{
    return std::shared_ptr<VelmoMypresentService>(new VelmoMypresentService);
}

void VelmoMypresentService::get(int code, std::string const& url)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    if (!request->url())
        return;
    request->setMethod("GET");
    request->setServiceMethodFlag(code);
    request->setDelegate(base::weakFrom(this));
    send(request);
}

void VelmoMypresentService::getMyPresentList(base::Dictionary const& params)
{
    get(rewardListMethod, points_call::host("userApi") + "/profile/orders/raffle" + paging(params) + "&cash_order=1");
}

void VelmoMypresentService::getExchangeDealList(base::Dictionary const& params)
{
    get(scoreListMethod, points_call::host("userApi") + "/profile/orders/welfare" + paging(params) + "&cash_order=1");
}

void VelmoMypresentService::getMyPresentAuctinList(base::Dictionary const&)
{
    get(auctionListMethod, points_call::host("userApi") + "/profile/orders/auction");
}

void VelmoMypresentService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    auto listener = std::dynamic_pointer_cast<VelmoMypresentServiceDelegate>(delegate());
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (delegate() && formRequest) {
        auto reply = getResponseJsonResult(request);
        if (!reply.isNil() && listener) {
            switch (formRequest->serviceMethodFlag()) {
            case rewardListMethod:
                listener->getMyPresentListRewardFinish({ { "items", VelmoRewardOrderVo::listOf(reply) } });
                break;
            case scoreListMethod:
                listener->getMyPresentListScoreFinish({ { "items", VelmoRewardOrderVo::listOf(reply) } });
                break;
            case auctionListMethod:
                listener->getMyPresentListAuctionFinish({ { "items", VelmoAuctionOrderVo::listOf(reply) } });
                break;
            default:
                break;
            }
        }
    }
    // Off the list of requests in flight whatever the reply was.
    VelmoBaseService::requestFinished(request);
}

} // namespace app
