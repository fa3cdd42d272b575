#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoDealVo;
struct VelmoShopVo;

// The client of the deal API: deal details, the user's favourite deals and shops on the
// server, recommended tags and a few settings. Every operation takes params, a completion and a
// failure, sends its request at once and later calls exactly one of the two callbacks, once, on
// the main thread. The failure callback always gets an error value: the HTTP status (0 when no
// reply came), whether it was cancelled, and the parsed body of a 4xx reply; when the service
// is released before the reply, its requests end cancelled.
//
// Requests go out from the main thread only: an operation called on another thread (the
// favourites synchronisation runs on a background queue) is carried over to the main thread and
// sent from there. Query values are encoded one by one.
//
// Deal lists reach their caller as {"items": [VelmoDealVo], "meta": the reply's "meta", or
// {"has_next": 0} when it has none}; JSON null counts as absent throughout.
class VelmoDealService : public VelmoBaseService {
    BASE_CLASS(VelmoDealService)
public:
    // When set, the favourite add and delete requests may run on after the app goes to the
    // background. Off by default.
    bool enableExecuteInBackground() const { return m_enableExecuteInBackground; }
    void setEnableExecuteInBackground(bool on) { m_enableExecuteInBackground = on; }

    // GET /v3/deals on the main API host with params as they are ("ids", "page", "per_page",
    // "image_type"); a deal list.
    void getDealDetails(base::Value const& params, Completion completion, Failure failure);

    // The server's favourites, on the user API host, each with the app's platform header. The
    // adds post every entry of params as a form ({"dealId": "1,2"}, {"shopId": "7"}); the deletes
    // post nothing to a path ending in the ids (params "dealids", "id"). Each completes with the
    // reply as it came; a reply with HTTP status 409 (already done on the server) also completes,
    // with its body and "status" 409, so the caller drops the change as done.
    void addFavoriteDeal(base::Value const& params, Completion completion, Failure failure);
    void deleteFavoriteDeal(base::Value const& params, Completion completion, Failure failure);
    void addFavoriteShop(base::Value const& params, Completion completion, Failure failure);
    void deleteFavoriteShop(base::Value const& params, Completion completion, Failure failure);
    // {"items": the reply's "deals" (or "shops") read into records, "meta": {"has_next": the
    // reply's "has_next", NO when absent}}.
    void getFavoriteDeals(base::Value const& params, Completion completion, Failure failure);
    void getFavoriteShops(base::Value const& params, Completion completion, Failure failure);
    // {"items": the reply's "deals" (or "shops") as the server sent them, [] when absent}.
    void getFavoriteDealIds(base::Value const& params, Completion completion, Failure failure);
    void getFavoriteShopIds(base::Value const& params, Completion completion, Failure failure);
    // {"items": [VelmoCategoryVo]} when the reply is an array, else {"items": []}.
    void getTagsOfRecommend(base::Value const& params, Completion completion, Failure failure);
    // The reply as it came.
    void getCid(base::Value const& params, Completion completion, Failure failure);
    // The reply as it came; params is not read.
    void getHomePageOperationInfo(base::Value const& params, Completion completion, Failure failure);

    // Deal lists by kind, brand sections, tags, search, subscription and phone recharge. Each
    // sends one request at once; lists complete with the deal list above unless said otherwise.

