/*
 * Drives VelmoDealService operations against the fake transport. Each test calls an operation,
 * inspects the recorded request (URL, method, headers, cache policy, userInfo), then uses answer()
 * to feed a canned reply and checks what the completion or failure received. The tests cover each
 * operation's host, path and query; the usage headers and stored values around the day's deals;
 * how search parameters map to the query; how date stamps follow the clock and time zone; and the
 * shapes that replies are reshaped into before they reach the caller.
 */
#include "app/catalogue/services/VelmoDealService.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDailyTenVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoSearchSuggestionVo.h"
#include "app/records/orders/VelmoMobileRecordVo.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceLocale.h"
#include "platform/base/UserDefaults.h"
#include "tests/app/catalogue/services/CatalogueTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using app::VelmoDailyTenVo;
using app::VelmoDealService;

namespace {

class DealListOperationTest : public catalogue_testing::CatalogueTest {
protected:
    // A fresh service per test, so no state carries over between tests.
    std::shared_ptr<VelmoDealService> service = std::make_shared<VelmoDealService>();

    static base::Value json(std::string const& text) { return *base::parseJson(text); }

    std::string header(char const* name)
    {
        auto const* value = transport().last().header(name);
        return value ? *value : "<none>";
    }
};

using Call = std::function<void(VelmoDealService&, VelmoDealService::Completion, VelmoDealService::Failure)>;

} // namespace

TEST_F(DealListOperationTest, EachOperationAsksItsHostPathAndQuery)
{
    struct Case {
        char const* name;
        Call call;
        std::string url;
        // Every case except the subscription uses GET.
        char const* method = "GET";
    };
    // Shared parameters with image_type "small". Some operations send their own image_type
    // instead: promotion asks for "all" while previews passes "small" through. Some also append
    // image_model=webp.
    base::Value const page = base::Dictionary { { "page", 2 }, { "image_type", "small" } };
    Case const cases[] = {
        // Only the ids are read, and they stay one value.
        { "reminded deals", [](auto& s, auto c, auto f) {
             // The comma and ampersand are percent-escaped, so "1,2&page=9" stays inside ids. The
             // given page 3 is ignored in favour of the fixed page=1 and per_page=500.
             s.getDealRemind(base::Dictionary { { "ids", "1,2&page=9" }, { "page", 3 } }, c, f);
         },
            "http://main.test/v3/deals?image_type=all&page=1&per_page=500&ids=1%2C2%26page%3D9" },
        { "topic", [](auto& s, auto c, auto f) { s.getDealTopic(base::Dictionary { { "topicId", 77 } }, c, f); }, "http://company.test/pushv3/topic?topicid=77" },
        { "previews", [&page](auto& s, auto c, auto f) { s.getForenotices(page, c, f); }, "http://main.test/v2/forecast/deals?page=2&image_type=small&image_model=webp" },
        { "category tags", [&page](auto& s, auto c, auto f) { s.getCategoryTags(page, c, f); }, "http://main.test/v5/tags?page=2&image_type=small" },
        { "promotion", [&page](auto& s, auto c, auto f) { s.GetDealsOfPromotion(page, c, f); }, "http://main.test/v3/deals/promotion?page=2&image_type=all" },
        { "brand sections", [&page](auto& s, auto c, auto f) { s.getBrand(page, c, f); }, "http://main.test/v2/brand/branddeals?page=2&image_type=all&image_model=webp" },
        { "brand deals", [&page](auto& s, auto c, auto f) { s.getBrandDeals(page, c, f); }, "http://main.test/v2/brand/branddeals?page=2&image_type=all&image_model=webp" },
        { "mobile-only", [&page](auto& s, auto c, auto f) { s.getMobileDeals(page, c, f); }, "http://main.test/v3/mobile/deals?page=2&image_type=small&image_model=webp" },
        { "suggestions", [](auto& s, auto c, auto f) { s.getSearchSuggestion(base::Dictionary { { "q", "连衣裙" } }, c, f); }, "http://main.test/v2/suggestion?q=%E8%BF%9E%E8%A1%A3%E8%A3%99" },
        { "recommended", [&page](auto& s, auto c, auto f) { s.getRecommendDeals(page, c, f); }, "http://main.test/v3/deals/recommend?page=2&image_type=small" },
        { "search", [&page](auto& s, auto c, auto f) { s.getNewSearchDeals(page, c, f); }, "http://main.test/v4/search?page=2&image_type=all&image_model=webp" },
        { "saunter", [&page](auto& s, auto c, auto f) { s.getSaunterList(page, c, f); }, "http://main.test/v2/guang/deals?page=2&image_type=small&image_model=webp" },
        { "saunter ids", [&page](auto& s, auto c, auto f) { s.guangIdsDeals(page, c, f); }, "http://main.test/v3/guang/ids?page=2&image_type=all&image_model=webp" },
        { "recharge records", [&page](auto& s, auto c, auto f) { s.getMobileRecordList(page, c, f); }, "http://buy.test/orders/get_order_list?page=2&image_type=small" },
        { "recharge offers", [&page](auto& s, auto c, auto f) { s.getMobileRechargeDeals(page, c, f); }, "http://main.test/recharge" },
        { "recharge offer", [](auto& s, auto c, auto f) {
             // faceValue becomes a path segment with its slashes escaped, so "50/../x" stays one
             // segment. mobile is escaped in the query the same way.
             s.getMobileRechargeDetail(base::Dictionary { { "faceValue", "50/../x" }, { "mobile", "138&a=1" } }, c, f);
         },
            "http://main.test/recharge/50%2F..%2Fx?mobile=138%26a%3D1" },
        { "daily ten", [&page](auto& s, auto c, auto f) { s.getDailyTen(page, c, f); }, "http://main.test/v3/tendeals?page=2&image_type=all&image_model=webp" },
        { "subscription", [](auto& s, auto c, auto f) { s.addDealSubscribe(base::Dictionary { { "dealId", "5" } }, c, f); }, "http://www.test/cn/deal_subscibe?dealId=5&date=20231115", "POST" },
    };
    // Each case is answered before the next one starts, so transport().last() always refers to the
    // current case's request and no request is left pending.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        c.call(*service, completion(outcome), failure(outcome));
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(transport().last().request.method, c.method);
        // Every body is empty, the POST included, because all parameters travel in the URL.
        EXPECT_TRUE(transport().last().request.body.empty());
        answer(200, "{}");
        EXPECT_EQ(outcome.completions, 1);
    }
}

