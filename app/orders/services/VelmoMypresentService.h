#pragma once

#include "app/core/VelmoBaseService.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>

namespace app {

// The listener of VelmoMypresentService: one operation per list, each given {"items": the
// orders}. Failures reach didNetworkError with the request's code.
class VelmoMypresentServiceDelegate : public kd::KDBaseNetworkDelegate {
public:
    // [VelmoRewardOrderVo]
    virtual void getMyPresentListRewardFinish(base::Dictionary const&) { }
    // [VelmoRewardOrderVo]
    virtual void getMyPresentListScoreFinish(base::Dictionary const&) { }
    // [VelmoAuctionOrderVo]
    virtual void getMyPresentListAuctionFinish(base::Dictionary const&) { }
};

// The delegate-style client of the user's points-shop orders: raffle wins, exchanges and auction
// wins. Main thread only; the delegate is held weakly.
class VelmoMypresentService : public VelmoBaseService {
    BASE_CLASS(VelmoMypresentService)
public:
    enum Method : int {
        rewardListMethod = 122,
        scoreListMethod = 123,
        auctionListMethod = 124,
    };

    static std::shared_ptr<VelmoMypresentService> create();

    // "limit", "offset" (integer values).
    void getMyPresentList(base::Dictionary const& params);
    // "limit", "offset" (integer values).
    void getExchangeDealList(base::Dictionary const& params);
    // The whole list: the argument is not read.
    void getMyPresentAuctinList(base::Dictionary const& params = {});

    // A 2xx reply, read by the request's code, goes to the delegate's operation of the code.
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

protected:
    VelmoMypresentService() = default;

private:
    void get(int code, std::string path, base::Dictionary query);
};

} // namespace app
