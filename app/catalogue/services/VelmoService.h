#pragma once

#include "app/core/VelmoBaseService.h"

#include <memory>

namespace kd {
class KDASIFormDataRequest;
}

namespace app {

struct VelmoAdvertVo;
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
// didNetworkError (no reply, status outside 2xx, a reply of the wrong shape; the last carries an
// "error" KDErrorDescription besides "serviceMethod" and "request"). A 2xx reply to a flag the
// service has no finish operation for (it sends none) leads to neither. Without a delegate a
// reply is dropped unread.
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

    // Requests. Each takes the caller's parameter dictionary (text values under the keys named),
    // sends one request and returns; the reply reaches the delegate operation named.

    // The day's or tomorrow's deals of a category file ("pageSize", "pageNum", "categoryUrlName"),
    // with the app state's recommended category ids: getTodayDealsFinish or getTomorrowDealsFinish
    // {"items": [VelmoDealVo]}.
    void getTodayDeals(base::Value const& params);
    void getTomorrowDeals(base::Value const& params);
    void getDealsTomorrow(base::Value const& params, bool tomorrow);
    // Tomorrow's deals ("pageSize", "pageNum"): getPreviewDealsFinish {"items"}.
    void getPreviewDeals(base::Value const& params);
    // The hot deals on sale (sellStatus 0) or coming (1), on the user API host: "pageSize",
    // "pageNum", "oos", "beginTime" (an hour of today, or "-1"/"-2"), "imageType".
    // getSellingDealsFinish or getWillSellDealsFinish {"sellingCount", "toSellCount", "items"}.
    void getSellingDeals(base::Value const& params);
    void getWillSellDeals(base::Value const& params);
    void getDealsSellStatus(base::Value const& params, int sellStatus);
    // Deals by id: "dealId" (getDealDetailFinish), "topic_ids" with "pageSize" and "pageNum"
    // (getTopicActivityDealsFinish), "ids" (getStartSellRemindFinish); each {"items"}.
    void getDealDetail(base::Value const& params);
    void getTopicActivityDeals(base::Value const& params);
    void getStartSellRemind(base::Value const& params);
    // Replies that are read and dropped: no delegate operation hears them.
    void getAdvertisement(base::Value const& params);
    void getTomorrowAdvert(base::Value const& params);
    void getStartInfo(base::Value const& params);
    // Recommended apps, on the company API host: getAppListFinish {"items": [VelmoAppVo]}.
    void getAppList(base::Value const& params);
    // The category file, cached for an hour across launches: getCategoryFinish {"dataStr": the
    // body as text}.
    void getCategory(base::Value const& params);
    // GET /api/checkconfig/v3 on the main API host with the app state's product, platform,
    // partner (as "trackid") and city id; params is not read. Reply: getCheckConfigFinish
    // {"soft": VelmoSoftVo}, and the reply's tips are written into the app state.
    void getCheckConfig(base::Value const& params);
    // Banners for the app state's city and partner: "urlName" (getTodayListBannerFinish), or
    // "bannerkind" (getShowCheapClassifyBannerFinish); each {"items": [VelmoBannerVo]}.
    void getTodayListBanner(base::Value const& params);
    void getShowCheapClassifyBanner(base::Value const& params);
    // POST of the day's check-in ("checkin"): checkinsFinish with the reply.
    void checkins(base::Value const& params);
    // The user's check-in points ("user_id", "start_date", "end_date_date"):
    // checkinsHistoryFinish with the reply.
    void getCheckinsHistory(base::Value const& params);
    // A pushed topic ("topicId"), on the company API host: getTopicDetailForPushFinish
    // {"item": VelmoAdvertVo}. The request keeps params as its serviceData.
    void getTopicDetailForPush(base::Value const& params);
    // Group-buy reminders for the device's push token: "dealId" (add) or "ids" (delete); the
    // finish operations get the reply.
    void addOpenGroupRemind(base::Value const& params);
    void deleteOpenGroupRemind(base::Value const& params);
    // Subscribes to a deal ("dealId") for today: dealSubscibeFinish {"status": the body as text}.
    void dealSubscibe(base::Value const& params);
    // The recommended category ids of the device: getRecommendCidFinish with the reply. The
    // request keeps params as its serviceData.
    void getRecommendCid(base::Value const& params);
    // An empty POST to the mobile site: weixinFollowCheckFinish with the reply.
    void weixinFollowCheck(base::Value const& params);

    // Reply handling: the one entry point for every reply of the service.
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

    // Converters of replies into records. Elements that are not JSON objects give no record;
    // JSON null counts as missing; texts take numbers in their printed form.

    // Deal objects into VelmoDealVo, each with its shop (an empty one when the deal has none);
    // isTodayDeal only for the tag todayDealsFlag. Anything but an array gives no deal.
    static base::Array convertJsonToDeals(base::Value const& list, int serviceTag);
    // {"sellingCount": text, "toSellCount": text, "items": the deals of "deals"}; the hot-deal
    // lists carry fewer pictures and no share link or top tip.
    static base::Dictionary convertJsonToSellDeals(base::Value const& reply, int serviceTag);
    static void convertJsonToAdvertSingle(base::Value const& reply, VelmoAdvertVo& advert);
    // The apps of the reply's "objects".
    static base::Array convertJsonToAppList(base::Value const& reply);
    static base::Array convertJsonToTodayListBannerVo(base::Value const& list);
    static base::Array convertJsonToCategory(base::Value const& list);
    static base::Array convertJsonToActivity(base::Value const& list);
    // The software record of a check-config reply's "soft" (never null; empty when there is
    // none). As it reads, it writes the reply's "tips" into the app state.
    static std::shared_ptr<VelmoSoftVo> convertJsonToSoftVo(base::Value const& reply);

private:
    // Builds and sends the request of a flag: the flag's host and path with the query appended,
    // the form as POST fields.
    void sendFlag(Flag flag, base::Dictionary const& query, base::Dictionary const& form = {},
        base::Value serviceData = {});
};

} // namespace app
