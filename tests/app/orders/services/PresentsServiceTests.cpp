/*
 * Drives the presents service against the fake transport: each list operation is called, the
 * request it sends is checked, a reply is fed back, and the single delegate callback that results
 * is inspected. Listener tags every delegate call with a short name and keeps them in arrival
 * order, so a test can see both which callback fired and the dictionary it got. After every reply,
 * whether success or failure, the service's pending request list must be empty again.
 */
#include "app/orders/services/VelmoMypresentService.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "tests/app/orders/services/PointsTest.h"

#include <vector>

using app::VelmoMypresentService;

namespace {

// Each override appends one tag/dictionary pair, so heard's size is the number of callbacks since
// the last clear().
struct Listener : app::VelmoMypresentServiceDelegate {
    std::vector<std::pair<std::string, base::Dictionary>> heard;
    void getMyPresentListRewardFinish(base::Dictionary const& result) override { heard.emplace_back("reward", result); }
    void getMyPresentListScoreFinish(base::Dictionary const& result) override { heard.emplace_back("score", result); }
    void getMyPresentListAuctionFinish(base::Dictionary const& result) override
    {
        heard.emplace_back("auction", result);
    }
    void didNetworkError(base::Dictionary const& info) override { heard.emplace_back("error", info); }
};

// SetUp runs the base fixture first so the hosts are in place before the service is created;
// TearDown releases the service before the base fixture's own teardown.
class PresentsServiceTest : public orders_testing::PointsTest {
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        service = VelmoMypresentService::create();
        listener = std::make_shared<Listener>();
        service->setDelegate(listener);
    }
    void TearDown() override
    {
        service.reset();
        PointsTest::TearDown();
    }

    std::shared_ptr<VelmoMypresentService> service;
    std::shared_ptr<Listener> listener;
};

// All cases share one service, so heard is cleared per case to make the size-one check count only
// that case's reply. The two list operations add cash_order=1 after the given limit and offset,
// while the auction list sends no query at all; the same two-order fixture must become auction
// records only for the auction operation and reward records for the other two.
TEST_F(PresentsServiceTest, EachListGoesToItsOperation)
{
    using Operation = void (VelmoMypresentService::*)(base::Dictionary const&);
    struct Case {
        Operation operation;
        char const* url;
        char const* heard;
        bool auctions;
    };
    Case const cases[] = {
        { &VelmoMypresentService::getMyPresentList, "https://user.test/profile/orders/raffle?limit=20&offset=40&cash_order=1",
            "reward", false },
        { &VelmoMypresentService::getExchangeDealList,
            "https://user.test/profile/orders/welfare?limit=20&offset=40&cash_order=1", "score", false },
        { &VelmoMypresentService::getMyPresentAuctinList, "https://user.test/profile/orders/auction", "auction", true },
    };
    auto const orders = fixtureText("point_orders.json");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        listener->heard.clear();
        (service.get()->*c.operation)({ { "limit", "20" }, { "offset", 40 } });
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(transport().last().request.method, "GET");
        answer(200, orders);
        ASSERT_EQ(listener->heard.size(), 1u);
        EXPECT_EQ(listener->heard[0].first, c.heard);
        auto const& items = listener->heard[0].second["items"];
        ASSERT_EQ(items.count(), 2u);
        for (auto const& order : items.array()) {
            EXPECT_EQ(order.objectAs<app::VelmoAuctionOrderVo>() != nullptr, c.auctions);
            EXPECT_EQ(order.objectAs<app::VelmoRewardOrderVo>() != nullptr, !c.auctions);
        }
        EXPECT_TRUE(service->requestArray().empty());
    }
}

// A 500 reply is an error even though its body parses, and it reaches only didNetworkError, tagged
// with the operation's service-method code.
TEST_F(PresentsServiceTest, FailuresReachOnlyDidNetworkError)
{
    service->getMyPresentList({});
    answer(500, R"({"count":1,"orders":[{"id":1}]})");
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].first, "error");
    EXPECT_EQ(listener->heard[0].second["serviceMethod"], 122);
    EXPECT_TRUE(service->requestArray().empty());

    listener->heard.clear();
    service->getMyPresentAuctinList();
    // The failure is delivered through the main run loop, so it must be run until idle before the
    // listener is checked.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].first, "error");
    EXPECT_EQ(listener->heard[0].second["serviceMethod"], 124);

    // Without a delegate nothing is heard, and the request still leaves the list.
    service->setDelegate({});
    // A successful reply with no delegate set must not crash, and the request is still dropped.
    service->getExchangeDealList({});
    answer(200, "{}");
    EXPECT_TRUE(service->requestArray().empty());
}

} // namespace
