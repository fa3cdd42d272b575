#pragma once

#include "app/core/VelmoBaseService.h"

#include <memory>

namespace kd {
class KDASIFormDataRequest;
}

namespace app {

struct VelmoSoftVo;

// The older, delegate-style client of the deal API. Each request operation sends one GET or POST
// marked with its service-method flag; the reply comes back to requestFinished, which converts it
// by the flag and hands the result to the VelmoServiceDelegate operation of that flag. What each
// flag asks for and how its reply is read is one table (VelmoService.cpp), so no flag can be half
// wired. Query values are encoded one by one.
//
// The owner keeps the service and sets a VelmoServiceDelegate (held weakly; it may be set after
// sending, it is read when the reply arrives). Releasing the service cancels its requests. Main
// thread only. Per reply the delegate hears at most one of: the finish operation of the flag, or
// didNetworkError (no reply, status outside 2xx, a flag the service doesn't know, a reply of
// the wrong shape; the last two carry an "error" KDErrorDescription besides "serviceMethod" and
// "request"). Without a delegate a reply is dropped unread.
class VelmoService : public VelmoBaseService {
    BASE_CLASS(VelmoService)
public:
    enum Flag : int {
        todayDealsFlag = 100,
        previewDealsFlag = 101,
        sellingDealsFlag = 102,
        willSellDealsFlag = 103,
        topicDetailForPushFlag = 104,
        topicActivityDealsFlag = 105,
        tomorrowDealsFlag = 106,
        dealDetailFlag = 107,
        advertisementFlag = 108,
        appListFlag = 109,
        categoryFlag = 110,
        tomorrowAdvertFlag = 111,
        checkConfigFlag = 112,
        todayListBannerFlag = 113,
        showCheapClassifyBannerFlag = 114,
        startInfoFlag = 115,
        startSellRemindFlag = 116,
        checkinsFlag = 117,
        checkinsHistoryFlag = 118,
        searchDealsFlag = 150,
        addOpenGroupRemindFlag = 151,
        deleteOpenGroupRemindFlag = 152,
        dealSubscibeFlag = 153,
        recommendCidFlag = 154,
        weixinFollowCheckFlag = 155,
        qqZoneFollowCheckFlag = 156,
    };

    // GET /api/checkconfig/v3 on the main API host with the app state's product, platform,
    // partner (as "trackid") and city id; params is not read. Reply: getCheckConfigFinish
    // {"soft": VelmoSoftVo}, and the reply's tips are written into the app state.
    void getCheckConfig(base::Value const& params);

    // Reply handling: the one entry point for every reply of the service.
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

    // The software record of a check-config reply's "soft" (never null; empty when there is
    // none). As it reads, it writes the reply's "tips" into the app state.
    static std::shared_ptr<VelmoSoftVo> convertJsonToSoftVo(base::Value const& reply);

private:
    // Builds and sends the request of a flag: the flag's host and path with the query appended,
    // the form as POST fields.
    void sendFlag(Flag flag, base::Dictionary const& query, base::Dictionary const& form = {},
        base::Value serviceData = {});
    void reportUnreadableReply(std::shared_ptr<kd::KDASIFormDataRequest> const& request, char const* why);
};

} // namespace app
