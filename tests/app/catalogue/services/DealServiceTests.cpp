/*
 * Runs VelmoDealService and QNDealService against the fake transport from CatalogueTest. Each test
 * calls a service method with completion and failure callbacks bound to an Outcome. It then checks
 * the request the transport recorded (URL, method, headers, body, background flag), answers it,
 * and checks what the callbacks received. Because gtest builds a new fixture for every test, each
 * test starts with fresh services, so a setting such as background execution lasts only within one
 * test. The static list readings are also called directly, with no request, to show how a bare
 * reply is shaped into items and meta.
 */
#include "app/catalogue/services/QNDealService.h"
#include "app/catalogue/services/VelmoDealService.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "tests/app/catalogue/services/CatalogueTest.h"

#include <gtest/gtest.h>

#include <thread>

using app::QNDealService;
using app::VelmoDealService;

namespace {

// The Velmo service is used for the main and user hosts, the envelope service for the envelope
// host, as the expected URLs below show.
class DealServiceTest : public catalogue_testing::CatalogueTest {
protected:
    std::shared_ptr<VelmoDealService> service = std::make_shared<VelmoDealService>();
    std::shared_ptr<QNDealService> envelopeService = std::make_shared<QNDealService>();

    // Looks up the element at index in the result's items. It returns -1 when that element is not
    // a VelmoDealVo, so a missing deal can't be mistaken for a deal whose id read as 0.
    static int dealIdAt(base::Value const& result, std::size_t index)
    {
        auto deal = result["items"].at(index).objectAs<app::VelmoDealVo>();
        return deal ? deal->dealId : -1;
    }
};

} // namespace

// The caller's dictionary goes into the query in its own order, and detail lookups carry no
// platform header.
TEST_F(DealServiceTest, DealDetailsSendsTheCallersParametersAndReadsTheList)
{
    Outcome outcome;
    base::Dictionary params { { "ids", "880101" }, { "page", 1 }, { "per_page", 20 }, { "image_type", "all" } };
    service->getDealDetails(params, completion(outcome), failure(outcome));

    // The request is recorded as soon as the method returns, before any answer arrives.
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastUrl(), "http://main.test/v3/deals?ids=880101&page=1&per_page=20&image_type=all");
    EXPECT_EQ(transport().last().request.method, "GET");
    EXPECT_EQ(transport().last().header("X-Dostra-Platform"), nullptr);

    answer(200, R"({"objects": [{"id": 880101, "title": "雪纺连衣裙"}]})");
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.result["items"].count(), 1u);
    EXPECT_EQ(dealIdAt(outcome.result, 0), 880101);
    // The reply had no meta, so the reading supplies has_next 0 itself.
    EXPECT_EQ(outcome.result["meta"], base::Value(base::Dictionary { { "has_next", 0 } }));
}

// Envelope lists force image_type=all and image_model=webp. A caller's value for either is
// overwritten where it stands in the query, and an absent one is appended at the end.
TEST_F(DealServiceTest, EnvelopeListsAskForEveryImageSizeAsWebpOverTheCallersValues)
{
    Outcome outcome;
    envelopeService->getFendraDeals(base::Value(), completion(outcome), failure(outcome));
    EXPECT_EQ(lastUrl(), "http://envelope.test/api/v2/deals?image_type=all&image_model=webp");

    base::Dictionary params { { "page", 2 }, { "image_model", "jpg" }, { "per_page", 20 }, { "image_type", "small" } };
    envelopeService->getBrandDeals(params, completion(outcome), failure(outcome));
    EXPECT_EQ(lastUrl(),
        "http://envelope.test/api/v1/brand/getdealsbyid?page=2&image_model=webp&per_page=20&image_type=all");

    // Each value is encoded on its own: it can't add or change a parameter.
    envelopeService->getBrand(base::Dictionary { { "tag", "女装&page=9" }, { "counts", "2" } }, completion(outcome),
        failure(outcome));
    // The & and = inside the tag become %26 and %3D, so the query still has only tag and counts
    // plus the two forced parameters.
    EXPECT_EQ(lastUrl(), "http://envelope.test/api/v1/brand/branddeals?tag=%E5%A5%B3%E8%A3%85%26page%3D9&counts=2"
                         "&image_type=all&image_model=webp");
}

