#include "app/account/services/KDPassportApi.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/orders/payment/VelmoPaymentService.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/orders/VelmoOrderBVO.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/web/WebClasses.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/sdk/Alipay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinTest.h"

namespace {

// The credits-order service and the H5 order pages against the stand-in's buy host, through the
// app's whole stack; the payment network's notice sent as the console's pay command sends it.
class PaymentStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        service = app::VelmoPaymentService::create();
    }
    void TearDown() override
    {
        // The root controller is cleared first so the navigation stack and its pages are let go
        // while the window still exists.
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        navigation.reset();
        app::QNForwardSingleton::resetForTesting();
        service.reset();
        StandinTest::TearDown();
    }

    base::Dictionary signIn()
    {
        std::optional<base::Dictionary> reply;
        EXPECT_TRUE(passportSignIn(reply));
        // If the sign-in fails, the empty dictionary yields a user with no id or token. The test
        // then goes on with empty strings instead of stopping here.
        auto user = app::KDUserVo::convertJSONToUser(base::Value(reply.value_or(base::Dictionary())));
        return { { "user_id", user->userId.value_or("") }, { "access_token", user->token.value_or("") } };
    }

    // `Call` is a pointer to one of VelmoPaymentService's methods. All of them take the
    // parameters, a completion and a failure callback, as the call below shows.
    template<class Call>
    base::Value run(Call call, base::Dictionary params)
    {
        bool ended = false;
        base::Value result;
        // `error` is cleared on each call, so after a call it holds only that call's failure, if
        // there was one. On a failure `result` stays nil.
        error.reset();
        ((*service).*call)(
            base::Value(std::move(params)), [&](base::Value const& value) { result = value, ended = true; },
            [&](kd::KDErrorDescription const& failure) { error = failure, ended = true; });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, 10.0));
        return result;
    }

    std::string notify(base::Dictionary fields)
    {
        auto request = net::FormRequest::create(net::Url::parse(servers->url("buyApi") + "/orders/credits/notify"));
        request->setMethod("POST");
        // trade_status is set after the caller's fields are copied in, so every notice reports a
        // successful trade. The buy host answers "success" the first time for a trade and "fail"
        // when the same trade is notified again.
        fields.set("trade_status", "TRADE_SUCCESS");
        for (auto const& [key, value] : fields)
            request->setField(key, value);
        // The request is sent synchronously, so the server's answer is already here when the
        // helper returns.
        request->startSynchronous();
        return request->responseText();
    }

    // The buy host's page at `path` in the interaction page, through the app's whole stack.
    std::shared_ptr<app::QNInteractionWapWebVCL> openPage(std::string const& path)
    {
        app::installWebBridgeHosts();
        ui::WebView::setPageEngineFactory(nullptr);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
        window->setRootViewController(navigation);
        // The window and navigation stay in the fixture so that TearDown can take them down after
        // the test.
        auto page = kd::KDBaseViewCTL::makeWithParams<app::QNInteractionWapWebVCL>({});
        page->setParameters(base::Value(base::Dictionary { { "url", servers->url("buyApi") + path } }));
        navigation->pushViewController(page, false);
        return page;
    }

    std::shared_ptr<app::VelmoPaymentService> service;
    std::optional<kd::KDErrorDescription> error;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

