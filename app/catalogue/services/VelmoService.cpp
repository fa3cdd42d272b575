/*
 * Builds the catalogue's GET and POST requests from a single route table and turns their replies
 * into delegate calls. Each public method gathers query or form values from its params and the
 * shared VelmoDataModelSingleton, then calls sendFlag with its flag. sendFlag finds the route,
 * which gives the host role, path, method and transfer, and starts a Call tagged with that flag.
 * requestFinished reads the flag back from the finished request and runs the route's reading to
 * turn the parsed body into the delegate's argument. It then calls the route's finish operation on
 * a VelmoServiceDelegate, or reports the reply as unreadable, and a static_assert checks the table
 * at compile time.
 */
#include "app/catalogue/services/VelmoService.h"

#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "app/records/catalogue/VelmoAdvertVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Format.h"
#include "platform/base/PercentEncoding.h"

#include <optional>

namespace app {

namespace {

// The role names a route passes to Call as its first argument.
constexpr char const* mainApi = "api";
constexpr char const* userApi = "userApi";
constexpr char const* companyApi = "companyApi";
constexpr char const* mobileSite = "mobileWeb";

// sendFlag turns get into "GET" and post into "POST".
enum class Method { get,
    post };
// compressed and cached both ask for a compressed reply; cached also sets how long the reply is
// kept.
enum class Transfer { plain,
    compressed,
    cached };

// A cached reply is checked with the server each time and used when loading fails.
constexpr double cachedReplySeconds = 3600;

// What a reply gives its reader: the request's flag, the parsed body (an empty dictionary when
// it was not JSON) and the request for its raw body.
struct Reply {
    int flag;
    // These are references to requestFinished's locals, so a Reply lives only for the reading it
    // is passed to.
    base::Value const& json;
    net::FormRequest const& request;
};

// The delegate's argument for a reply; none when the reply is not of the shape the flag expects.
using Reading = std::optional<base::Dictionary> (*)(Reply const&);
using Finish = void (VelmoServiceDelegate::*)(base::Dictionary const&);

// A body that was not JSON reads as an empty dictionary; for a list it is an empty list.
bool isEmptyDictionary(base::Value const& json)
{
    return json.isDictionary() && json.dictionary().empty();
}

std::optional<base::Dictionary> deals(Reply const& reply)
{
    // A list reply or an empty dictionary (a non-JSON body) is read. Any other value, a non-empty
    // dictionary included, is unreadable.
    if (!reply.json.isArray() && !isEmptyDictionary(reply.json))
        return std::nullopt;
    return base::Dictionary { { "items", VelmoService::convertJsonToDeals(reply.json, reply.flag) } };
}

// The deals of the reply's "objects" when it has them, else of the reply itself.
std::optional<base::Dictionary> dealsOfObjects(Reply const& reply)
{
    // A reply that is not a dictionary has no "objects", so a list goes straight to deals.
    auto const* objects = reply.json.isDictionary() ? reply.json.dictionary().find("objects") : nullptr;
    if (!objects)
        return deals(reply);
    // A null "objects" reads as an empty list of items rather than as unreadable.
    if (objects->isNull())
        return base::Dictionary { { "items", base::Array() } };
    // The objects must themselves be a list or an empty dictionary. For example {"objects": [...]}
    // gives its deals and {"objects": 5} is unreadable.
    return deals(Reply { reply.flag, *objects, reply.request });
}

std::optional<base::Dictionary> sellDeals(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    // convertJsonToSellDeals builds the delegate's whole dictionary, not one "items" entry.
    return VelmoService::convertJsonToSellDeals(reply.json, reply.flag);
}

std::optional<base::Dictionary> advert(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    auto item = std::make_shared<VelmoAdvertVo>();
    // The advert is filled in place on a fresh record.
    VelmoService::convertJsonToAdvertSingle(reply.json, *item);
    return base::Dictionary { { "item", item } };
}

std::optional<base::Dictionary> appList(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    return base::Dictionary { { "items", VelmoService::convertJsonToAppList(reply.json) } };
}

std::optional<base::Dictionary> banners(Reply const& reply)
{
    if (!reply.json.isArray() && !isEmptyDictionary(reply.json))
        return std::nullopt;
    return base::Dictionary { { "items", VelmoService::convertJsonToTodayListBannerVo(reply.json) } };
}

std::optional<base::Dictionary> soft(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    return base::Dictionary { { "soft", VelmoService::convertJsonToSoftVo(reply.json) } };
}

std::optional<base::Dictionary> bodyAsDataStr(Reply const& reply)
{
    // Never none: the raw body is passed as text whether or not it parsed as JSON.
    return base::Dictionary { { "dataStr", reply.request.responseText() } };
}

std::optional<base::Dictionary> bodyAsStatus(Reply const& reply)
{
    // As bodyAsDataStr, but under the key "status".
    return base::Dictionary { { "status", reply.request.responseText() } };
}

std::optional<base::Dictionary> asItCame(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    // The reply's dictionary goes to the delegate unchanged.
    return reply.json.dictionary();
}

// One flag: where its request goes and how, and who hears its reply. A flag without a host is
// never sent by this service; one without a reading is parsed and dropped.
struct Route {
    int flag;
    // Null together with path; sendFlag returns without sending for such a flag.
    char const* role;
    char const* path;
    Method method;
    Transfer transfer;
    Reading reading;
    Finish finish;
};

using S = VelmoService;
using D = VelmoServiceDelegate;
// Short names, so each table row fits one line.
constexpr auto get = Method::get;
constexpr auto post = Method::post;
constexpr auto plain = Transfer::plain;
constexpr auto compressed = Transfer::compressed;
constexpr auto cached = Transfer::cached;

// clang-format off
constexpr Route routes[] = {
    { S::todayDealsFlag, mainApi, "/velmo/prdofcategory.json", get, plain, deals, &D::getTodayDealsFinish },
    { S::previewDealsFlag, mainApi, "/v1/deals/tomorrow", get, plain, deals, &D::getPreviewDealsFinish },
    { S::sellingDealsFlag, userApi, "/deals/hot_deals", get, plain, sellDeals, &D::getSellingDealsFinish },
    { S::willSellDealsFlag, userApi, "/deals/will_hot_deals", get, plain, sellDeals, &D::getWillSellDealsFinish },
    { S::topicDetailForPushFlag, companyApi, "/pushv3/topic", get, compressed, advert, &D::getTopicDetailForPushFinish },
    { S::topicActivityDealsFlag, mainApi, "/v2/deals", get, plain, dealsOfObjects, &D::getTopicActivityDealsFinish },
    { S::tomorrowDealsFlag, mainApi, "/velmo/prdoftomorrow.json", get, plain, deals, &D::getTomorrowDealsFinish },
    { S::dealDetailFlag, mainApi, "/v2/deals", get, plain, dealsOfObjects, &D::getDealDetailFinish },
    { S::advertisementFlag, mainApi, "/api/velmo/app.json", get, plain, nullptr, nullptr },
    { S::appListFlag, companyApi, "/recommendv2/api/v1/recommendv2/", get, plain, appList, &D::getAppListFinish },
    { S::categoryFlag, mainApi, "/velmo/category.json", get, cached, bodyAsDataStr, &D::getCategoryFinish },
    { S::tomorrowAdvertFlag, mainApi, "/velmo/prdofrecommend.json", get, cached, nullptr, nullptr },
    { S::checkConfigFlag, mainApi, "/api/checkconfig/v3", get, compressed, soft, &D::getCheckConfigFinish },
    { S::todayListBannerFlag, mainApi, "/velmo/bannerv2.json", get, compressed, banners, &D::getTodayListBannerFinish },
    { S::showCheapClassifyBannerFlag, mainApi, "/velmo/hotbanner.json", get, compressed, banners,
        &D::getShowCheapClassifyBannerFinish },
    { S::startInfoFlag, mainApi, "/velmo/startinfo.json", get, compressed, nullptr, nullptr },
    { S::startSellRemindFlag, mainApi, "/v2/deals", get, plain, dealsOfObjects, &D::getStartSellRemindFinish },
    { S::checkinsFlag, userApi, "/checkins", post, plain, asItCame, &D::checkinsFinish },
    { S::checkinsHistoryFlag, mainApi, "/integral/bill", get, plain, asItCame, &D::checkinsHistoryFinish },
    { S::searchDealsFlag, nullptr, nullptr, get, plain, deals, &D::searchDealsFinish },
    { S::addOpenGroupRemindFlag, userApi, "/cn/kt/add", post, plain, asItCame, &D::addOpenGroupRemindFinish },
    { S::deleteOpenGroupRemindFlag, userApi, "/cn/kt/del", post, plain, asItCame, &D::deleteOpenGroupRemindFinish },
    { S::dealSubscibeFlag, mainApi, "/cn/deal_subscibe", post, plain, bodyAsStatus, &D::dealSubscibeFinish },
    { S::recommendCidFlag, userApi, "/v1/cn/get_cid", get, compressed, asItCame, &D::getRecommendCidFinish },
    { S::weixinFollowCheckFlag, mobileSite, "/hd/wx_follow_check", post, plain, asItCame, &D::weixinFollowCheckFinish },
    { S::qqZoneFollowCheckFlag, nullptr, nullptr, get, plain, asItCame, &D::qqZoneFollowCheckFinish },
};
// clang-format on

constexpr bool everyRouteIsWhole()
{
    // Runs at compile time. Each route is compared with every other to find a repeated flag.
    for (auto const& route : routes) {
        // A reading without a finish would leave a parsed argument unheard, and a finish without a
        // reading would never be called.
        if ((route.reading == nullptr) != (route.finish == nullptr))
            return false;
        // A role without a path, or a path without a role, cannot make a request.
        if ((route.role == nullptr) != (route.path == nullptr))
            return false;
        // A route with neither a role nor a reading would be neither sent nor heard.
        if (!route.role && !route.reading)
            return false;
        for (auto const& other : routes) {
            if (&other != &route && other.flag == route.flag)
                return false;
        }
    }
    return true;
}
static_assert(everyRouteIsWhole(),
    "each flag appears once, with both a reading and a finish operation or neither, and a request or a reading");

Route const* routeOf(int flag)
{
    // A linear search, so table order does not matter since each flag appears once. Gives nullptr
    // for a flag not listed.
    for (auto const& route : routes) {
        if (route.flag == flag)
            return &route;
    }
    return nullptr;
}

// A value as the URL takes it: text as it is, a number in decimal, an absent value as "(null)".
std::string piece(base::Value const& value)
{
    return value.description();
}

std::string piece(std::optional<std::string> const& value)
{
    // An absent optional becomes the text "(null)", so the key is still sent.
    return value.value_or("(null)");
}

bool nonEmpty(base::Value const& value)
{
    // Absent and null values count as empty, as do values whose text is empty.
    return !value.isNilOrNull() && !value.toText().empty();
}

// "%d" of a parameter's integer value.
std::int32_t integerOf(base::Value const& value)
{
    // Casts the 64-bit value down without clamping, unlike jsonread::int32Of.
    return static_cast<std::int32_t>(value.toInt64());
}

std::shared_ptr<VelmoDataModelSingleton> state()
{
    // Looked up on each call, so each request reads the current shared state.
    return VelmoDataModelSingleton::sharedInstance();
}

std::string cityId()
{
    auto const& city = state()->place().city;
    // Gives "(null)" when there is no city or it has no id.
    return piece(city ? city->cityId : std::nullopt);
}

// The device header's platform, building the header on first use.
std::string headerPlatform()
{
    auto header = state()->getHeaderVo();
    return piece(header ? header->platform : std::nullopt);
}

// The begin time of a hot-deal list: "-2" (the default) and "-1" as they are; an hour of today
// as the first ten characters of its seconds since 1970 in the device's zone.
std::string beginTimeOf(base::Value const& param)
{
    // Absent, null or empty gives the default "-2".
    if (!nonEmpty(param))
        return "-2";
    auto const hour = param.toText();
    if (hour == "-2" || hour == "-1")
        return hour;
    // The first ten characters of the current date text, taken as "yyyy-MM-dd" by the format
    // below; `hour` is an hour on the hour, such as "14".
    auto const today = VelmoUtil::currentDateStr().substr(0, 10);
    base::DateFormatter const formatter("yyyy-MM-dd HH:mm:ss");
    auto const date = formatter.parse(today + " " + hour + ":00:00");
    // A date that does not parse gives 0.0, printed as "0.000000". Otherwise "%f" prints the whole
    // seconds and six decimals, and the first ten characters keep the seconds while they have ten
    // digits.
    return base::format("%f", date ? date->seconds : 0.0).substr(0, 10);
}

// The banner requests' city, partner and platform.
base::Dictionary bannerQuery()
{
    // Each value is read from the shared state when the query is built.
    return base::Dictionary {
        { "platform", headerPlatform() },
        { "cityid", cityId() },
        { "channelid", piece(state()->versions().partner) },
    };
}

} // namespace

void VelmoService::getTodayDeals(base::Value const& params)
{
    getDealsTomorrow(params, false);
}

void VelmoService::getTomorrowDeals(base::Value const& params)
{
    getDealsTomorrow(params, true);
}

// The query is the same for both lists; `tomorrow` only chooses tomorrowDealsFlag over
// todayDealsFlag.
void VelmoService::getDealsTomorrow(base::Value const& params, bool tomorrow)
{
    base::Dictionary query {
        { "image_type", "all" },
        { "per_page_count", piece(params["pageSize"]) },
        { "page", piece(params["pageNum"]) },
    };
    // url_name is sent only for a non-empty category.
    if (nonEmpty(params["categoryUrlName"]))
        query.set("url_name", piece(params["categoryUrlName"]));
    // cids is sent only when the shared lists hold a non-empty recommendation value.
    if (auto const& cids = state()->lists().recommendCid; cids && !cids->empty())
        query.set("cids", *cids);
    sendFlag(tomorrow ? tomorrowDealsFlag : todayDealsFlag, query);
}

void VelmoService::getPreviewDeals(base::Value const& params)
{
    // This route names its page size "per_page", not "per_page_count" as the today and tomorrow
    // lists do.
    sendFlag(previewDealsFlag,
        base::Dictionary {
            { "image_type", "all" },
            { "per_page", piece(params["pageSize"]) },
            { "page", piece(params["pageNum"]) },
        });
}

void VelmoService::getSellingDeals(base::Value const& params)
{
    getDealsSellStatus(params, 0);
}

void VelmoService::getWillSellDeals(base::Value const& params)
{
    getDealsSellStatus(params, 1);
}

void VelmoService::getDealsSellStatus(base::Value const& params, int sellStatus)
{
    auto const limit = integerOf(params["pageSize"]);
    // pageNum counts from 1 and the product is taken in 64 bits. For example, pageNum 3 with
    // pageSize 20 gives limit 20 and offset 40.
    auto const offset = (static_cast<std::int64_t>(integerOf(params["pageNum"])) - 1) * limit;
    base::Dictionary query { { "limit", limit }, { "offset", offset } };
    if (nonEmpty(params["oos"]))
        query.set("oos", piece(params["oos"]));
    // beginTime is always sent, as "-2" when the params give none.
    query.set("beginTime", beginTimeOf(params["beginTime"]));
    if (nonEmpty(params["imageType"]))
        query.set("image_type", piece(params["imageType"]));
    // Reads the stored header as it is, where checkins calls getHeaderVo. Without a header, model
    // and deviceId go as "(null)".
    auto const& header = state()->versions().headerVo;
    query.set("model", piece(header ? header->phoneModel : std::nullopt));
    query.set("deviceId", piece(header ? header->deviceId : std::nullopt));
    // Any status other than 0 asks for the will-sell list.
    sendFlag(sellStatus == 0 ? sellingDealsFlag : willSellDealsFlag, query);
}

void VelmoService::getDealDetail(base::Value const& params)
{
    // dealId goes as the single id of "ids", and the reply is read through dealsOfObjects.
    sendFlag(dealDetailFlag, base::Dictionary { { "image_type", "all" }, { "ids", piece(params["dealId"]) } });
}

void VelmoService::getTopicActivityDeals(base::Value const& params)
{
    sendFlag(topicActivityDealsFlag,
        base::Dictionary {
            { "ids", piece(params["topic_ids"]) },
            { "image_type", "all" },
            { "per_page", piece(params["pageSize"]) },
            { "page", piece(params["pageNum"]) },
        });
}

void VelmoService::getStartSellRemind(base::Value const& params)
{
    // One page of at most 100 deals, for the ids the caller gives.
    sendFlag(startSellRemindFlag,
        base::Dictionary {
            { "image_type", "all" },
            { "page", "1" },
            { "per_page", "100" },
            { "ids", piece(params["ids"]) },
        });
}

void VelmoService::getAdvertisement(base::Value const&)
{
    // The route has no reading, so its reply reaches only KDNetworkWrapper::requestFinished.
    sendFlag(advertisementFlag, {});
}

void VelmoService::getAppList(base::Value const&)
{
    sendFlag(appListFlag,
        base::Dictionary { { "format", "json" }, { "platform", headerPlatform() }, { "product", "velmo" } });
}

void VelmoService::getCategory(base::Value const&)
{
    // The body reaches the delegate as raw text under "dataStr".
    sendFlag(categoryFlag, {});
}

void VelmoService::getTomorrowAdvert(base::Value const&)
{
    // No reading either, so no delegate hears the reply.
    sendFlag(tomorrowAdvertFlag, {});
}

void VelmoService::getCheckConfig(base::Value const&)
{
    auto const app = state();
    // The partner identifier goes under "trackid".
    sendFlag(checkConfigFlag,
        base::Dictionary {
            { "product", piece(app->versions().product) },
            { "platform", piece(app->versions().platform) },
            { "trackid", piece(app->versions().partner) },
            { "cityid", cityId() },
        });
}

void VelmoService::getTodayListBanner(base::Value const& params)
{
    auto query = bannerQuery();
    if (nonEmpty(params["urlName"]))
        query.set("url_name", piece(params["urlName"]));
    sendFlag(todayListBannerFlag, query);
}

void VelmoService::getShowCheapClassifyBanner(base::Value const& params)
{
    auto query = bannerQuery();
    // pagetype is set even when "bannerkind" is absent.
    query.set("pagetype", piece(params["bannerkind"]));
    sendFlag(showCheapClassifyBannerFlag, query);
}

void VelmoService::getStartInfo(base::Value const&)
{
    auto query = bannerQuery();
    // "version" is added only on a tall phone screen. startInfoFlag has no reading, so its reply
    // is parsed and dropped.
    if (kd::isTallPhoneScreen())
        query.set("version", "iphone5");
    sendFlag(startInfoFlag, query);
}

void VelmoService::checkins(base::Value const& params)
{
    auto const app = state();
    auto header = app->getHeaderVo();
    // Five values joined by "|": product, device id, platform, current version and partner. Each
    // is "(null)" when absent.
    auto const channel = piece(app->versions().product) + "|" + piece(header ? header->deviceId : std::nullopt) + "|"
        + piece(app->versions().platform) + "|" + piece(app->versions().currentVersion) + "|" + piece(app->versions().partner);
    // The values go as a POST form with an empty query.
    sendFlag(checkinsFlag, {},
        base::Dictionary { { "checkin", piece(params["checkin"]) }, { "check_phone", "1" }, { "channel", channel } });
}

void VelmoService::getCheckinsHistory(base::Value const& params)
{
    // end_time is read from the "end_date_date" parameter.
    sendFlag(checkinsHistoryFlag,
        base::Dictionary {
            { "user_id", piece(params["user_id"]) },
            { "query_type", "add" },
            { "start_time", piece(params["start_date"]) },
            { "end_time", piece(params["end_date_date"]) },
            { "page", "1" },
            { "per_page", "40" },
            { "rule_type", "sign" },
            { "product", "velmo" },
        });
}

void VelmoService::getTopicDetailForPush(base::Value const& params)
{
    // The caller's params go along as the call's serviceData.
    sendFlag(topicDetailForPushFlag, base::Dictionary { { "topicid", piece(params["topicId"]) } }, {}, params);
}

void VelmoService::addOpenGroupRemind(base::Value const& params)
{
    sendFlag(addOpenGroupRemindFlag, {},
        base::Dictionary { { "deal_id", piece(params["dealId"]) }, { "product", "velmo" },
            { "device_id", piece(state()->apnsDeviceToken()) } });
}

void VelmoService::deleteOpenGroupRemind(base::Value const& params)
{
    // The ids given here go out as "deal_id", as dealId does when adding.
    sendFlag(deleteOpenGroupRemindFlag, {},
        base::Dictionary { { "deal_id", piece(params["ids"]) }, { "product", "velmo" },
            { "device_id", piece(state()->apnsDeviceToken()) } });
}

void VelmoService::dealSubscibe(base::Value const& params)
{
    // The reply's raw text reaches the delegate under "status".
    sendFlag(dealSubscibeFlag, {}, base::Dictionary { { "deal_id", piece(params["dealId"]) }, { "date", todayDateText() } });
}

void VelmoService::getRecommendCid(base::Value const& params)
{
    auto const& header = state()->versions().headerVo;
    // The params go as serviceData, as with getTopicDetailForPush.
    sendFlag(recommendCidFlag, base::Dictionary { { "device_id", piece(header ? header->deviceId : std::nullopt) } }, {},
        params);
}

void VelmoService::weixinFollowCheck(base::Value const&)
{
    // A POST with an empty form to the mobile site.
    sendFlag(weixinFollowCheckFlag, {});
}

void VelmoService::sendFlag(Flag flag, base::Dictionary const& query, base::Dictionary const& form,
    base::Value serviceData)
{
    auto const* route = routeOf(flag);
    // A flag with no route or no role sends nothing, and no delegate hears of it. searchDealsFlag
    // and qqZoneFollowCheckFlag are such rows.
    if (!route || !route->role)
        return;
    Call call(route->role, route->path, route->method == Method::get ? "GET" : "POST");
    call.query = base::Value(query);
    call.form = base::Value(form);
    call.serviceMethodFlag = flag;
    call.serviceData = std::move(serviceData);
    // Both compressed and cached routes ask for a compressed reply.
    call.compressed = route->transfer != Transfer::plain;
    if (route->transfer == Transfer::cached)
        call.secondsToCache = cachedReplySeconds;
    start(std::move(call));
}

void VelmoService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto delegate = this->delegate();
    // Without a delegate, or with a nil reply, the method returns before
    // KDNetworkWrapper::requestFinished.
    if (!delegate)
        return;
    auto reply = getResponseJsonResult(request);
    if (reply.isNil())
        return;
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // A flag without a route (this service sends none) leads to no delegate operation.
    auto const* route = formRequest ? routeOf(formRequest->serviceMethodFlag()) : nullptr;
    // A route without a reading, such as advertisementFlag, tomorrowAdvertFlag or startInfoFlag,
    // goes straight to the base handler.
    if (route && route->reading) {
        // The reading runs whether or not the delegate listens: check-config writes its tips here.
        auto argument = route->reading(Reply { route->flag, reply, *request });
        if (!argument)
            reportUnreadableReply(request, formRequest->serviceMethodFlag());
        else if (auto* listener = dynamic_cast<VelmoServiceDelegate*>(delegate.get()))
            (listener->*route->finish)(*argument);
    }
    // Runs for every reply that got past the early returns, whether or not a delegate operation
    // ran.
    KDNetworkWrapper::requestFinished(request);
}

} // namespace app
