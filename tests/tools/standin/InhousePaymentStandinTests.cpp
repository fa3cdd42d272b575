#include "app/orders/inhouse/KDPaymentApi.h"
#include "app/orders/inhouse/KDPaymentService.h"
#include "app/records/orders/KDOrderVo.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "app/records/orders/KDPaymentSuitsVo.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>

namespace {

// Keeps the last reply of each kind.
class Replies : public app::KDPaymentApiDelegate {
public:
    // There is one key per callback kind: a later reply of the same kind overwrites the earlier
    // one, and every network error shares the key "error".
    base::Dictionary heard;
    void getPaymentSuitsFinish(base::Value const& v) override { heard.set("suits", v); }
    void getValidCouponsFinish(base::Value const& v) override { heard.set("coupons", v); }
    void getCouponCodeFinish(base::Value const& v) override { heard.set("code", v); }
    void getCouponIntroFinish(base::Value const& v) override { heard.set("intro", v); }
    void getPayResultFinish(base::Value const& v) override { heard.set("payResult", v); }
    void getOrdersFinish(base::Value const& v) override { heard.set("orders", v); }
    void didNetworkError(base::Dictionary const& info) override { heard.set("error", info.get("serviceMethod")); }
};

// Adds nothing to StandinTest; its SetUp and TearDown are used as they are.
class InhousePaymentStandinTest : public StandinTest { };

} // namespace

TEST_F(InhousePaymentStandinTest, PackagesCouponsPayResultsAndPhoneOrders)
{
    auto api = app::KDPaymentApi::create();
    auto replies = std::make_shared<Replies>();
    api->setDelegate(replies);
    api->getPaymentSuits({ { "deal_id", 123 } });
    api->getValidCoupons({ { "userId", 1001 }, { "productId", 123 }, { "mac", "02:00:00:00:00:00" }, { "clientSign", "cs" },
        { "pageNum", 1 }, { "pageSize", 20 }, { "selectType", 1 } });
    api->getCouponCode({ { "user_id", 1001 }, { "device_id", "d1" }, { "qcode", "MIRELLE10" }, { "product_id", 123 } });
    api->getCouponIntro({ { "user_id", 1001 }, { "device_id", "d1" }, { "qcode", "MIRELLE10" }, { "product_id", 123 } });
    api->getPayResult({ { "value", "9000" }, { "order_no", "201405011000123" } });
    api->getHistoryDealOrder({ { "phone_number", "13800138000" }, { "coder", "5521" }, { "page_size", 20 }, { "page_no", 1 } });
    // Replies may arrive in any order. An error takes one key, and two errors share it, so with
    // two errors the count stays under six and the wait fails after 10 s.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return replies->heard.size() == 6; }, 10.0));
    auto const& heard = replies->heard;

    auto const& suits = heard.get("suits")["suits"];
    ASSERT_EQ(suits.count(), 3u);
    EXPECT_EQ(suits.at(0).objectAs<app::KDPaymentSuitsVo>()->name, "单人套餐（含饮料）");
    EXPECT_EQ(suits.at(0).objectAs<app::KDPaymentSuitsVo>()->misSuitId, "7001");

    auto const& coupons = heard.get("coupons");
    ASSERT_EQ(coupons["items"].count(), 2u);
    EXPECT_EQ(coupons["items"].at(1).objectAs<app::KDPaymentCashCouponVo>()->scopeDesc, "仅限美食类团购");
    EXPECT_EQ(coupons["select_type"], base::Value(1));

    EXPECT_EQ(heard.get("code")["item"].objectAs<app::KDPaymentCashCouponVo>()->msg, "立减10元");
    EXPECT_EQ(heard.get("intro")["result"]["desc"].text(), "新用户下单立减10元，每个手机号限用一次");
    EXPECT_EQ(heard.get("payResult")["status"], base::Value(1));

    auto const& orders = heard.get("orders")["items"];
    ASSERT_EQ(orders.count(), 2u);
    auto first = orders.at(0).objectAs<app::KDOrderVo>();
    EXPECT_EQ(first->productName, "海底捞双人套餐");
    // value_or turns a missing image URL into a failed find instead of an exception.
    EXPECT_NE(first->imageUrl.value_or("").find("/static/orders/deal_hotpot.jpg"), std::string::npos);

    // The service's coupons come from the same list.
    auto service = app::KDPaymentService::create();
    base::Value serviceCoupons;
    bool done = false;
    // The failure callback is empty, so a failure leaves done false and the assertion below fails
    // after 10 s.
    service->getCouponsOfDeal({ { "product_id", 123 } }, [&](base::Value const& v) { serviceCoupons = v; done = true; }, {});
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, 10.0));
    EXPECT_EQ(serviceCoupons["items"].count(), 2u);
}