// Each case is the same request answered with a different body. Only an object with objects gives
// deals, and any reply without a usable meta reads as has_next 0.
TEST_F(DealServiceTest, ListReadingsOfRecordedReplies)
{
    struct Case {
        char const* name;
        std::string body;
        std::size_t items;
        base::Value meta;
    };
    base::Value const noNext = base::Dictionary { { "has_next", 0 } };
    base::Value const next = base::Dictionary { { "has_next", 1 } };
    // A meta without objects keeps its own has_next. Null members, an empty body or text that is
    // not JSON all fall back to no items and noNext.
    Case const cases[] = {
        { "first page", fixtureText("deal_list_page1.json"), 3, fixtureJson("deal_list_page1.json")["meta"] },
        { "last page", fixtureText("deal_list_page2.json"), 3, fixtureJson("deal_list_page2.json")["meta"] },
        { "meta without objects", R"({"meta": {"has_next": 1}})", 0, next },
        { "both null", R"({"meta": null, "objects": null})", 0, noNext },
        { "empty body", "", 0, noNext },
        { "not JSON", "<html>维护中</html>", 0, noNext },
        // The standard reading expects an object: a bare array gives no deals.
        { "bare array", R"([{"id": 1}])", 0, noNext },
    };
    // A fresh request per case, so each answer reaches that case's own Outcome.
    for (auto const& c : cases) {
        Outcome outcome;
        envelopeService->getFendraDeals(base::Value(), completion(outcome), failure(outcome));
        answer(200, c.body);
        ASSERT_EQ(outcome.completions, 1) << c.name;
        EXPECT_EQ(outcome.result["items"].count(), c.items) << c.name;
        EXPECT_EQ(outcome.result["meta"], c.meta) << c.name;
    }
    // Checks the fixtures themselves: page one promises a next page and page two does not, so the
    // meta comparisons above cover both values.
    EXPECT_EQ(fixtureJson("deal_list_page1.json")["meta"]["has_next"], base::Value(1));
    EXPECT_EQ(fixtureJson("deal_list_page2.json")["meta"]["has_next"], base::Value(0));

    // The tolerant reading takes a bare array as the list itself.
    auto tolerant = VelmoDealService::tolerantListReading(*base::parseJson(std::string(R"([{"id": 1}, {"id": 2}])")));
    // Unlike the standard reading, a top-level array is read as the list, and meta still defaults
    // to has_next 0.
    EXPECT_EQ(tolerant["items"].count(), 2u);
    EXPECT_EQ(dealIdAt(tolerant, 1), 2);
    EXPECT_EQ(tolerant["meta"], noNext);
    // An object without objects gives an empty list rather than a failure.
    EXPECT_EQ(VelmoDealService::tolerantListReading(base::Value::emptyDictionary())["items"].count(), 0u);
}

// Brand replies read as an array of arrays, one deal array per section and in section order. The
// raw sections are handed on beside them.
TEST_F(DealServiceTest, BrandSectionsKeepOneDealArrayPerSection)
{
    Outcome outcome;
    envelopeService->getBrand(base::Dictionary { { "tag", "" }, { "page", 1 } }, completion(outcome), failure(outcome));
    answer(200, fixtureText("brand_sections.json"));
    ASSERT_EQ(outcome.completions, 1);
    auto const& items = outcome.result["items"];
    ASSERT_EQ(items.count(), 3u);
    EXPECT_EQ(items.at(0).count(), 2u);
    EXPECT_EQ(items.at(1).count(), 1u);
    // A section without "deals" still has its place.
    EXPECT_EQ(items.at(2).count(), 0u);
    // The sections are passed on unchanged, deals included.
    EXPECT_EQ(outcome.result["sections"], fixtureJson("brand_sections.json")["objects"]);
    EXPECT_EQ(outcome.result["meta"]["has_next"], base::Value(1));

    // With no objects, items and sections are both empty arrays, not nil. completions reaches 2
    // because the Outcome is reused.
    envelopeService->getBrand(base::Value(), completion(outcome), failure(outcome));
    answer(200, R"({"meta": {"has_next": 0}})");
    EXPECT_EQ(outcome.completions, 2);
    EXPECT_EQ(outcome.result["items"], base::Value::emptyArray());
    EXPECT_EQ(outcome.result["sections"], base::Value::emptyArray());
}