TEST_F(DealListOperationTest, RemindAndTopicRequestsAreLogged)
{
    LogCapture log;
    // Called with empty parameters and no callbacks. Only the log lines are checked, and the
    // requests are never answered.
    service->getDealRemind(base::Value(), {}, {});
    service->getDealTopic(base::Value(), {}, {});
    EXPECT_TRUE(log.contains("提醒请求"));
    EXPECT_TRUE(log.contains("专题请求"));
}

TEST_F(DealListOperationTest, CategoryTagsAreKeptForADay)
{
    Outcome outcome;
    service->getCategoryTags(base::Value(), completion(outcome), failure(outcome));
    ASSERT_TRUE(transport().last().request.cachePolicy.has_value());
    // The request asks the server first and falls back to a stored reply.
    EXPECT_EQ(*transport().last().request.cachePolicy, net::CachePolicy::AskServerFallBackToStored);
    answer(200, fixtureText("recommend_tags.json"));
    EXPECT_EQ(outcome.result["items"].count(), 3u);
}

TEST_F(DealListOperationTest, TheDaysDealsCarryTheUsageHeadersAndSetTheListVersions)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    auto& defaults = base::UserDefaults::standard();
    // Thirty comma-separated counters, one per position.
    std::string const thirtyZeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

    // A fresh install, signed out.
    Outcome outcome;
    service->getDeals(base::Dictionary { { "today", "" }, { "page", 1 } }, completion(outcome), failure(outcome));
    EXPECT_EQ(lastUrl(), "http://main.test/v3/deals/today?page=1&image_type=all&image_model=webp");
    // On a fresh install the filter header is "1" followed by 89 zeros, and the same text is saved
    // under noteVisetDate, so this one call both sends the value and stores it.
    EXPECT_EQ(header("X-Karvofilter"), "1" + std::string(89, '0'));
    EXPECT_EQ(defaults.object("noteVisetDate"), base::Value("1" + std::string(89, '0')));
    EXPECT_EQ(header("X-Karvoout"), thirtyZeros);
    // The counters header is sent as zeros, but unlike the filter it is not stored.
    EXPECT_FALSE(defaults.contains("countEachDayOut"));
    // Signed out, the header is still sent, with an empty value.
    EXPECT_EQ(header("X-Karvouserid"), "");
    // listVersion is set just before the answer to show that the reply resets it. A bare array
    // reply gets meta {has_next: 0}, and both versions become "0".
    state->lists().listVersion = "7";
    answer(200, R"([{"id": 1}, {"id": 2}])");
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.result["items"].count(), 2u);
    EXPECT_EQ(outcome.result["meta"], base::Value(base::Dictionary { { "has_next", 0 } }));
    EXPECT_EQ(state->versions().version, "0");
    EXPECT_EQ(state->lists().listVersion, "0");

    // Stored marks and counters go out as they are; the user's id once signed in.
    defaults.set("noteVisetDate", "110");
    defaults.set("countEachDayOut", "3,1,0");
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "u42";
    state->session().user = user;
    service->getDeals(base::Dictionary { { "page", 2 } }, completion(outcome), failure(outcome));
    // Without a "today" key the path is /v3/deals. Above, the mere presence of "today", even
    // empty, selected /v3/deals/today.
    EXPECT_EQ(lastUrl(), "http://main.test/v3/deals?page=2&image_type=all&image_model=webp");
    EXPECT_EQ(header("X-Karvofilter"), "110");
    EXPECT_EQ(header("X-Karvoout"), "3,1,0");
    EXPECT_EQ(header("X-Karvouserid"), "u42");
    // A dictionary reply passes its meta through, and meta.version is copied into the shared
    // versions.
    answer(200, R"({"meta": {"has_next": 1, "version": "v9"}, "objects": [{"id": 3}]})");
    EXPECT_EQ(outcome.result["meta"]["has_next"], base::Value(1));
    EXPECT_EQ(state->versions().version, "v9");
}

