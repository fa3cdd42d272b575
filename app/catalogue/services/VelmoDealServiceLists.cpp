/*
 * Builds the deal list, search, brand, daily-ten, subscription and phone recharge requests, plus
 * the two usage header strings that getDeals sends. Each operation fills a Call with a host key, a
 * path, its query and usually a reading lambda that turns the parsed reply into the result, then
 * hands it to perform. Most lists reuse the standard or tolerant readings from the header; the
 * others build their result dictionaries inline from the reply's "objects" and "meta". getDeals
 * also writes version state into the shared data model while reading its reply. The usage strings
 * live in user defaults, and wrapperTenDeals reads JSON deals into daily-ten records, including
 * their related recommendations.
 */
#include "app/catalogue/services/VelmoDealService.h"
#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDailyTenVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Log.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace app {

namespace {

// Host keys that Call resolves into a base address; the favourites' user host is not used in this
// file.
constexpr char const* mainApi = "api";
constexpr char const* companyApi = "companyApi";
constexpr char const* mainWebSite = "mainWeb";
constexpr char const* buyApi = "buyApi";

// The category tags are kept a day.
constexpr double categoryTagsSeconds = 86400;

constexpr char const* uploadMarksKey = "noteVisetDate";
constexpr char const* dayCountersKey = "countEachDayOut";
// The upload marks are 90 characters: one "1" followed by 89 "0". The day counters are 30
// comma-separated values.
constexpr std::size_t uploadMarks = 90;
constexpr std::size_t dayCounters = 30;

using Call = VelmoDealService::Call;

// Fixed query entries passed to withFixed by the list requests that want every image size in webp,
// or only webp.
base::Dictionary const allImagesAsWebp { { "image_type", "all" }, { "image_model", "webp" } };
base::Dictionary const asWebp { { "image_model", "webp" } };

using jsonread::int32Of;

// The meta a list gets when its reply has none, so callers always find "has_next".
base::Value noNextPage()
{
    return base::Dictionary { { "has_next", 0 } };
}

VelmoDealService::Reading standard()
{
    // A new lambda for each Call; it moves the reply into the reading instead of copying it.
    return [](base::Value& reply) { return VelmoDealService::standardListReading(std::move(reply)); };
}

VelmoDealService::Reading tolerant()
{
    return [](base::Value& reply) { return VelmoDealService::tolerantListReading(std::move(reply)); };
}

// The JSON deals of a tolerant reading: a bare array is the list; otherwise "objects".
base::Value tolerantDeals(base::Value const& reply)
{
    if (reply.isArray())
        return reply;
    // Null or missing "objects" reads as nil, which the deal readers turn into no records.
    return kd::objectForKey(reply, "objects", true);
}

// A value of params as the server takes it in a path or query: text as it is, a number in
// decimal.
std::string textOfParam(base::Value const& value)
{
    return value.isText() ? value.text() : value.description();
}

// Seconds since 1970 of a "yyyy-MM-dd HH:mm:ss" text in the device's zone, the fraction cut;
// "0" for a text that is no such date.
std::string secondsOf(base::Value const& text)
{
    // Parsed in the device's time zone; any text that does not match the format exactly gives no
    // date.
    auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text.toText());
    if (!date)
        return "0";
    // The cast truncates toward zero, so a fractional second is dropped rather than rounded.
    return std::to_string(static_cast<std::int64_t>(std::trunc(date->seconds)));
}

// The related recommendations of a daily-ten deal: the texts of the last element of kind 0.
void readRelated(VelmoDailyTenVo& deal, base::Value const& related)
{
    if (!related.isArray())
        return;
    // Each matching element overwrites the previous one, so only the last element of kind 0
    // decides the result.
    for (auto const& element : related.array()) {
        if (!element.isDictionary())
            continue;
        auto const kind = element.get("type");
        // An element without "type" or with any other kind is skipped, and the deal's type is left
        // as it was.
        if (kind.isNil() || kind.toInt64() != 0)
            continue;
        deal.type = 0;
        base::Array texts;
        auto const value = kd::optionalText(element.get("value")).value_or("");
        // An empty value still replaces relatedRecommend, with an empty list; "a,b" gives ["a",
        // "b"].
        if (!value.empty()) {
            for (auto& piece : base::split(value, ","))
                texts.emplace_back(std::move(piece));
        }
        deal.relatedRecommend = std::move(texts);
    }
}

} // namespace

