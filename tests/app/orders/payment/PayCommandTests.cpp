/*
 * Tests the pay command that every operational web page registers on its JavaScript bridge. A
 * small order page calls the handlers and records each reply in `window.replies`. The tests end
 * payments through the Alipay and WeChat SDK test hooks and then read those replies. They check
 * which pages and prepared replies lead to a payment, a failure or no reply, and what the client
 * reports about itself. SetUp allows two origins on the bridge and registers WeChat as installed.
 */
#include "app/orders/payment/QNH5PayCommand.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "app/web/pages/QNOperationalWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

namespace {

using app::QNH5PayCommand;

// An order page: ask(name, data) sends a message and files each reply in window.replies as
// "name:reply".
constexpr char const* orderPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>确认订单</title></head>
<body><p id="last"></p><script>
window.replies = [];
function ask(name, data) {
    MirelleBridge.callHandler(name, data, function (reply) {
        window.replies.push(name + ':' + reply);
        document.getElementById('last').textContent = name + ':' + reply;
    });
}
</script></body></html>)";

// Prepared-payment replies as the page passes them; `successful` is a boolean in one and the text
// "true" in the other, and both lead to a payment.
constexpr char const* alipayReply = R"({"successful":true,"payment_info":{"partner":"2088101568358171","seller":"pay@fendra.test","out_trade_no":"CR20231108001","subject":"南极人 纯棉四件套","body":"颜色:米白","total_fee":"49.80","notify_url":"https://buy.fendra.test/notify","sign":"c2lnbg==","sign_type":"RSA"}})";
constexpr char const* weixinReply = R"({"successful":"true","payment_info":{"noncestr":"e7d161ac","package":"Sign=WXPay","partnerid":"1900000109","prepayid":"wx2014111016395","sign":"7ffecb60","timestamp":"1415609990"}})";

class PayCommandTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        // Only these origins may use the bridge: the HTTPS order host and plain HTTP on loopback.
        ui::JsBridge::setAllowedOrigins({ "https://h5.fendra.test", "http://127.0.0.1" });
        sdk::Wechat::registerApp("wxd930ea5d5a258f4f");
        sdk::Wechat::setInstalled(true);
    }

    // The operational page showing the order page at `address`.
    std::shared_ptr<app::QNWebVCL> open(std::string const& address)
    {
        // A page pushed with no parameters, then filled with the order page at `address` so the
        // bridge sees that origin.
        auto page = push<app::QNWebVCL>(base::Value::emptyDictionary());
        page->webView()->loadHtml(orderPage, net::Url::parse(address));
        base::RunLoop::main().runUntilIdle();
        return page;
    }

    // Sends `name` with `data` and returns the page's replies so far.
    static std::string ask(std::shared_ptr<app::QNWebVCL> const& page, std::string const& name, std::string const& data = "")
    {
        // The data travels as a JSON string literal, so the page receives text; empty data is sent
        // as null instead.
        auto literal = base::writeJson(base::Value(data)).value_or("''");
        page->webView()->evaluateScript("ask('" + name + "', " + (data.empty() ? std::string("null") : literal) + ")");
        base::RunLoop::main().runUntilIdle();
        // Replies joined by '|'; an empty string means no handler has answered yet.
        return page->webView()->evaluateScript("window.replies.join('|')");
    }

    // Posts the WeChat response notification that the pay command waits on, carrying `code` as the
    // result.
    static void weixinAnswers(int code)
    {
        auto response = std::make_shared<sdk::WechatPayResponse>();
        response->errCode = code;
        base::NotificationCenter::defaultCenter().post(kd::KDBAppWeixinDidResponseNotification, nullptr,
            base::Dictionary { { "resp", std::static_pointer_cast<base::Object>(response) } });
        base::RunLoop::main().runUntilIdle();
    }
};

// `ali_pay` is located first, then the next four registrations must be the pay handlers in this
// order.
TEST_F(PayCommandTest, EveryOperationalPageHasAPayCommandRegisteredFourth)
{
    auto page = open("https://h5.fendra.test/h5/order.html");
    auto command = std::dynamic_pointer_cast<QNH5PayCommand>(page->command("payCommand"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->orderModel());
    auto const& names = page->javascriptBridge()->registrations();
    auto first = std::find(names.begin(), names.end(), "ali_pay");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 4), (std::vector<std::string> { "ali_pay", "weixin_pay", "get_pay_message", "get_pay_isok" }));
}