TEST_F(DealServiceTest, FailuresAlwaysCarryAnErrorValue)
{
    // A 4xx reply: its status and parsed body; the reply is not read.
    Outcome notFound;
    envelopeService->getFendraDeals(base::Value(), completion(notFound), failure(notFound));
    answer(404, R"({"error": "没有找到"})");
    EXPECT_EQ(notFound.completions, 0);
    ASSERT_EQ(notFound.failures, 1);
    // errorCode is the HTTP status and errorBody is the parsed reply body.
    EXPECT_EQ(notFound.errorCode, 404);
    EXPECT_EQ(notFound.errorBody["error"], base::Value("没有找到"));

    // No reply at all.
    Outcome offline;
    service->getCid(base::Dictionary { { "device_id", "d1" } }, completion(offline), failure(offline));
    // A connection failure has no HTTP status, so errorCode stays 0 and the failure is not marked
    // cancelled.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    // The failure reaches the callbacks only once the main run loop runs.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(offline.failures, 1);
    EXPECT_EQ(offline.errorCode, 0);
    EXPECT_FALSE(offline.cancelled);

    // The service goes away while waiting: its caller hears of a cancelled request.
    Outcome orphaned;
    auto shortLived = std::make_shared<QNDealService>();
    shortLived->getFendraDeals(base::Value(), completion(orphaned), failure(orphaned));
    // Dropping the only shared_ptr destroys the service while its request is still pending.
    shortLived.reset();
    base::RunLoop::main().runUntilIdle();
    // A late 200 must not reach the completion: the caller has already been told the request was
    // cancelled.
    transport().respond(200, "{}");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(orphaned.completions, 0);
    ASSERT_EQ(orphaned.failures, 1);
    EXPECT_TRUE(orphaned.cancelled);
}