TEST_F(DealListOperationTest, SearchMapsItsParameters)
{
    struct Case {
        char const* name;
        base::Dictionary params;
        std::string query;
    };
    // offset is (pageNumber − 1) × pageSize, so page 3 of 20 gives 40. Strings and numbers are
    // both accepted. A null priceTo is left out, q appears only when keywords are given, and with
    // no parameters both offset and limit are 0.
    Case const cases[] = {
        { "third page", { { "keywords", "连衣裙" }, { "pageNumber", 3 }, { "pageSize", "20" } },
            "offset=40&limit=20&image_type=all&q=%E8%BF%9E%E8%A1%A3%E8%A3%99&image_model=webp" },
        { "first page", { { "pageNumber", "1" }, { "pageSize", 20 }, { "priceFrom", "1000" }, { "priceTo", base::Null {} } },
            "offset=0&limit=20&image_type=all&from_price=1000&image_model=webp" },
        { "nothing given", {}, "offset=0&limit=0&image_type=all&image_model=webp" },
        // Times are read in the device's zone (Asia/Shanghai) and sent as whole seconds.
        { "times", { { "beginTimeFrom", "2024-01-01 00:00:00" }, { "beginTimeTo", "明天" } },
            "offset=0&limit=0&image_type=all&from_time=1704038400&to_time=0&image_model=webp" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // No callbacks are given and the requests are never answered, because only the URL is
        // checked.
        service->getSearchDeals(c.params, {}, {});
        EXPECT_EQ(lastUrl(), "http://main.test/v4/search?" + c.query);
    }
}

TEST_F(DealListOperationTest, DatesFollowTheClockAndZone)
{
    struct Case {
        double now;
        char const* zone;
        char const* date;
    };
    // 1704038399 is one second before midnight in Shanghai. 1704038400 is that midnight. In New
    // York the same instant is still the previous afternoon.
    Case const cases[] = {
        { 1704038399, "Asia/Shanghai", "20231231" },
        { 1704038400, "Asia/Shanghai", "20240101" },
        { 1704038400, "America/New_York", "20231231" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.date);
        clock().setNow(c.now);
        // The zone set here stays in force after the loop, so the search below is read in New York
        // time.
        ASSERT_TRUE(base::DeviceLocale::setTimeZone(c.zone));
        service->addDealSubscribe(base::Value(), {}, {});
        EXPECT_EQ(lastUrl(), std::string("http://www.test/cn/deal_subscibe?date=") + c.date);
    }
    // The same text is read as another instant in another zone.
    service->getSearchDeals(base::Dictionary { { "beginTimeFrom", "2024-01-01 00:00:00" } }, {}, {});
    // Midnight 2024-01-01 at UTC−5 is 1704067200 + 18000 = 1704085200.
    EXPECT_NE(lastUrl().find("from_time=1704085200"), std::string::npos) << lastUrl();
}

TEST_F(DealListOperationTest, ListReadingsOfTheirOwn)
{
    Outcome saunter;
    base::Value const params = base::Dictionary { { "tag", "女装" } };
    service->getSaunterList(params, completion(saunter), failure(saunter));
    // The parameters travel with the request as its userInfo and come back in the result under
    // "userInfo".
    EXPECT_EQ(transport().last().request.userInfo, params);
    answer(200, R"({"meta": {"has_next": 1}, "objects": [{"id": 1}, {"id": 2}]})");
    EXPECT_EQ(saunter.result["items"].count(), 2u);
    // Saunter reports "hasNext" at the top level. A null meta gives empty items and hasNext 0.
    EXPECT_EQ(saunter.result["hasNext"], base::Value(1));
    EXPECT_EQ(saunter.result["userInfo"], params);
    service->getSaunterList(base::Value(), completion(saunter), failure(saunter));
    answer(200, R"({"meta": null})");
    EXPECT_EQ(saunter.result["items"], base::Value::emptyArray());
    EXPECT_EQ(saunter.result["hasNext"], base::Value(0));

    Outcome ids;
    service->guangIdsDeals(base::Value(), completion(ids), failure(ids));
    answer(200, R"({"meta": {"total": 1}, "objects": [{"id": 5}]})");
    EXPECT_EQ(ids.result["items"].count(), 1u);
    // The ids list passes meta through unchanged.
    EXPECT_EQ(ids.result["meta"], json(R"({"total": 1})"));

    Outcome records;
    service->getMobileRecordList(base::Value(), completion(records), failure(records));
    // Recharge records are read from "data" and the top-level "hasNext".
    answer(200, R"({"data": [{"statusDesc": "充值成功", "mobile": "13800000000", "money": "50"}], "hasNext": 1})");
    auto record = records.result["items"].at(0).objectAs<app::VelmoMobileRecordVo>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, "充值成功");
    EXPECT_EQ(records.result["hasNext"], base::Value(1));
    service->getMobileRecordList(base::Value(), completion(records), failure(records));
    // A "data" value that is not an array gives empty items, and hasNext is then false (a
    // boolean), not the 0 that saunter gives.
    answer(200, R"({"data": {"unexpected": 1}})");
    EXPECT_EQ(records.result["items"], base::Value::emptyArray());
    EXPECT_EQ(records.result["hasNext"], base::Value(false));

    Outcome suggestions;
    service->getSearchSuggestion(base::Value(), completion(suggestions), failure(suggestions));
    answer(200, R"([{"word": "连衣裙", "count": 120}])");
    auto word = suggestions.result["items"].at(0).objectAs<app::VelmoSearchSuggestionVo>();
    ASSERT_TRUE(word);
    EXPECT_EQ(word->word, "连衣裙");

    Outcome brand;
    service->getBrand(base::Value(), completion(brand), failure(brand));
    answer(200, fixtureText("brand_sections.json"));
    EXPECT_EQ(brand.result["items"].count(), 3u);
    // The sections are exactly the fixture's raw "objects" array.
    EXPECT_EQ(brand.result["sections"], fixtureJson("brand_sections.json")["objects"]);

    Outcome failed;
    service->getMobileRechargeDeals(base::Value(), completion(failed), failure(failed));
    // A 503 reply reaches only the failure callback, which receives the HTTP status as its error
    // code.
    answer(503, "");
    EXPECT_EQ(failed.completions, 0);
    EXPECT_EQ(failed.errorCode, 503);
}

