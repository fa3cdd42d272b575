/*
 * Drives each payment client operation through one canned HTTP reply and checks which delegate
 * callback the Listener hears and what value it gets. Each table row pairs a call on the fixture's
 * api, a reply body, the one callback name expected and a check on that callback's argument. The
 * loop makes the call, clears what was heard, answers with status 200, then compares. A second
 * test shows that a non-200 status reaches only didNetworkError, and that a reply arriving with no
 * delegate is dropped.
 */
#include "app/records/orders/KDOrderV6Vo.h"
#include "app/records/orders/KDOrderVo.h"
#include "app/records/orders/KDPaymentCashCouponVo.h"
#include "app/records/orders/KDPaymentParamResultVo.h"
#include "app/records/orders/KDPaymentSuitsVo.h"
#include "app/records/orders/KDUnionPayVo.h"
#include "tests/app/orders/inhouse/PaymentApiTest.h"

namespace {

using orders_testing::Call;
using orders_testing::PaymentApiTest;

using Check = std::function<void(base::Value const&)>;

TEST_F(PaymentApiTest, RepliesReachTheOperationOfTheirCode)
{
    // One row: a name for SCOPED_TRACE, the call to make, the raw reply body, the single callback
    // expected and a check run on the argument that callback received.
    struct Case {
        char const* name;
        Call call;
        std::string body;
        char const* heard;
        Check check;
    };
    auto const orders = fixtureText("inhouse_orders.json");
    // The version 6 list file is also the reply body for the detail rows.
    auto const ordersV6 = fixtureText("inhouse_orders_v6.json");
    auto const alipay = fixtureText("inhouse_pay_alipay.json");
    // pay(method) builds a Call that asks for payment parameters for order 88 with the given
    // pay_method, so the payment rows differ only in method, reply and check.
    auto pay = [](int method) { return [method](auto& a) { a.getPaymentParams({ { "order_no", "88" }, { "pay_method", method } }); }; };
    // payAnswer checks what the payment rows share: successful as text and methodFlag, the code
    // the request went out under; rows call it first, then check their own item.
    auto payAnswer = [](char const* successful, int method) {
        return [=](base::Value const& v) {
            EXPECT_EQ(v["successful"].toText(), successful);
            EXPECT_EQ(v["methodFlag"], base::Value(method));
        };
    };
    Case const cases[] = {
        { "orders", [](auto& a) { a.getOrders({ { "pageNum", 2 } }); }, orders, "getOrders",
            [](auto const& v) {
                // The ASSERT stops the row before at(0) is read if the fixture did not yield two
                // items.
                ASSERT_EQ(v["items"].count(), 2u);
                EXPECT_EQ(v["items"].at(0).template objectAs<app::KDOrderVo>()->orderNo, "201405011000123");
            } },
        { "orders without data", [](auto& a) { a.getOrders({ { "pageNum", 2 } }); }, R"({"data": null})", "getOrders",
            [](auto const& v) { EXPECT_EQ(v, base::Value(base::Dictionary { { "items", base::Array {} } })); } },
        { "orders of a phone", [](auto& a) { a.getHistoryDealOrder({ { "page_no", 2 } }); }, orders, "getOrders",
            [](auto const& v) { EXPECT_EQ(v["items"].count(), 2u); } },
        { "no orders of a phone", [](auto& a) { a.getHistoryDealOrder({ { "page_no", 2 } }); }, R"({"data": [], "msg": "无订单"})",
            "getOrders", [](auto const& v) { EXPECT_EQ(v["error"]["msg"].text(), "无订单"); } },
        { "created",
            [](auto& a) { a.createOrderV2({ { "partner", "AppStore" }, { "currVer", "5.6" } }); },
            R"({"successful": 1, "error_msg": null, "order_info": {"subject": "海底捞双人套餐", "out_trade_no": "S88",)"
            R"( "order_no": "88", "url": "http://m.mirelle.test/pay/88", "total_fee": 198.5}})",
            "createOrder",
            [](auto const& v) {
                // A created order is reported twice: item as a KDOrderVo carrying ret and msg, and
                // item2 as a KDOrderV6Vo built from order_info, where out_trade_no becomes
                // siteOrderNO.
                auto order = v["item"].template objectAs<app::KDOrderVo>();
                ASSERT_TRUE(order);
                EXPECT_EQ(order->ret, 1);
                // A null error_msg leaves msg unset, and below no errorMessage key is added.
                EXPECT_EQ(order->msg, std::nullopt);
                auto v6 = v["item2"].template objectAs<app::KDOrderV6Vo>();
                ASSERT_TRUE(v6);
                EXPECT_EQ(v6->orderNo, "88");
                EXPECT_EQ(v6->siteOrderNO, "S88");
                EXPECT_EQ(v6->url, "http://m.mirelle.test/pay/88");
                EXPECT_EQ(v6->total, base::Value(198.5));
                // The numeric successful 1 of this reply is passed through unchanged at the top
                // level.
                EXPECT_EQ(v["successful"], base::Value(1));
                EXPECT_FALSE(v.contains("errorMessage"));
            } },
        { "refused order", [](auto& a) { a.createOrder({ { "deal_id", 1 } }); }, R"({"successful": "0", "error_msg": "库存不足"})",
            "createOrder",
            [](auto const& v) {
                // The text "0" in successful still gives ret 0, and error_msg is copied both into
                // the record's msg and to a top-level errorMessage.
                auto order = v["item"].template objectAs<app::KDOrderVo>();
                EXPECT_EQ(order->ret, 0);
                EXPECT_EQ(order->msg, "库存不足");
                EXPECT_EQ(v["errorMessage"].text(), "库存不足");
            } },
        { "version 6 list", [](auto& a) { a.getOrdersV6({ { "page", 2 } }); }, ordersV6, "getOrders",
            [](auto const& v) {
                // The page that returned items reports hasNext 1; the empty page in the next row
                // reports 0.
                ASSERT_EQ(v["items"].count(), 2u);
                EXPECT_EQ(v["items"].at(1).template objectAs<app::KDOrderV6Vo>()->shopId, "9002");
                EXPECT_EQ(v["hasNext"], base::Value(1));
            } },
        { "last version 6 page", [](auto& a) { a.getOrdersV6({ { "page", 2 } }); }, R"({"data": []})", "getOrders",
            [](auto const& v) { EXPECT_EQ(v["hasNext"], base::Value(0)); } },
        { "detail", [](auto& a) { a.getOrderDetail({ { "orderNo", "V6" } }); }, ordersV6, "getOrderDetail",
            [](auto const& v) { EXPECT_EQ(v["item"].template objectAs<app::KDOrderV6Vo>()->orderNo, "V6-20140601-88"); } },
        { "no detail", [](auto& a) { a.getOrderDetail({ { "orderNo", "V6" } }); }, R"({"data": null})", "getOrderDetail",
            [](auto const& v) { EXPECT_EQ(v, base::Value::emptyDictionary()); } },
        { "coupon code", [](auto& a) { a.getCouponCode({}); }, "<html>", "getCouponCode",
            [](auto const& v) {
                // The reply is not JSON, yet a KDPaymentCashCouponVo is still delivered, with no
                // coupon number and an empty start date.
                auto coupon = v["item"].template objectAs<app::KDPaymentCashCouponVo>();
                ASSERT_TRUE(coupon);
                EXPECT_EQ(coupon->couponNumber, std::nullopt);
                EXPECT_EQ(coupon->startDate, "");
            } },
        { "coupon introduction", [](auto& a) { a.getCouponIntro({}); }, R"({"result": {"desc": "满100减10"}})", "getCouponIntro",
            [](auto const& v) { EXPECT_EQ(v["result"]["desc"].text(), "满100减10"); } },
        { "no coupon introduction", [](auto& a) { a.getCouponIntro({}); }, R"({"status": 0})", "getCouponIntro",
            [](auto const& v) { EXPECT_EQ(v, base::Value::emptyDictionary()); } },
        { "alipay", pay(1), alipay, "getPaymentParams",
            [&](auto const& v) {
                // Method 1 is expected under code 10023 with successful "1", and its item reads as
                // a payment parameter record.
                payAnswer("1", 10023)(v);
                auto record = v["item"].template objectAs<app::KDPaymentParamResultVo>();
                ASSERT_TRUE(record);
                EXPECT_EQ(record->outTradeNo, "T201406010088");
            } },
        { "tenpay on the web", pay(1232331), alipay, "getPaymentParams",
            [&](auto const& v) {
                // pay_method 1232331 reads the same reply body but is reported under code 10027.
                payAnswer("1", 10027)(v);
                EXPECT_TRUE(v["item"].template objectAs<app::KDPaymentParamResultVo>());
            } },
        { "unionpay", pay(3), fixtureText("inhouse_pay_unionpay.json"), "getPaymentParams",
            [&](auto const& v) {
                // Method 3 is expected under 10024, and its item is a KDUnionPayVo whose orderId
                // comes from the unionpay fixture.
                payAnswer("1", 10024)(v);
                EXPECT_EQ(v["item"].template objectAs<app::KDUnionPayVo>()->orderId, "T201406010088");
            } },
        { "refused pay", pay(7), R"({"successful": "0", "error_msg": "订单已关闭"})", "getPaymentParams",
            [&](auto const& v) {
                // A refusal sets successful to "-1" and keeps the raw reply as item, so error_msg
                // is read straight from it; method 7 reports 10027, the same code as 1232331.
                payAnswer("-1", 10027)(v);
                EXPECT_EQ(v["item"]["error_msg"].text(), "订单已关闭");
            } },
        { "unreadable pay", pay(1), "", "getPaymentParams",
            [&](auto const& v) {
                // An empty body still reaches getPaymentParams, with successful "-1" and an empty
                // dictionary as item.
                payAnswer("-1", 10023)(v);
                EXPECT_EQ(v["item"], base::Value::emptyDictionary());
            } },
        { "refused pay on the web", pay(5), R"({"successful": "-1"})", "getPaymentParams", payAnswer("-1", 10025) },
        { "paid by the server", [](auto& a) { a.getPaymentParamsV2({ { "pay_method", 10 } }); }, R"({"successful": "1", "paid": 1})",
            "getPaymentParams",
            [&](auto const& v) {
                // getPaymentParamsV2 with method 10 is reported under 10028, and the raw reply is
                // kept as item.
                payAnswer("1", 10028)(v);
                EXPECT_EQ(v["item"]["paid"], base::Value(1));
            } },
        { "deleted", [](auto& a) { a.deleteOrder({}); }, R"({"successful": "1"})", "deleteOrder",
            [](auto const& v) { EXPECT_EQ(v, base::Value(base::Dictionary { { "successful", "yes" } })); } },
        { "not deleted", [](auto& a) { a.deleteOrder({}); }, R"({"successful": "0", "error_code": 3, "error_msg": "已消费"})",
            "deleteOrder",
            [](auto const& v) {
                // Delete replies map successful "0" to the text "no" ("1" gives "yes" in the row
                // above), and error_code and error_msg are passed through.
                EXPECT_EQ(v["successful"].text(), "no");
                EXPECT_EQ(v["error_code"], base::Value(3));
                EXPECT_EQ(v["error_msg"].text(), "已消费");
            } },
        { "refund", [](auto& a) { a.refundOrder({}); }, R"({"status": 1})", "refundOrder",
            [](auto const& v) { EXPECT_EQ(v["status"], base::Value(1)); } },
        { "pay result", [](auto& a) { a.getPayResult({}); }, R"({"desc": "支付成功"})", "getPayResult",
            [](auto const& v) { EXPECT_EQ(v["desc"].text(), "支付成功"); } },
        { "upload", [](auto& a) { a.uploadPayResult({}); }, R"([1])", "uploadPayResult",
            [](auto const& v) { EXPECT_EQ(v, base::Value(base::Array { base::Value(1) })); } },
        { "pay methods", [](auto& a) { a.getPayMethodByDealId({}); }, R"({"methods": [1, 7]})", "getPayMethodByDealId",
            [](auto const& v) { EXPECT_EQ(v["methods"].count(), 2u); } },
        { "packages", [](auto& a) { a.getPaymentSuits({}); }, R"([{"name": "单人餐", "price": 49, "mis_suit_id": 7}])",
            "getPaymentSuits", [](auto const& v) { EXPECT_EQ(v["suits"].at(0).template objectAs<app::KDPaymentSuitsVo>()->misSuitId, "7"); } },
        { "valid coupons", [](auto& a) { a.getValidCoupons({}); },
            R"({"coupons": [{"coupon_no": "CP1", "start_time": "2014-05-01 10:00:00"}], "select_type": 2})", "getValidCoupons",
            [](auto const& v) {
                // start_time is cut to its date when the coupon record is built: "2014-05-01
                // 10:00:00" gives "2014-05-01".
                EXPECT_EQ(v["items"].at(0).template objectAs<app::KDPaymentCashCouponVo>()->startDate, "2014-05-01");
                EXPECT_EQ(v["select_type"], base::Value(2));
            } },
        { "no valid coupons", [](auto& a) { a.getValidCoupons({}); }, R"({"select_type": null})", "getValidCoupons",
            [](auto const& v) { EXPECT_EQ(v, base::Value(base::Dictionary { { "items", base::Array {} } })); } },
        { "marked used", [](auto& a) { a.setOrderUsed({}); }, R"({"status": 1})", "setOrderUsed",
            [](auto const& v) { EXPECT_EQ(v["items"]["status"], base::Value(1)); } },
        { "nothing marked", [](auto& a) { a.setOrderUsed({}); }, "{}", "setOrderUsed", [](auto const& v) { EXPECT_TRUE(v.isNil()); } },
        { "nothing deleted", [](auto& a) { a.deleteOrderV55({}); }, "[]", "deleteOrderV55",
            [](auto const& v) { EXPECT_TRUE(v.isNil()); } },
    };
    // Each row makes one request and answers it before the next row runs, so each answer meets
    // only that row's request.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*api);
        listener->heard.clear(); // the list requests' loading notices
        answer(200, c.body);
        // Exactly one callback must be heard, so a reply that also fired a loading notice or an
        // error fails here.
        ASSERT_EQ(listener->heard, std::vector<std::string> { c.heard });
        c.check(listener->argument);
    }
    // Once every reply has been delivered, the client holds no request.
    EXPECT_TRUE(api->requestArray().empty());
}

TEST_F(PaymentApiTest, ErrorStatusesReachOnlyDidNetworkError)
{
    // A 500 status with a valid payment body still yields only didNetworkError, and the error
    // names serviceMethod 10023, the code that method 1 is sent under.
    api->getPaymentParams({ { "order_no", "88" }, { "pay_method", 1 } });
    answer(500, fixtureText("inhouse_pay_alipay.json"));
    EXPECT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" });
    EXPECT_EQ(listener->error.get("serviceMethod"), base::Value(10023));

    // Without a listener a reply is dropped, and nothing is kept for the first page.
    api->setDelegate({});
    api->getOrders({ { "pageNum", 1 } });
    answer(200, fixtureText("inhouse_orders.json"));
    api->setDelegate(listener);
    // Clearing here isolates what the second call alone fires.
    listener->heard.clear();
    api->getOrders({ { "pageNum", 1 } });
    // Only the loading notice is heard for the repeated first page.
    EXPECT_EQ(listener->heard, std::vector<std::string> { "showOrderLoading" });
}

} // namespace