TEST_F(DealServiceTest, FavouriteChangesPostTheirIdsWithThePlatformHeader)
{
    struct Case {
        char const* name;
        // The cases store each operation as a callable, so one loop can check the URL, body and
        // header of all four operations.
        std::function<void(VelmoDealService&, VelmoDealService::Completion, VelmoDealService::Failure)> call;
        std::string url;
        std::string body;
    };
    // Adds post a form body. Deletes put the comma-joined ids into the path and send an empty
    // body. All four use POST.
    Case const cases[] = {
        { "add deals",
            [](auto& s, auto c, auto f) { s.addFavoriteDeal(base::Dictionary { { "dealId", "1,2" } }, c, f); },
            "http://user.test/cn/favorites", "dealId=1%2C2" },
        { "delete deals",
            [](auto& s, auto c, auto f) { s.deleteFavoriteDeal(base::Dictionary { { "dealids", "1,2" } }, c, f); },
            "http://user.test/cn/favorites/1,2", "" },
        { "add shops",
            [](auto& s, auto c, auto f) { s.addFavoriteShop(base::Dictionary { { "shopId", "7" } }, c, f); },
            "http://user.test/cn/shop_concerns", "shopId=7" },
        { "delete shops",
            [](auto& s, auto c, auto f) { s.deleteFavoriteShop(base::Dictionary { { "id", "7,8" } }, c, f); },
            "http://user.test/cn/shop_concerns/7,8", "" },
        // The ids stay one path segment: they can't reach another path or add a query.
        { "ids that try to leave the path",
            [](auto& s, auto c, auto f) { s.deleteFavoriteDeal(base::Dictionary { { "dealids", "1/../x?a=b" } }, c, f); },
            "http://user.test/cn/favorites/1%2F..%2Fx%3Fa%3Db", "" },
    };
    // While on, every change request sent is marked to continue in the background.
    service->setEnableExecuteInBackground(true);
    for (auto const& c : cases) {
        Outcome outcome;
        c.call(*service, completion(outcome), failure(outcome));
        auto const& sent = transport().last();
        EXPECT_EQ(sent.urlText(), c.url) << c.name;
        EXPECT_EQ(sent.request.method, "POST") << c.name;
        EXPECT_EQ(sent.bodyText(), c.body) << c.name;
        ASSERT_NE(sent.header("X-Dostra-Platform"), nullptr) << c.name;
        EXPECT_EQ(*sent.header("X-Dostra-Platform"), "iphone") << c.name;
        EXPECT_TRUE(sent.request.continueInBackground) << c.name;
        // A 201 reply completes with its parsed body.
        answer(201, R"({"status": 201})");
        ASSERT_EQ(outcome.completions, 1) << c.name;
        EXPECT_EQ(outcome.result["status"], base::Value(201)) << c.name;
    }

    // Turning the switch off affects the next request. Empty callbacks are accepted.
    service->setEnableExecuteInBackground(false);
    service->addFavoriteDeal(base::Dictionary { { "dealId", "3" } }, {}, {});
    EXPECT_FALSE(transport().last().request.continueInBackground);
}

TEST_F(DealServiceTest, AFavouriteChangeAnsweredWithConflictCountsAsDone)
{
    struct Case {
        std::string body;
        base::Value status;
        base::Value message;
    };
    // A 409 completes even when its body is empty or not JSON. In that case status reads 409 and
    // message is nil.
    Case const cases[] = {
        { R"({"status": 409, "message": "已收藏"})", 409, "已收藏" },
        { "", 409, base::Value() },
        { "冲突", 409, base::Value() },
    };
    for (auto const& c : cases) {
        Outcome outcome;
        service->addFavoriteDeal(base::Dictionary { { "dealId", "1" } }, completion(outcome), failure(outcome));
        answer(409, c.body);
        EXPECT_EQ(outcome.failures, 0) << c.body;
        ASSERT_EQ(outcome.completions, 1) << c.body;
        EXPECT_EQ(outcome.result["status"], c.status) << c.body;
        EXPECT_EQ(outcome.result["message"], c.message) << c.body;
    }

    // Other operations still fail on 409.
    Outcome list;
    // Turning 409 into success applies only to the favourite changes. Reading the id list still
    // fails, with 409 as the error code.
    service->getFavoriteDealIds(base::Value(), completion(list), failure(list));
    answer(409, R"({"status": 409})");
    EXPECT_EQ(list.completions, 0);
    EXPECT_EQ(list.errorCode, 409);
}

TEST_F(DealServiceTest, FavouriteChangesCalledOnAnotherThreadAreSentFromTheMainThread)
{
    Outcome outcome;
    std::thread background([this, &outcome] {
        // Called off the main thread, the request is queued rather than sent at once.
        service->deleteFavoriteShop(base::Dictionary { { "id", "7" } }, completion(outcome), failure(outcome));
    });
    background.join();
    EXPECT_TRUE(transport().requests().empty());

    // Running the main loop is what actually sends the queued delete.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastUrl(), "http://user.test/cn/shop_concerns/7");
    answer(201, R"({"status": 201})");
    EXPECT_EQ(outcome.completions, 1);
}

