/*
 * Checks what the payment API hands out from its cache before a request is answered. The first
 * page of the order list is reported through the listener, which records the names of the
 * callbacks it receives and their last argument. The version-six order list and the order detail
 * are instead returned from the call itself, and nil means nothing is kept. Replies are answered
 * in the order the requests were sent, so each answer() refills or clears the cache for the next
 * call.
 */
#include "app/records/orders/KDOrderV6Vo.h"
#include "tests/app/orders/inhouse/PaymentApiTest.h"

namespace {

using orders_testing::PaymentApiTest;
using Heard = std::vector<std::string>;

TEST_F(PaymentApiTest, OrderListsHandOutTheirCachedFirstPage)
{
    base::Dictionary const firstPage { { "pageNum", 1 }, { "pageSize", 20 }, { "status", 0 } };
    api->getOrders(firstPage);
    // With nothing cached, only the loading callback is heard.
    EXPECT_EQ(listener->heard, Heard { "showOrderLoading" });
    answer(200, fixtureText("inhouse_orders.json"));

    listener->heard.clear();
    api->getOrders(firstPage);
    // The same first page is now served from the cache with its two items, and a new request is
    // also sent.
    ASSERT_EQ(listener->heard, Heard { "preLoadItems" });
    EXPECT_EQ(listener->argument["items"].count(), 2u);

    listener->heard.clear();
    api->getOrders({ { "pageNum", 2 }, { "pageSize", 20 }, { "status", 0 } });
    EXPECT_EQ(listener->heard, Heard { "showOrderLoading" }) << "later pages are never cached";

    // This answers the request sent by the repeated first-page call, and the next line answers the
    // page-two request.
    answer(200, R"({"data": [], "msg": "暂无订单"})"); // the second first-page request
    answer(200, fixtureText("inhouse_orders.json"));
    listener->heard.clear();
    api->getOrders(firstPage);
    ASSERT_EQ(listener->heard, Heard { "preLoadItems" });
    // The empty reply replaced the cached page, and its message is handed out under "error".
    EXPECT_EQ(listener->argument["error"]["msg"].text(), "暂无订单");

    // The orders of a phone say nothing while there is nothing cached.
    listener->heard.clear();
    api->getHistoryDealOrder({ { "phone_number", "13800138000" }, { "coder", "5521" }, { "page_size", 20 }, { "page_no", 1 } });
    // A phone's order history with nothing cached calls no listener method.
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(PaymentApiTest, VersionSixFirstPageIsCachedUntilCleared)
{
    base::Dictionary const firstPage { { "page", 1 }, { "userId", 1001 }, { "access_token", "at" } };
    // A first call returns nil because nothing has been cached yet.
    EXPECT_TRUE(api->getOrdersV6(firstPage).isNil());
    answer(200, fixtureText("inhouse_orders_v6.json"));

    // The cached page is returned at once, with its two items and its hasNext, while a new request
    // is still sent.
    auto cached = api->getOrdersV6(firstPage);
    ASSERT_EQ(cached["items"].count(), 2u);
    EXPECT_EQ(cached["items"].at(0).objectAs<app::KDOrderV6Vo>()->orderNo, "V6-20140601-88");
    EXPECT_EQ(cached["hasNext"], base::Value(1));
    // A failed reply leaves the cache as it was.
    answer(500);

    auto clearing = firstPage;
    clearing.set("needClear", true);
    EXPECT_TRUE(api->getOrdersV6(clearing).isNil());
    // needClear empties the cache and returns nil, and it is not sent with the query.
    EXPECT_EQ(lastUrl(), "https://pay.test/orders/v6/get_order_list?page=1&userId=1001&access_token=at");
    answer(500);
    // Still nil after the failed reply, since the clear has stuck.
    EXPECT_TRUE(api->getOrdersV6(firstPage).isNil());

    // An empty first page removes what was kept.
    answer(200, fixtureText("inhouse_orders_v6.json"));
    EXPECT_FALSE(api->getOrdersV6(firstPage).isNil());
    answer(200, R"({"data": [], "hasNext": 0})");
    EXPECT_TRUE(api->getOrdersV6(firstPage).isNil());
}

TEST_F(PaymentApiTest, OrderDetailIsCachedWhenItHasAnOrder)
{
    base::Dictionary const detail { { "orderNo", "V6-20140601-88" } };
    // Nil until a reply carrying an order arrives, and a reply whose data is an empty array caches
    // nothing.
    EXPECT_TRUE(api->getOrderDetail(detail).isNil());
    answer(200, R"({"data": []})");
    EXPECT_TRUE(api->getOrderDetail(detail).isNil());
    answer(200, fixtureText("inhouse_orders_v6.json"));
    auto cached = api->getOrderDetail(detail);
    EXPECT_EQ(cached["item"].objectAs<app::KDOrderV6Vo>()->clientOrderStatusV6(), 3);
}

} // namespace