TEST_F(DealListOperationTest, TheDailyTenIsReadTwice)
{
    Outcome outcome;
    // The reply is read twice: once into VelmoDailyTenVo records under "items" and once into
    // VelmoDealVo records under "items2", with the same count and order.
    service->getDailyTen(base::Value(), completion(outcome), failure(outcome));
    answer(200, R"({"meta": {"has_next": 0}, "objects": [
        {"id": 880101, "title": "雪纺连衣裙", "price": 5900, "oos": 0, "baoyou": true, "image_url": "http://img/1.jpg",
         "recommend_reason": "显瘦百搭", "related_recommend": [{"type": 0, "value": "11,12,13"}]},
        {"id": 880102, "price": null}]})");
    ASSERT_EQ(outcome.completions, 1);
    ASSERT_EQ(outcome.result["items"].count(), 2u);
    ASSERT_EQ(outcome.result["items2"].count(), 2u);
    auto ten = outcome.result["items"].at(0).objectAs<VelmoDailyTenVo>();
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->dealId, 880101);
    EXPECT_EQ(ten->price, 5900);
    EXPECT_TRUE(ten->isBaoyou);
    EXPECT_EQ(ten->imageUrl, base::Value("http://img/1.jpg"));
    // A type-0 related entry's value is split on commas into strings.
    EXPECT_EQ(ten->relatedRecommend, json(R"(["11", "12", "13"])"));
    // A null price reads as 0.
    EXPECT_EQ(outcome.result["items"].at(1).objectAs<VelmoDailyTenVo>()->price, 0);
    auto deal = outcome.result["items2"].at(0).objectAs<app::VelmoDealVo>();
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->dealId, 880101);
    EXPECT_EQ(outcome.result["meta"]["has_next"], base::Value(0));

    // A bare array is the list itself.
    service->getDailyTen(base::Value(), completion(outcome), failure(outcome));
    // A bare array reply is treated as the list itself and fills both readings.
    answer(200, R"([{"id": 1}])");
    EXPECT_EQ(outcome.result["items"].count(), 1u);
    EXPECT_EQ(outcome.result["items2"].count(), 1u);
}