TEST_F(DealServiceTest, FavouriteListsAndIdLists)
{
    // Background execution is on here, yet the reads below are not marked for it.
    service->setEnableExecuteInBackground(true);

    Outcome ids;
    service->getFavoriteDealIds(base::Value(), completion(ids), failure(ids));
    EXPECT_EQ(lastUrl(), "http://user.test/cn/favorites?resultMode=ids");
    EXPECT_EQ(transport().last().request.method, "GET");
    EXPECT_FALSE(transport().last().request.continueInBackground);
    answer(200, R"({"total": 0})");
    // A reply with no id list gives items as an empty array, and total is not carried over.
    EXPECT_EQ(ids.result, base::Value(base::Dictionary { { "items", base::Value::emptyArray() } }));

    service->getFavoriteShopIds(base::Dictionary { { "page", "1" }, { "pageset", "200" } }, completion(ids), failure(ids));
    // resultMode=ids is appended after the caller's own parameters.
    EXPECT_EQ(lastUrl(), "http://user.test/cn/shop_concerns?page=1&pageset=200&resultMode=ids");
    answer(200, R"({"shops": [7, "8"]})");
    // Ids pass through as sent, whether number or text.
    EXPECT_EQ(ids.result["items"], *base::parseJson(std::string(R"([7, "8"])")));

    Outcome deals;
    service->getFavoriteDeals(base::Dictionary { { "page", 1 } }, completion(deals), failure(deals));
    EXPECT_EQ(lastUrl(), "http://user.test/cn/favorites?page=1");
    EXPECT_NE(transport().last().header("X-Dostra-Platform"), nullptr);
    // The deals come under deals, with has_next at the top level. The reading moves has_next into
    // meta.
    answer(200, R"({"deals": [{"id": 5}, {"id": 6}], "has_next": 1})");
    EXPECT_EQ(deals.result["items"].count(), 2u);
    EXPECT_EQ(dealIdAt(deals.result, 1), 6);
    EXPECT_EQ(deals.result["meta"]["has_next"], base::Value(1));

    Outcome shops;
    service->getFavoriteShops(base::Value(), completion(shops), failure(shops));
    answer(200, R"({"shops": [{"id": 7, "name": "优衣库"}], "has_next": null})");
    EXPECT_EQ(shops.result["items"].count(), 1u);
    // A null has_next reads as false.
    EXPECT_EQ(shops.result["meta"]["has_next"], base::Value(false));
}

TEST_F(DealServiceTest, TagsCidAndHomeSetting)
{
    Outcome tags;
    service->getTagsOfRecommend(base::Dictionary { { "user_role", "2" } }, completion(tags), failure(tags));
    EXPECT_EQ(lastUrl(), "http://main.test/v3/tags/recommend?user_role=2");
    answer(200, fixtureText("recommend_tags.json"));
    ASSERT_EQ(tags.result["items"].count(), 3u);
    // Each tag is read as a VelmoCategoryVo.
    auto first = tags.result["items"].at(0).objectAs<app::VelmoCategoryVo>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->categoryId, 12);
    EXPECT_EQ(first->categoryName, "女装");
    // Tags carry no picture.
    EXPECT_EQ(first->pic, std::nullopt);

    service->getTagsOfRecommend(base::Value(), completion(tags), failure(tags));
    answer(200, R"({"objects": []})");
    EXPECT_EQ(tags.result["items"], base::Value::emptyArray());

    Outcome raw;
    // Home settings send none of the caller's values, and the reply is passed back as parsed.
    service->getHomePageOperationInfo(base::Dictionary { { "ignored", "1" } }, completion(raw), failure(raw));
    EXPECT_EQ(lastUrl(), "http://main.test/v3/homesetting");
    answer(200, R"({"show": 1})");
    EXPECT_EQ(raw.result["show"], base::Value(1));

    service->getCid(base::Dictionary { { "device_id", "3C:07" } }, completion(raw), failure(raw));
    // The colon in the device id is percent-encoded.
    EXPECT_EQ(lastUrl(), "http://main.test/v1/cn/get_cid?device_id=3C%3A07");
    answer(200, "not json");
    // A body that is not JSON completes with an empty dictionary rather than failing.
    EXPECT_EQ(raw.result, base::Value::emptyDictionary());
}
