/*
 * Checks VelmoPointService on the points fixture. Each operation builds its URL and form from the
 * parameters: some are placed in the path and encoded, some renamed, defaulted or dropped, and
 * fixed fields are appended. Each reply is read into typed records under "items", "deal" or other
 * keys, checked against recorded fixtures and inline bodies. Failures reach only the failure
 * callback, and the service keeps no request afterwards.
 */
#include "app/orders/services/VelmoPointService.h"
#include "app/records/orders/VelmoPointDetailDealVo.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "app/records/orders/VelmoScoreFeedbackOrderVo.h"
#include "tests/app/orders/services/PointsTest.h"

#include <functional>

using app::VelmoPointService;

namespace {

using PointOperation = void (VelmoPointService::*)(base::Dictionary const&, VelmoPointService::Completion,
    VelmoPointService::Failure);

class PointServiceTest : public orders_testing::PointsTest {
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // A fresh service per test; TearDown releases it before the fixture does.
        service = VelmoPointService::create();
    }
    void TearDown() override
    {
        service.reset();
        PointsTest::TearDown();
    }

    std::shared_ptr<VelmoPointService> service;
};

TEST_F(PointServiceTest, EachOperationAsksItsUrlWithItsForm)
{
    struct PointCase {
        PointOperation operation;
        base::Dictionary params;
        char const* method;
        char const* url;
        char const* form;
    };
    // Exchange deals use the path "all" unless dealStatus is given, which is encoded into the
    // path. A limit containing "&" is encoded in the query, and a missing offset is sent empty.
    // Reward deals take their path from dealStatus, and both details encode urlName.
    PointCase const cases[] = {
        { &VelmoPointService::getScoreFeedbackOrderList, { { "limit", "20" }, { "offset", "0" } }, "GET",
            "https://user.test/trade/list?limit=20&offset=0", "" },
        { &VelmoPointService::getZeroExchangeDeals, { { "limit", 10 }, { "offset", 0 } }, "GET",
            "https://user.test/welfare/all?limit=10&offset=0&grade=1&virtual=false&score_cash=1", "" },
        { &VelmoPointService::getZeroExchangeDeals, { { "dealStatus", "on sale/x" }, { "limit", "10&grade=9" } }, "GET",
            "https://user.test/welfare/on%20sale%2Fx?limit=10%26grade%3D9&offset=&grade=1&virtual=false&score_cash=1",
            "" },
        { &VelmoPointService::getZeroExchangeDealDetail, { { "urlName", "welfare_3301" } }, "GET",
            "https://main.test/welfare/welfare_3301", "" },
        { &VelmoPointService::getRewardDeals, { { "dealStatus", "ended" }, { "limit", 20 }, { "offset", 40 } }, "GET",
            "https://main.test/raffle/ended?limit=20&offset=40&grade=1", "" },
        { &VelmoPointService::getRewardDealDetail, { { "urlName", "r 1?x" } }, "GET",
            "https://main.test/raffle/r%201%3Fx", "" },
        { &VelmoPointService::getAuctionDeals, { { "offset", "40" }, { "limit", "20" } }, "GET",
            "https://main.test/auction?start=0&rank=0&tag=0&page=3&per_page=20&time=1700000000", "" },
        { &VelmoPointService::getAuctionDeals, { { "offset", 0 }, { "limit", 20 } }, "GET",
            "https://main.test/auction?start=0&rank=0&tag=0&page=1&per_page=20&time=1700000000", "" },
        { &VelmoPointService::getAuctionDeals, { { "offset", 40 }, { "limit", 0 } }, "GET",
            "https://main.test/auction?start=0&rank=0&tag=0&page=1&per_page=0&time=1700000000", "" },
        { &VelmoPointService::getAuctionDealDetail, { { "urlName", "a_b" }, { "id", 9 } }, "GET",
            "https://main.test/auction/a_b?time=1700000000", "" },
        { &VelmoPointService::getAuctionDealDetail, { { "urlName", "ab" }, { "id", 7 } }, "GET",
            "https://main.test/auction/ab_7?time=1700000000", "" },
        { &VelmoPointService::getBidersList, { { "pageSize", 10 }, { "pageNumber", 2 }, { "dealId", "88&x=1" } },
            "GET", "https://user.test/cn/tao_record_deals/auction?per_page=10&page=2&deal_id=88%26x%3D1&time=1700000000",
            "" },
        { &VelmoPointService::startReward, { { "dealId", 3301 }, { "addr_id", 12 } }, "POST",
            "https://user.test/v2/raffle/exchange", "id=3301&addr_id=12" },
        { &VelmoPointService::startExchange, { { "dealId", 3301 }, { "memo", "周末送" }, { "addr_id", 12 }, { "join_id", "" } },
            "POST", "https://user.test/v2/welfare/exchange", "id=3301&memo=周末送&addr_id=12" },
        { &VelmoPointService::startExchange, { { "dealId", 3301 }, { "join_id", "j9" } }, "POST",
            "https://user.test/v2/welfare/exchange", "id=3301&join_id=j9" },
        { &VelmoPointService::startAuctionPrice,
            { { "id", 55 }, { "bidPrice", 120 }, { "channel", "app" }, { "addr_id", 12 } }, "POST",
            "https://user.test/v2/auction/chujia?time=1700000000", "deal_id=55&bid=120&channel=app&addr_id=12" },
        { &VelmoPointService::getScoreCashDealDetail, { { "dealId", 42 } }, "GET", "https://main.test/v3/jifendeal?id=42",
            "" },
        { &VelmoPointService::getScoreCashDealDetail, { { "dealId", "z9" }, { "isZId", true } }, "GET",
            "https://main.test/v3/jifendeal?zid=z9", "" },
        { &VelmoPointService::getNotice, { { "ruletype", "auction" } }, "GET",
            "https://main.test/velmo/ruledesc.json?ruletype=auction", "" },
        { &VelmoPointService::getMyPresentList, { { "limit", "20" }, { "offset", "abc" } }, "GET",
            "https://user.test/profile/orders/raffle?limit=20&offset=0", "" },
        { &VelmoPointService::getExchangeDealList, { { "limit", 20 }, { "offset", 20 } }, "GET",
            "https://user.test/profile/orders/welfare?limit=20&offset=20&cash_order=1", "" },
        { &VelmoPointService::getMyPresentAuctinList, { { "limit", 20 } }, "GET",
            "https://user.test/profile/orders/auction?limit=20&offset=0", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        (service.get()->*c.operation)(c.params, nullptr, nullptr);
        auto const& sent = transport().last().request;
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(transport().last().urlText(), c.url);
        EXPECT_EQ(lastForm(), c.form);
        // Every operation is sent with cookies.
        EXPECT_TRUE(sent.useCookies);
    }
}

template<typename T>
std::shared_ptr<T> record(base::Value const& value)
{
    // Null when the value is not a T, so ASSERT_TRUE on the result checks the record type.
    return value.objectAs<T>();
}

TEST_F(PointServiceTest, EachOperationReadsItsReply)
{
    struct PointCase {
        char const* name;
        PointOperation operation;
        std::string reply;
        std::function<void(base::Value const&)> check;
    };
    auto const deals = fixtureText("point_deals.json");
    auto const orders = fixtureText("point_orders.json");
    // Every case is answered with status 200 and must complete exactly once; its check then reads
    // the result.
    PointCase const cases[] = {
        { "trades", &VelmoPointService::getScoreFeedbackOrderList, fixtureText("score_feedback_trades.json"),
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 3u);
                auto first = record<app::VelmoScoreFeedbackOrderVo>(result["items"].at(0));
                ASSERT_TRUE(first);
                EXPECT_EQ(first->orderId, "90017");
                EXPECT_EQ(first->dealId, "d-3721");
                EXPECT_EQ(first->earnScore, "35");
                EXPECT_EQ(first->price, 8900);
                EXPECT_EQ(first->originPrice, 12800);
                EXPECT_EQ(first->imgUrl, "https://img.example/nuts_big.jpg");
                EXPECT_TRUE(first->hasPosted);
                EXPECT_EQ(first->topic["url"], "https://m.example/topic/881");
                // A key missing from the fixture leaves the optional field unset.
                EXPECT_FALSE(first->description);
                // Nulls and missing keys leave their fields unset; a text price reads as its number.
                auto second = record<app::VelmoScoreFeedbackOrderVo>(result["items"].at(1));
                EXPECT_EQ(second->orderId, "90018");
                EXPECT_FALSE(second->dealId);
                EXPECT_FALSE(second->discount);
                EXPECT_EQ(second->price, 5900);
                EXPECT_EQ(second->readStatus, 0);
                EXPECT_FALSE(second->imgUrl);
                EXPECT_TRUE(second->topic.isNil());
                EXPECT_FALSE(second->hasPosted);
                auto third = record<app::VelmoScoreFeedbackOrderVo>(result["items"].at(2));
                EXPECT_FALSE(third->orderId);
                EXPECT_FALSE(third->title);
            } },
        { "trades without a list", &VelmoPointService::getScoreFeedbackOrderList, R"({"trades":{}})",
            [](base::Value const& result) { EXPECT_EQ(result, base::Value(base::Dictionary { { "items", base::Array {} } })); } },
        { "trades not JSON", &VelmoPointService::getScoreFeedbackOrderList, "<html>维护中</html>",
            [](base::Value const& result) { EXPECT_EQ(result["items"].count(), 0u); } },
        { "exchange list", &VelmoPointService::getZeroExchangeDeals, deals,
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 3u);
                EXPECT_EQ(record<app::VelmoPointDetailExchangeDealVo>(result["items"].at(0))->exchangeStatus, 1);
                EXPECT_EQ(record<app::VelmoPointDetailExchangeDealVo>(result["items"].at(2))->dealId, 0);
            } },
        { "exchange list of an object", &VelmoPointService::getZeroExchangeDeals, R"({"deals":[{"id":1}]})",
            [](base::Value const& result) { EXPECT_EQ(result["items"].count(), 0u); } },
        { "exchange detail", &VelmoPointService::getZeroExchangeDealDetail, R"({"id":3301,"status":2,"sku":{"items":[]}})",
            [](base::Value const& result) {
                auto deal = record<app::VelmoPointDetailExchangeDealVo>(result["deal"]);
                ASSERT_TRUE(deal);
                EXPECT_EQ(deal->dealId, 3301);
                EXPECT_EQ(deal->exchangeStatus, 2);
                EXPECT_EQ(result["pageType"], 2);
            } },
        { "raffle list", &VelmoPointService::getRewardDeals, deals,
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 3u);
                EXPECT_TRUE(record<app::VelmoPointDetailRewardDealVo>(result["items"].at(1)));
            } },
        { "raffle detail", &VelmoPointService::getRewardDealDetail, R"({"id":8,"status":3,"users":[{"name":"小王"}]})",
            [](base::Value const& result) {
                auto deal = record<app::VelmoPointDetailRewardDealVo>(result["deal"]);
                ASSERT_TRUE(deal);
                EXPECT_EQ(deal->rewardStatus, 3);
                EXPECT_EQ(deal->winners.count(), 1u);
                EXPECT_EQ(result["pageType"], 1);
            } },
        { "auction list", &VelmoPointService::getAuctionDeals, R"({"deals":[{"id":5,"status":1},"x"]})",
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 2u);
                EXPECT_EQ(record<app::VelmoPointDetailAuctionVo>(result["items"].at(0))->status, 1);
            } },
        { "auction detail", &VelmoPointService::getAuctionDealDetail, R"({"deal":{"id":6},"status":2})",
            [](base::Value const& result) {
                auto deal = record<app::VelmoPointDetailAuctionVo>(result["deal"]);
                ASSERT_TRUE(deal);
                EXPECT_EQ(deal->dealId, 6);
                EXPECT_EQ(deal->exchangeStatus, 2);
            } },
        { "bidders", &VelmoPointService::getBidersList, R"({"item":[{"user_id":1}],"total":"37"})",
            [](base::Value const& result) {
                EXPECT_EQ(result, base::Value(base::Dictionary { { "items", base::Array {} }, { "total", 37 } }));
            } },
        { "raffle entry", &VelmoPointService::startReward, R"({"status":0,"msg":"参与成功"})",
            [](base::Value const& result) { EXPECT_EQ(result["msg"], "参与成功"); } },
        { "points-cash detail", &VelmoPointService::getScoreCashDealDetail,
            R"({"id":42,"desc":"<p>详情</p>","stock_sku":{"s1":3}})",
            [](base::Value const& result) {
                EXPECT_EQ(record<app::VelmoPointDetailExchangeDealVo>(result["deal"])->htmlString, "<p>详情</p>");
                EXPECT_EQ(result["skuInfo"]["s1"], 3);
            } },
        { "points-cash detail without stock", &VelmoPointService::getScoreCashDealDetail, R"({"id":42})",
            [](base::Value const& result) { EXPECT_FALSE(result.contains("skuInfo")); } },
        { "notice of none", &VelmoPointService::getNotice, "[]",
            [](base::Value const& result) { EXPECT_EQ(result, base::Value::emptyDictionary()); } },
        { "notice of two", &VelmoPointService::getNotice, R"([{"content":"规则一"},{"content":"规则二"}])",
            [](base::Value const& result) { EXPECT_EQ(result["content"], "规则一"); } },
        { "notice object", &VelmoPointService::getNotice, R"({"content":"规则"})",
            [](base::Value const& result) { EXPECT_EQ(result["content"], "规则"); } },
        { "raffle orders", &VelmoPointService::getMyPresentList, orders,
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 2u);
                EXPECT_TRUE(record<app::VelmoRewardOrderVo>(result["items"].at(1)));
            } },
        { "exchange orders", &VelmoPointService::getExchangeDealList, orders,
            [](base::Value const& result) { EXPECT_EQ(result["items"].count(), 2u); } },
        { "auction orders", &VelmoPointService::getMyPresentAuctinList, orders,
            [](base::Value const& result) {
                ASSERT_EQ(result["items"].count(), 2u);
                EXPECT_TRUE(record<app::VelmoAuctionOrderVo>(result["items"].at(0)));
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        (service.get()->*c.operation)({}, outcome.completion(), outcome.failure());
        answer(200, c.reply);
        ASSERT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.failures, 0);
        c.check(outcome.result);
    }
}

TEST_F(PointServiceTest, FailuresReachOnlyTheFailure)
{
    Outcome refused;
    service->getScoreFeedbackOrderList({ { "limit", "20" }, { "offset", "0" } }, refused.completion(), refused.failure());
    // Status 500 fails with that code even though the body would read as a valid list.
    answer(500, R"({"trades":[]})");
    EXPECT_EQ(refused.completions, 0);
    ASSERT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.error->errorCode, 500);

    Outcome unreachable;
    service->startExchange({ { "dealId", 1 } }, unreachable.completion(), unreachable.failure());
    // A timeout fails the request without any status being answered.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(unreachable.completions, 0);
    EXPECT_EQ(unreachable.failures, 1);
    // After a failure the service holds no request.
    EXPECT_TRUE(service->requestArray().empty());
}

} // namespace
