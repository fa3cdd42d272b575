#include "app/orders/services/VelmoBusinessDataService.h"
#include "app/orders/services/VelmoPointService.h"
#include "app/records/orders/VelmoPointDetailDealVo.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "app/records/orders/VelmoScoreFeedbackOrderVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"

#include <gtest/gtest.h>

namespace {

using app::VelmoPointService;

// The points-shop clients against the stand-in on loopback.
class PointsShopStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        // The base must run first: it starts the servers and installs the transport that the new
        // service's requests go through.
        StandinTest::SetUp();
        service = VelmoPointService::create();
    }
    void TearDown() override
    {
        // The service is dropped before the base tears down the transport and servers it talks to.
        service.reset();
        StandinTest::TearDown();
    }

    void signIn()
    {
        net::Cookie session;
        session.name = "passport_session";
        session.value = "points-shop-test";
        session.domain = "127.0.0.1";
        net::CookieStore::shared().set(session);
    }

    // Sends one request and waits for its reply: what the completion received, or nil after a
    // failure (whose code goes to failureCode).
    base::Value ask(std::function<void(VelmoPointService::Completion, VelmoPointService::Failure)> const& call)
    {
        // Either callback sets done; if neither fires within 10 s the EXPECT below fails and the
        // nil result comes back.
        bool done = false;
        base::Value result;
        // Reset on every call, so a failure code from an earlier request cannot satisfy a later
        // check.
        failureCode = 0;
        // Each lambda uses the comma operator: it stores the value or the error code, then marks
        // the request finished.
        call([&](base::Value const& value) { result = value, done = true; },
            [&](auto const& error) { failureCode = error->errorCode, done = true; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, 10.0));
        return result;
    }

    std::shared_ptr<VelmoPointService> service;
    int failureCode = 0;
};

} // namespace

TEST_F(PointsShopStandinTest, TheTradeListIsTheSignedInUsers)
{
    auto guest = ask([&](auto done, auto failed) { service->getScoreFeedbackOrderList({ { "limit", "20" }, { "offset", "0" } }, done, failed); });
    EXPECT_TRUE(guest.isNil());
    // Without the session cookie the request fails, and only the code the failure handler recorded
    // is left to check.
    EXPECT_EQ(failureCode, 401);

    signIn();
    auto trades = ask([&](auto done, auto failed) { service->getScoreFeedbackOrderList({ { "limit", "20" }, { "offset", "0" } }, done, failed); });
    ASSERT_EQ(trades["items"].count(), 2u);
    auto first = trades["items"].at(0).objectAs<app::VelmoScoreFeedbackOrderVo>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "良品铺子 每日坚果 750g 礼盒");
    EXPECT_EQ(first->imgUrl->rfind(servers->context().baseUrl("static"), 0), 0u);
}

TEST_F(PointsShopStandinTest, ExchangingADealListsTheOrder)
{
    auto deals = ask([&](auto done, auto failed) { service->getZeroExchangeDeals({ { "dealStatus", "on" }, { "limit", 10 }, { "offset", 0 } }, done, failed); });
    ASSERT_EQ(deals["items"].count(), 2u);
    // The second deal is the one exchanged; its urlName is dereferenced unchecked, so the sample
    // deal must carry one.
    auto deal = deals["items"].at(1).objectAs<app::VelmoPointDetailExchangeDealVo>();
    ASSERT_TRUE(deal);
    auto detail = ask([&](auto done, auto failed) { service->getZeroExchangeDealDetail({ { "urlName", *deal->urlName } }, done, failed); });
    EXPECT_EQ(detail["deal"].objectAs<app::VelmoPointDetailExchangeDealVo>()->title, deal->title);

    signIn();
    auto exchanged = ask([&](auto done, auto failed) {
        service->startExchange({ { "dealId", deal->dealId }, { "memo", "工作日送货" }, { "addr_id", 3 }, { "join_id", "" } }, done, failed);
    });
    EXPECT_EQ(exchanged["status"], 1);
    // The test takes the first listed order as the one just placed and matches it by deal id and
    // memo.
    auto orders = ask([&](auto done, auto failed) { service->getExchangeDealList({ { "limit", 20 }, { "offset", 0 } }, done, failed); });
    ASSERT_GE(orders["items"].count(), 1u);
    auto order = orders["items"].at(0).objectAs<app::VelmoRewardOrderVo>();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->tao_jifen_deal_id, deal->dealId);
    EXPECT_EQ(order->memo, "工作日送货");
}

TEST_F(PointsShopStandinTest, AuctionsTheirBidsAndTheCheckIn)
{
    auto auctions = ask([&](auto done, auto failed) { service->getAuctionDeals({ { "offset", 0 }, { "limit", 20 } }, done, failed); });
    ASSERT_EQ(auctions["items"].count(), 2u);
    auto auction = auctions["items"].at(0).objectAs<app::VelmoPointDetailAuctionVo>();
    ASSERT_TRUE(auction && auction->lastBider && auction->bigImgUrl);
    auto detail = ask([&](auto done, auto failed) {
        service->getAuctionDealDetail({ { "urlName", *auction->urlName }, { "id", auction->dealId } }, done, failed);
    });
    EXPECT_EQ(detail["deal"].objectAs<app::VelmoPointDetailAuctionVo>()->dealId, auction->dealId);

    signIn();
    // The bid is the last bidder's score, held as text, plus the minimum step; with "120" and a
    // step of 10 the bid is 130.
    auto const bid = std::stoi(*auction->lastBider->consumeScore) + auction->minAddedScore;
    auto placed = ask([&](auto done, auto failed) {
        service->startAuctionPrice({ { "id", auction->dealId }, { "bidPrice", bid }, { "channel", "app" }, { "addr_id", 3 } }, done, failed);
    });
    EXPECT_EQ(placed["status"], 1);
    auto bidders = ask([&](auto done, auto failed) { service->getBidersList({ { "pageSize", 10 }, { "pageNumber", 1 }, { "dealId", auction->dealId } }, done, failed); });
    // Three bidders are expected once this bid has been placed.
    EXPECT_EQ(bidders["total"], 3);

    // Made here rather than in the fixture; it still goes through the transport the base
    // installed.
    auto business = app::VelmoBusinessDataService::create();
    auto checkedIn = ask([&](auto done, auto failed) { business->checkIn({ { "checkin", 1 } }, done, failed); });
    EXPECT_EQ(checkedIn["status"], 1);
    auto subscribed = ask([&](auto done, auto failed) { business->addDealSubscibe({ { "deal_id", 3301 } }, done, failed); });
    EXPECT_EQ(subscribed["status"], 1);
}