    // The deals of params "ids" (up to 500, every image size); nothing else of params is sent.
    void getDealRemind(base::Value const& params, Completion completion, Failure failure);
    // The deals of the pushed topic params "topicId", on the company API host.
    void getDealTopic(base::Value const& params, Completion completion, Failure failure);
    void getForenotices(base::Value const& params, Completion completion, Failure failure);
    // {"items": [VelmoCategoryVo]}; the reply is kept for a day across launches and used when
    // loading fails.
    void getCategoryTags(base::Value const& params, Completion completion, Failure failure);
    // The day's deals ("/v3/deals/today" when params holds "today", which is not sent) with the
    // usage headers; a bare array reply is the list itself. Sets the app state's list versions
    // from the reply's "meta" before completing.
    void getDeals(base::Value const& params, Completion completion, Failure failure);
    void GetDealsOfPromotion(base::Value const& params, Completion completion, Failure failure);
    // Brand sections: {"items": one array of deals per section, "sections", "meta"}. The
    // envelope service asks its own host for them.
    virtual void getBrand(base::Value const& params, Completion completion, Failure failure);
    virtual void getBrandDeals(base::Value const& params, Completion completion, Failure failure);
    void getMobileDeals(base::Value const& params, Completion completion, Failure failure);
    // {"items": [VelmoSearchSuggestionVo]}.
    void getSearchSuggestion(base::Value const& params, Completion completion, Failure failure);
    // Maps "keywords", "priceFrom", "priceTo", "beginTimeFrom", "beginTimeTo" ("yyyy-MM-dd
    // HH:mm:ss"), "pageNumber" and "pageSize" onto getNewSearchDeals.
    void getSearchDeals(base::Value const& params, Completion completion, Failure failure);
    void getRecommendDeals(base::Value const& params, Completion completion, Failure failure);
    void getNewSearchDeals(base::Value const& params, Completion completion, Failure failure);
    // {"items": deals, "hasNext": the reply's meta "has_next" or 0, "userInfo": params}.
    void getSaunterList(base::Value const& params, Completion completion, Failure failure);
    // {"items": deals, "meta": the reply's "meta" as it came}.
    void guangIdsDeals(base::Value const& params, Completion completion, Failure failure);
    // A POST of params and today's "date" as the query, no body, on the main web site; the
    // reply as it came.
    void addDealSubscribe(base::Value const& params, Completion completion, Failure failure);
    // {"items": [VelmoMobileRecordVo] of the reply's "data", "hasNext": the reply's or NO}.
    void getMobileRecordList(base::Value const& params, Completion completion, Failure failure);
    // The recharge offers; params is not read. The reply as it came.
    void getMobileRechargeDeals(base::Value const& params, Completion completion, Failure failure);
    // The offer of params "faceValue" for params "mobile"; the reply as it came.
    void getMobileRechargeDetail(base::Value const& params, Completion completion, Failure failure);
    // {"items": [VelmoDailyTenVo], "meta", "items2": the same deals as VelmoDealVo}.
    void getDailyTen(base::Value const& params, Completion completion, Failure failure);

    // The usage headers of getDeals: the stored upload marks ("noteVisetDate", stored as "1" and
    // 89 "0" on first use) and the stored thirty day counters ("countEachDayOut", thirty "0"
    // joined by "," when there are none).
    static std::string getUploadingDateString();
    static std::string getOutDaysString();

    // Readings of a parsed reply (a 2xx body that is not JSON reads as an empty dictionary).
    // Given a reply to keep (an rvalue), they move its texts into the records instead of copying.
    // The deal list: "objects" into records, "meta" as it came or {"has_next": 0}.
    static base::Value standardListReading(base::Value const& reply);
    static base::Value standardListReading(base::Value&& reply);
    // The same, and a reply that is a bare array is taken as the list of deals.
    static base::Value tolerantListReading(base::Value const& reply);
    static base::Value tolerantListReading(base::Value&& reply);
    // {"items": one array of records per section (its "deals"), "sections": the reply's
    // "objects" as they came ([] when absent), "meta"}.
    static base::Value sectionedListReading(base::Value const& reply);
    static base::Value sectionedListReading(base::Value&& reply);

    // Readers of JSON into records, one record per JSON object in order; anything else (nil, an
    // element that is not an object) gives no record. Arrays hold the records as objects.
    static base::Array wrapperDeals(base::Value const& deals);
    static base::Array wrapperDeals(base::Value&& deals);
    static std::shared_ptr<VelmoDealVo> wrapperDeal(base::Value const& deal);
    // An empty shop for anything but a JSON object.
    static std::shared_ptr<VelmoShopVo> wrapperShop(base::Value const& shop);
    static base::Array wrapperShops(base::Value const& shops);
    static base::Array wrapperTags(base::Value const& tags);
    static base::Array wrapperSearchSuggestion(base::Value const& suggestions);
    static base::Array wrapperMobileRecord(base::Value const& records);
    // The daily-ten records of a list of JSON deals.
    static base::Array wrapperTenDeals(base::Value const& deals);

private:
    void favoriteChange(std::string const& path, base::Value form, Completion completion, Failure failure);

    bool m_enableExecuteInBackground = false;
};

} // namespace app