TEST_F(PayCommandTest, PayRepliesWhenThePaymentEnds)
{
    struct Case {
        char const* handler;
        char const* data;
        // How the payment ends: an Alipay result text, or a WeChat code.
        char const* alipayResult;
        int weixinCode;
        char const* status;
    };
    // Alipay results that are not JSON, or carry a status other than "9000", reply "fail", as does
    // any WeChat code other than success.
    Case const cases[] = {
        { "ali_pay", alipayReply, R"({"ResultStatus":"9000"})", 0, "success" },
        { "ali_pay", alipayReply, R"({"ResultStatus":"6001","memo":"用户中途取消"})", 0, "fail" },
        { "ali_pay", alipayReply, "not json", 0, "fail" },
        { "weixin_pay", weixinReply, nullptr, sdk::WechatErrorCode::success, "success" },
        { "weixin_pay", weixinReply, nullptr, sdk::WechatErrorCode::userCancel, "fail" },
    };
    auto page = open("https://h5.fendra.test/h5/order.html");
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " " + (c.alipayResult ? c.alipayResult : std::to_string(c.weixinCode)));
        // Replies are cleared so each case sees only its own answer.
        page->webView()->evaluateScript("window.replies = []");
        // The handler holds its callback until the SDK reports the end of the payment.
        EXPECT_EQ(ask(page, c.handler, c.data), "") << "no reply before the payment ends";
        if (c.alipayResult) {
            sdk::Alipay::shared().scriptResult(c.alipayResult);
            base::RunLoop::main().runUntilIdle();
        } else {
            weixinAnswers(c.weixinCode);
        }
        EXPECT_EQ(page->webView()->evaluateScript("window.replies.join('|')"), std::string(c.handler) + ":{\"status\":\"" + c.status + "\"}");
    }
    // Each Alipay case and each WeChat case reached its SDK: three and two payments.
    EXPECT_EQ(sdk::Alipay::shared().payments().size(), 3u);
    EXPECT_EQ(sdk::Wechat::sentPayments().size(), 2u);
}

TEST_F(PayCommandTest, FailsAtOnceWithoutAPreparedPaymentOrFromAPageThatMayNotPay)
{
    struct Case {
        char const* address;
        char const* handler;
        char const* data;
    };
    // The first three rows carry an unsuccessful, unparseable or empty prepared reply, and each
    // fails before any SDK is called.
    Case const cases[] = {
        { "https://h5.fendra.test/h5/order.html", "ali_pay", R"({"successful":false,"error_msg":"x"})" },
        { "https://h5.fendra.test/h5/order.html", "weixin_pay", "{not json" },
        { "https://h5.fendra.test/h5/order.html", "ali_pay", "" },
        // Plain HTTP on an allowed loopback host, whose other messages the bridge takes; and a host
        // off the allow-list, whose messages the bridge does not even read.
        { "http://127.0.0.1/h5/order.html", "ali_pay", alipayReply },
        { "https://evil.example/h5/order.html", "weixin_pay", weixinReply },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.handler + " " + c.data);
        auto page = open(c.address);
        auto const replies = ask(page, c.handler, c.data);
        // A page off the allow-list gets no reply at all; every other case gets "fail".
        if (std::string_view(c.address).find("evil") == std::string_view::npos)
            EXPECT_EQ(replies, std::string(c.handler) + ":{\"status\":\"fail\"}");
        else
            EXPECT_EQ(replies, "");
    }
    // None of these cases may start a payment.
    EXPECT_TRUE(sdk::Alipay::shared().payments().empty());
    EXPECT_TRUE(sdk::Wechat::sentPayments().empty());
}

// Without WeChat the handler prompts instead of paying; the page gets "fail" only once the
// prompt's first button is tapped.
TEST_F(PayCommandTest, WeixinMissingFailsWhenThePromptIsAnswered)
{
    sdk::Wechat::setInstalled(false);
    auto page = open("https://h5.fendra.test/h5/order.html");
    EXPECT_EQ(ask(page, "weixin_pay", weixinReply), "");
    auto alert = ui::AlertView::shownAlerts().back();
    EXPECT_EQ(alert->message(), "您还没有安装微信，是否立即下载？");
    EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(0)));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->webView()->evaluateScript("window.replies.join('|')"), "weixin_pay:{\"status\":\"fail\"}");
}

TEST_F(PayCommandTest, ClientFacts)
{
    auto page = open("https://h5.fendra.test/h5/order.html");
    // The reply is prefixed with the handler name and a colon; the rest is parsed as JSON.
    auto facts = base::parseJson(ask(page, "get_pay_message").substr(std::string("get_pay_message:").size()));
    ASSERT_TRUE(facts);
    EXPECT_EQ((*facts)["platform_type"], base::Value("iphone"));
    EXPECT_EQ((*facts)["product_type"], base::Value("redenvelope"));
    EXPECT_TRUE((*facts)["ver"].isText());
    EXPECT_EQ((*facts)["pay_type"], base::Value("alipayapp,weixinapp"));

    struct Case {
        char const* data;
        bool weixinInstalled;
        char const* ok;
    };
    // Alipay is reported usable with or without WeChat; WeChat only when installed; an unknown
    // type or no data reports "false".
    Case const cases[] = {
        { R"({"pay_type":"alipayapp"})", false, "true" },
        { R"({"pay_type":"weixinapp"})", true, "true" },
        { R"({"pay_type":"weixinapp"})", false, "false" },
        { R"({"pay_type":"unionpay"})", true, "false" },
        { "", true, "false" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.weixinInstalled ? " with WeChat" : ""));
        sdk::Wechat::setInstalled(c.weixinInstalled);
        page->webView()->evaluateScript("window.replies = []");
        EXPECT_EQ(ask(page, "get_pay_isok", c.data), std::string("get_pay_isok:{\"pay_isok\":\"") + c.ok + "\"}");
    }
}

} // namespace