TEST_F(DealListOperationTest, RelatedRecommendationsOfTheDailyTen)
{
    struct Case {
        char const* related;
        base::Value expected;
    };
    // A type of 1 gives a nil value, while type 0 with no value or a null value gives an empty
    // array. With several type-0 entries the last one wins ("5" is replaced by "6,7"). Empty
    // pieces between commas are kept. The string "0" counts as type 0, but a null type, a missing
    // type or a non-object entry is skipped. A null or a dictionary instead of an array gives a
    // nil value.
    Case const cases[] = {
        { R"([{"type": 1, "value": "11"}])", base::Value() },
        { R"([{"type": 0}])", base::Value::emptyArray() },
        { R"([{"type": 0, "value": null}])", base::Value::emptyArray() },
        { R"([{"type": 0, "value": "5"}, {"type": 0, "value": "6,7"}])", json(R"(["6", "7"])") },
        { R"([{"type": 0, "value": "11,,12"}])", json(R"(["11", "", "12"])") },
        { R"([{"type": "0", "value": "8"}, {"type": null, "value": "9"}, "x", {"value": "10"}])", json(R"(["8"])") },
        { R"(null)", base::Value() },
        { R"({"type": 0, "value": "1"})", base::Value() },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.related);
        auto list = VelmoDealService::wrapperTenDeals(json(std::string(R"([{"related_recommend": )") + c.related + "}]"));
        ASSERT_EQ(list.size(), 1u);
        auto ten = list[0].objectAs<VelmoDailyTenVo>();
        EXPECT_EQ(ten->relatedRecommend, c.expected);
        // The record's own type is 0 in every case, whatever the types of the related entries.
        EXPECT_EQ(ten->type, 0);
    }
    // A nil input gives an empty list.
    EXPECT_TRUE(VelmoDealService::wrapperTenDeals(base::Value()).empty());
}