TEST_F(PaymentStandinTest, AnOrderIsCreatedPaidAndConfirmed)
{
    // This order is sent before anyone has signed in, so the server refuses it in the order
    // result, not through the failure callback.
    auto refused = run(&app::VelmoPaymentService::createOrder, { { "product_id", "P77012" } });
    EXPECT_EQ(refused["orderFinishBVO"].objectAs<app::VelmoPaymentCreateOrderFinishBVO>()->errorMessage, "请先登录");

    auto const user = signIn();
    // The order form is the signed-in user's pair plus the order fields. The amount, 7970, is the
    // same total the app computes for 3 bedding sets sent to a province that pays postage.
    auto form = user;
    for (auto const& [key, value] : base::Dictionary { { "product_id", "P77012" }, { "count", "3" }, { "amount", "7970" },
             { "pay_channel", "alipay" }, { "receiver_name", "王芳" }, { "receiver_address", "浙江省杭州市西湖区文三路 90 号" } })
        form.set(key, value);
    auto const created = run(&app::VelmoPaymentService::createOrder, form)["orderFinishBVO"].objectAs<app::VelmoPaymentCreateOrderFinishBVO>();
    ASSERT_TRUE(created && created->successful);
    auto const orderId = created->orderNo.value_or("");

    auto payParams = user;
    payParams.set("order_id", orderId);
    payParams.set("pay_channel", "alipay");
    auto const pay = run(&app::VelmoPaymentService::pay, payParams)["payFinishBVO"].objectAs<app::VelmoPaymentPayFinishBVO>();
    ASSERT_TRUE(pay && pay->successful && pay->alixPayBVO);
    EXPECT_EQ(pay->alixPayBVO->outTradeNo, orderId);
    // 19.90 x 3 and postage 10.00 + 5.00 x 2.
    EXPECT_EQ(pay->alixPayBVO->totalFee, "79.7");

    auto confirmParams = user;
    confirmParams.set("order_id", orderId);
    // Confirming before the payment notice is refused, because the order has not shipped yet.
    EXPECT_EQ(run(&app::VelmoPaymentService::confirmOrder, confirmParams)["msg"], base::Value("订单未发货"));
    EXPECT_EQ(notify({ { "out_trade_no", orderId } }), "success");
    EXPECT_EQ(notify({ { "out_trade_no", orderId } }), "fail");

    // confirmParams already holds the user and the order id, so it serves for the detail and the
    // delete below as well.
    auto const detail = run(&app::VelmoPaymentService::getOrderDetail, confirmParams)["items"].objectAs<app::VelmoOrderBVO>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->stateDesc, base::Value("待发货"));
    EXPECT_EQ(detail->amount, base::Value("7970"));
    EXPECT_EQ(detail->receiverName, base::Value("王芳"));
    // Once the notice has marked the order paid, paying it again is refused.
    auto const repaid = run(&app::VelmoPaymentService::pay, payParams)["payFinishBVO"].objectAs<app::VelmoPaymentPayFinishBVO>();
    EXPECT_FALSE(repaid->successful);
    EXPECT_EQ(repaid->errorMessage, "订单已支付");

    // After the notice, the confirmation goes through and the order shows as completed in the
    // list. Deleting it leaves the list empty.
    EXPECT_EQ(run(&app::VelmoPaymentService::confirmOrder, confirmParams)["ret"], base::Value("0"));
    auto const list = run(&app::VelmoPaymentService::getOrderList, user);
    ASSERT_EQ(list["items"].count(), 1u);
    EXPECT_EQ(list["items"].at(0).objectAs<app::VelmoOrderBVO>()->stateDesc, base::Value("已完成"));
    EXPECT_EQ(run(&app::VelmoPaymentService::deleteOrder, confirmParams)["ret"], base::Value("0"));
    EXPECT_EQ(run(&app::VelmoPaymentService::getOrderList, user)["items"].count(), 0u);
}

TEST_F(PaymentStandinTest, TheH5OrderPageAsksWhatTheAppOffers)
{
    signIn();
    auto page = openPage("/h5/order/confirm.html?product_id=P77012&count=2");
    // The page makes two bridge calls. Its replies are joined with '|' so that each expected reply
    // can be found in one string.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return page->webView()->evaluateScript("window.replies.length") == "2"; }, 10));
    auto const replies = page->webView()->evaluateScript("window.replies.join('|')");
    EXPECT_NE(replies.find(R"("pay_type":"alipayapp,weixinapp")"), std::string::npos) << replies;
    EXPECT_NE(replies.find(R"(get_pay_isok:{"pay_isok":"false"})"), std::string::npos) << replies;
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('methods').textContent"), "未安装微信，请用支付宝支付");
}

// The buyer signed in (the passport's session cookie reaches the HTTPS page): the order is made
// and paid through the app.
TEST_F(PaymentStandinTest, TheH5PayPageIsPaidThroughTheApp)
{
    auto const user = signIn();
    auto page = openPage("/h5/order/pay.html?product_id=P77031&count=2&channel=alipay");
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return sdk::Alipay::shared().unansweredCount() == 1; }, 10));
    auto const& orderText = sdk::Alipay::shared().payments().back().orderText;
    EXPECT_NE(orderText.find(R"(total_fee="198")"), std::string::npos) << orderText;
    // 14 is the length of `out_trade_no="`, so `start` points at the first character of the trade
    // number. The substring runs from there to the next quote.
    auto const start = orderText.find("out_trade_no=\"") + 14;
    auto const tradeNo = orderText.substr(start, orderText.find('"', start) - start);

    // The server is told the trade is paid before the SDK answers. This order is why the order
    // list below shows the paid order.
    EXPECT_EQ(notify({ { "out_trade_no", tradeNo } }), "success");
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000","memo":"支付成功"})");
    // Running until idle delivers the scripted result to the page. After that, ali_pay's success
    // is the page's only reply.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->webView()->evaluateScript("window.replies.join('|')"), R"(ali_pay:{"status":"success"})");
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('status').textContent"), "支付成功");
    auto const orders = run(&app::VelmoPaymentService::getOrderList, user)["items"];
    ASSERT_EQ(orders.count(), 1u);
    EXPECT_EQ(orders.at(0).objectAs<app::VelmoOrderBVO>()->orderId, base::Value(tradeNo));
}

} // namespace