void VelmoDealService::getDealRemind(base::Value const& params, Completion completion, Failure failure)
{
    base::logLine("提醒请求");
    Call call(mainApi, "/v3/deals");
    // The query is built from fixed entries plus "ids" alone, so any other entry of params is
    // dropped: always page 1 with up to 500 deals.
    call.query = base::Dictionary {
        { "image_type", "all" },
        { "page", "1" },
        { "per_page", "500" },
        { "ids", textOfParam(params["ids"]) },
    };
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getDealTopic(base::Value const& params, Completion completion, Failure failure)
{
    base::logLine("专题请求");
    Call call(companyApi, "/pushv3/topic");
    // The caller's "topicId" is sent under the name "topicid".
    call.query = base::Dictionary { { "topicid", textOfParam(params["topicId"]) } };
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getForenotices(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v2/forecast/deals");
    call.query = withFixed(params, asWebp);
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getCategoryTags(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v5/tags");
    call.query = withFixed(params, {});
    // The reply is kept a day across launches and used when loading fails.
    call.secondsToCache = categoryTagsSeconds;
    call.reading = [](base::Value& reply) {
        return base::Value(base::Dictionary { { "items", reply.isArray() ? wrapperTags(reply) : base::Array() } });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getDeals(base::Value const& params, Completion completion, Failure failure)
{
    // Only the presence of "today" matters; its value is never read.
    Call call(mainApi, params.contains("today") ? "/v3/deals/today" : "/v3/deals");
    call.query = withFixed(params, allImagesAsWebp);
    // Removed after withFixed has built the query from params, so the flag chooses the path but is
    // never sent.
    call.query.mutableDictionary().remove("today");
    // Without a signed-in user or a user id, the user id header is sent empty.
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    call.headers = base::Dictionary {
        { "X-Karvofilter", getUploadingDateString() },
        { "X-Karvoout", getOutDaysString() },
        { "X-Karvouserid", user && user->userId ? *user->userId : "" },
    };
    call.reading = [](base::Value& reply) {
        // Read before the reply is moved into tolerantListReading, because the moved-from reply
        // can no longer be read.
        auto const version = kd::objectForKey(kd::objectForKey(reply, "meta", true), "version", true);
        auto result = tolerantListReading(std::move(reply));
        auto state = VelmoDataModelSingleton::sharedInstance();
        // Set inside the reading, so the shared state is updated before the completion runs; a
        // missing version becomes "0", and a numeric one becomes its decimal text.
        state->versions().version = version.isNil() ? "0" : textOfParam(version);
        state->lists().listVersion = "0";
        return result;
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::GetDealsOfPromotion(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/deals/promotion");
    // Every image size, but without the webp entry that allImagesAsWebp adds.
    call.query = withFixed(params, { { "image_type", "all" } });
    call.reading = tolerant();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getBrand(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v2/brand/branddeals");
    call.query = withFixed(params, allImagesAsWebp);
    call.reading = [](base::Value& reply) { return sectionedListReading(std::move(reply)); };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getBrandDeals(base::Value const& params, Completion completion, Failure failure)
{
    // The same request as getBrand.
    VelmoDealService::getBrand(params, std::move(completion), std::move(failure));
}

void VelmoDealService::getMobileDeals(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/mobile/deals");
    call.query = withFixed(params, asWebp);
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getSearchSuggestion(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v2/suggestion");
    call.query = withFixed(params, {});
    call.reading = [](base::Value& reply) {
        return base::Value(base::Dictionary { { "items", wrapperSearchSuggestion(reply) } });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getSearchDeals(base::Value const& params, Completion completion, Failure failure)
{
    auto param = [&params](char const* key) { return kd::objectForKey(params, key, true); };
    // Widened to 64 bits so the offset product cannot overflow 32 bits.
    std::int64_t const pageSize = int32Of(param("pageSize"));
    std::int64_t const pageNumber = int32Of(param("pageNumber"));
    // With pageSize 20 and pageNumber 3, the offset is 20 × (3 − 1) = 40 and the limit is 20.
    base::Dictionary query {
        { "offset", std::to_string(pageSize * (pageNumber - 1)) },
        { "limit", std::to_string(pageSize) },
        { "image_type", "all" },
    };
    using Renaming = std::pair<char const*, char const*>;
    for (auto [from, to] : { Renaming { "keywords", "q" }, Renaming { "priceFrom", "from_price" },
             Renaming { "priceTo", "to_price" } }) {
        // Keywords and prices are copied under their server names as they are; null or missing
        // ones are left out.
        if (auto value = param(from); !value.isNil())
            query.set(to, value);
    }
    for (auto [from, to] : { Renaming { "beginTimeFrom", "from_time" }, Renaming { "beginTimeTo", "to_time" } }) {
        if (auto value = param(from); !value.isNil())
            query.set(to, secondsOf(value));
    }
    // The renamed query then takes the same path as a direct search, where withFixed adds the webp
    // entries.
    getNewSearchDeals(query, std::move(completion), std::move(failure));
}

void VelmoDealService::getRecommendDeals(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/deals/recommend");
    call.query = withFixed(params, {});
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getNewSearchDeals(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v4/search");
    call.query = withFixed(params, allImagesAsWebp);
    call.reading = standard();
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getSaunterList(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v2/guang/deals");
    call.query = withFixed(params, asWebp);
    call.userInfo = params;
    // Params are captured by value at request time so that "userInfo" comes back with the result;
    // nil params become an empty dictionary.
    call.reading = [userInfo = params.isNil() ? base::Value::emptyDictionary() : params](base::Value& reply) {
        // Here "has_next" sits inside "meta", and its absence gives the number 0 rather than
        // false.
        auto const hasNext = kd::objectForKey(kd::objectForKey(reply, "meta", true), "has_next", true);
        return base::Value(base::Dictionary {
            { "items", wrapperDeals(kd::objectForKey(reply, "objects", true)) },
            { "hasNext", hasNext.isNil() ? base::Value(0) : hasNext },
            { "userInfo", userInfo },
        });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::guangIdsDeals(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/guang/ids");
    call.query = withFixed(params, allImagesAsWebp);
    call.reading = [](base::Value& reply) {
        auto meta = kd::objectForKey(reply, "meta", true);
        return base::Value(base::Dictionary {
            { "items", wrapperDeals(kd::objectForKey(reply, "objects", true)) },
            { "meta", meta.isNil() ? noNextPage() : meta },
        });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::addDealSubscribe(base::Value const& params, Completion completion, Failure failure)
{
    // NOTE: the parameters travel in the query of an empty POST, as the subscription page reads them.
    Call call(mainWebSite, "/cn/deal_subscibe", "POST");
    call.query = withFixed(params, { { "date", todayDateText() } });
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getMobileRecordList(base::Value const& params, Completion completion, Failure failure)
{
    Call call(buyApi, "/orders/get_order_list");
    call.query = withFixed(params, {});
    call.reading = [](base::Value& reply) {
        // This host puts "hasNext" at the top level of the reply, and its absence gives false.
        auto const hasNext = kd::objectForKey(reply, "hasNext", true);
        return base::Value(base::Dictionary {
            { "items", wrapperMobileRecord(reply["data"]) },
            { "hasNext", hasNext.isNil() ? base::Value(false) : hasNext },
        });
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getMobileRechargeDeals(base::Value const&, Completion completion, Failure failure)
{
    perform(Call(mainApi, "/recharge"), std::move(completion), std::move(failure));
}

void VelmoDealService::getMobileRechargeDetail(base::Value const& params, Completion completion, Failure failure)
{
    // The face value stays one path segment and the number one query value, whatever they hold.
    Call call(mainApi, "/recharge/" + base::percentEncode(textOfParam(params["faceValue"]), base::UrlKeepSet::unreserved()));
    // "mobile" is sent as a query value; a numeric one becomes its decimal text.
    call.query = base::Dictionary { { "mobile", textOfParam(params["mobile"]) } };
    perform(std::move(call), std::move(completion), std::move(failure));
}

void VelmoDealService::getDailyTen(base::Value const& params, Completion completion, Failure failure)
{
    Call call(mainApi, "/v3/tendeals");
    call.query = withFixed(params, allImagesAsWebp);
    call.reading = [](base::Value& reply) {
        // Taken from the reply by const reference before the reading, so the same JSON deals can
        // be read twice below.
        auto const deals = tolerantDeals(reply);
        // Passes the reply as const, so this uses the copying overload and leaves the reply
        // intact; this result supplies "meta".
        auto result = tolerantListReading(reply);
        // The reading's "items" are replaced by daily-ten records, and the plain deal records go
        // under "items2".
        result.set("items", wrapperTenDeals(deals));
        result.set("items2", wrapperDeals(deals));
        return result;
    };
    perform(std::move(call), std::move(completion), std::move(failure));
}

std::string VelmoDealService::getUploadingDateString()
{
    auto& defaults = base::UserDefaults::standard();
    // Any stored text is returned unchanged; a missing or non-text value is replaced by the
    // initial marks.
    if (auto stored = defaults.object(uploadMarksKey); stored.isText())
        return stored.text();
    auto const marks = "1" + std::string(uploadMarks - 1, '0');
    defaults.set(uploadMarksKey, marks);
    // Only the first use writes to user defaults; later calls just read the stored text.
    defaults.synchronize();
    return marks;
}

std::string VelmoDealService::getOutDaysString()
{
    if (auto stored = base::UserDefaults::standard().object(dayCountersKey); stored.isText())
        return stored.text();
    // Unlike the marks, the default counters are never stored but rebuilt on each call: "0"
    // followed by 29 ",0", giving 30 values.
    std::string counters = "0";
    for (std::size_t day = 1; day < dayCounters; ++day)
        counters += ",0";
    return counters;
}

base::Array VelmoDealService::wrapperTenDeals(base::Value const& deals)
{
    base::Array records;
    if (!deals.isArray())
        return records;
    // Reserves space for every element, although non-objects are skipped, so there can be fewer
    // records.
    records.reserve(deals.count());
    for (auto const& json : deals.array()) {
        if (!json.isDictionary())
            continue;
        auto deal = std::make_shared<VelmoDailyTenVo>();
        deal->dealId = int32Of(json.get("id"));
        deal->title = kd::optionalText(json.get("title"));
        deal->recommendReason = kd::optionalText(json.get("recommend_reason"));
        deal->beginTime = kd::optionalText(json.get("begin_time"));
        deal->expireTime = kd::optionalText(json.get("expire_time"));
        deal->wapUrl = kd::optionalText(json.get("wap_url"));
        deal->price = int32Of(json.get("price"));
        deal->oos = int32Of(json.get("oos"));
        deal->isBaoyou = json.get("baoyou").toBool();
        // The image URL is kept as the JSON value as it came, without any text conversion.
        deal->imageUrl = json.get("image_url");
        readRelated(*deal, json.get("related_recommend"));
        // Each record is stored as a base::Object inside the array.
        records.emplace_back(base::Value(std::static_pointer_cast<base::Object>(deal)));
    }
    return records;
}

} // namespace app
