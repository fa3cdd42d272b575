#pragma once

#include "framework/Network/KDBaseNetworkDelegate.h"

namespace app {

// The delegate of VelmoService. Every operation is optional and receives the converted reply of
// one request kind; didNetworkError (from the base) receives failed requests, replies outside
// 2xx and replies the service can't read. No reply of the service reaches getDealsFinish,
// getAdvertisementFinish, getTomorrowAdvertFinish or getStartInfoFinish.
class VelmoServiceDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getDealsFinish(base::Dictionary const&) { }
    virtual void getTodayDealsFinish(base::Dictionary const&) { }
    virtual void getTomorrowDealsFinish(base::Dictionary const&) { }
    virtual void getDealDetailFinish(base::Dictionary const&) { }
    virtual void getAdvertisementFinish(base::Dictionary const&) { }
    virtual void getAppListFinish(base::Dictionary const&) { }
    virtual void getCategoryFinish(base::Dictionary const&) { }
    virtual void getTomorrowAdvertFinish(base::Dictionary const&) { }
    // {"soft": VelmoSoftVo}.
    virtual void getCheckConfigFinish(base::Dictionary const&) { }
    virtual void getTodayListBannerFinish(base::Dictionary const&) { }
    virtual void getShowCheapClassifyBannerFinish(base::Dictionary const&) { }
    virtual void getStartInfoFinish(base::Dictionary const&) { }
    virtual void getStartSellRemindFinish(base::Dictionary const&) { }
    virtual void checkinsFinish(base::Dictionary const&) { }
    virtual void checkinsHistoryFinish(base::Dictionary const&) { }
    virtual void getTopicDetailForPushFinish(base::Dictionary const&) { }
    virtual void getPreviewDealsFinish(base::Dictionary const&) { }
    virtual void searchDealsFinish(base::Dictionary const&) { }
    virtual void addOpenGroupRemindFinish(base::Dictionary const&) { }
    virtual void deleteOpenGroupRemindFinish(base::Dictionary const&) { }
    virtual void dealSubscibeFinish(base::Dictionary const&) { }
    virtual void getRecommendCidFinish(base::Dictionary const&) { }
    virtual void weixinFollowCheckFinish(base::Dictionary const&) { }
    virtual void getSellingDealsFinish(base::Dictionary const&) { }
    virtual void getWillSellDealsFinish(base::Dictionary const&) { }
    virtual void getTopicActivityDealsFinish(base::Dictionary const&) { }
    virtual void qqZoneFollowCheckFinish(base::Dictionary const&) { }
};

} // namespace app
