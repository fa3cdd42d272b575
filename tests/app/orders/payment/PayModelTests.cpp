/*
 * Drives the two payment models through scripted Alipay and WeChat SDKs and records which of each
 * payment's callbacks ran. Each test gives the model a pay-finish record built from a canned order
 * reply and starts a payment. It then either scripts the Alipay result and drains the main run
 * loop, or posts a WeChat response notification. Outcomes collects the callbacks in order, so
 * tests compare the full list and catch a doubled or missing callback. The fixture registers
 * WeChat as installed; tests turn installation or request acceptance off to reach the install
 * alert and the immediate-failure paths, and check that answers reach only the payment still in
 * flight.
 */
#include "app/orders/payment/VelmoCorePayModel.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

using namespace app;

namespace {

// Successful order reply whose payment_info holds Alipay order fields. AlipayOutcomes expects the
// partner value to lead the order text and the sign value to be sent percent-encoded.
constexpr char const* alipayOrderReply = R"({"successful":true,"payment_info":{"partner":"2088101568358171",
    "seller":"pay@fendra.test","out_trade_no":"CR20231108001","subject":"南极人 纯棉四件套","body":"颜色:米白",
    "total_fee":"49.80","notify_url":"https://buy.fendra.test/notify","sign":"c2lnbg==","sign_type":"RSA"}})";
// Successful order reply with WeChat pay fields. WeixinOutcomes expects each of them in the sent
// payment, with the text timestamp read as a number.
constexpr char const* weixinOrderReply = R"({"successful":true,"payment_info":{"appid":"wxd930ea5d5a258f4f",
    "noncestr":"e7d161ac","package":"Sign=WXPay","partnerid":"1900000109","prepayid":"wx2014111016395",
    "sign":"7ffecb60","timestamp":"1415609990"}})";

// Reply text that does not parse becomes an empty base::Value rather than an error, so the
// conversion still runs and decides what such a record holds.
std::shared_ptr<VelmoPaymentPayFinishBVO> record(char const* reply, int method)
{
    return VelmoPaymentPayFinishBVO::convertPaymentPayFinishBVOWith(base::parseJson(reply).value_or(base::Value()), method);
}

// What the callbacks of one payment step saw, in order: "success" or "fail:<message>" ("fail:-"
// without one).
struct Outcomes {
    // One entry per callback call, in call order. Tests compare the whole vector, so an extra or
    // missing call fails the check.
    std::vector<std::string> seen;
    VelmoPaymentCreateOrderModel::PaySuccessBlock success()
    {
        // The callbacks capture this, so an Outcomes must outlive every payment it was handed to;
        // tests keep it as a fixture member or a test-body local.
        return [this] { seen.push_back("success"); };
    }
    VelmoPaymentCreateOrderModel::PayFailBlock failure()
    {
        // An absent errorMessage is recorded as "-", which keeps "no message" apart from an empty
        // one.
        return [this](kd::KDErrorDescription const& error) { seen.push_back("fail:" + error.errorMessage.value_or("-")); };
    }
};

// Posts the notification the models listen on, with the response under "resp". The tests check
// callbacks straight after posting, without running the run loop, so delivery is expected during
// the post.
void postWeixinResponse(std::shared_ptr<sdk::WechatResponse> response)
{
    base::NotificationCenter::defaultCenter().post(kd::KDBAppWeixinDidResponseNotification, nullptr,
        base::Dictionary { { "resp", std::static_pointer_cast<base::Object>(response) } });
}

// errStr defaults to empty, the form the success and cancel cases use.
std::shared_ptr<sdk::WechatPayResponse> payResponse(int code, std::string text = {})
{
    auto response = std::make_shared<sdk::WechatPayResponse>();
    response->errCode = code;
    response->errStr = std::move(text);
    return response;
}

class PayModelTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The app id matches the appid in weixinOrderReply.
        sdk::Wechat::registerApp("wxd930ea5d5a258f4f");
        // Installed by default, so weixinPay reaches the send path unless a test turns this off.
        sdk::Wechat::setInstalled(true);
        // This URL is what the install alert's download button is expected to open.
        sdk::Wechat::setInstallUrl("https://weixin.example/download");
        model = VelmoPaymentCreateOrderModel::create();
    }

    // A fresh Alipay record is set on every call, so each case starts from the same order. The run
    // loop is drained because the scripted result reaches the callbacks only through it.
    void alipay(std::string const& result)
    {
        model->setPayFinishBVO(record(alipayOrderReply, VelmoPaymentPayFinishBVO::payMethodAlipay));
        model->simpleAlixPay(outcomes.success(), outcomes.failure());
        sdk::Alipay::shared().scriptResult(result);
        base::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<VelmoPaymentCreateOrderModel> model;
    Outcomes outcomes;
};

TEST_F(PayModelTest, StartsOnAlipayWithOnePiece)
{
    // A new model starts on the Alipay channel with a count of one and with no address error.
    EXPECT_EQ(model->payChannel(), "alipay");
    EXPECT_EQ(model->productCount(), 1);
    EXPECT_FALSE(model->getAddressError());
    EXPECT_TRUE(model->paymentService());
    EXPECT_TRUE(model->addressManageService());
}

TEST_F(PayModelTest, AlipayOutcomes)
{
    struct Case {
        char const* result;
        char const* outcome;
    };
    // ResultStatus 9000 succeeds whether it is text or a number. Other statuses fail with the memo
    // as the message. A memo of only whitespace yields no message, but a memo with spaces around
    // text is passed untrimmed. With ResultStatus missing the memo still becomes the failure, and
    // a result that is not JSON fails with a fixed message.
    Case const cases[] = {
        { R"({"ResultStatus":"9000","memo":""})", "success" },
        { R"({"ResultStatus":9000})", "success" },
        { R"({"ResultStatus":"6001","memo":"用户中途取消"})", "fail:用户中途取消" },
        { R"({"ResultStatus":"4000","memo":" \n "})", "fail:-" },
        { R"({"ResultStatus":"4000","memo":" 系统繁忙 "})", "fail: 系统繁忙 " },
        { R"({"memo":"订单支付失败"})", "fail:订单支付失败" },
        { "resultStatus={6001};memo={用户中途取消}", "fail:JSON解析失败" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.result);
        outcomes.seen.clear();
        alipay(c.result);
        EXPECT_EQ(outcomes.seen, std::vector<std::string> { c.outcome });
        // Every outcome, success or failure, ends the payment.
        EXPECT_FALSE(model->isPaying());
    }
    // Only the last recorded payment is checked. The order text begins with the quoted partner
    // followed by the next field, and the sign's "=" padding appears as %3D.
    auto const& paid = sdk::Alipay::shared().payments().back();
    EXPECT_EQ(paid.returnScheme, "testalipay");
    EXPECT_EQ(paid.orderText.substr(0, 28), R"(partner="2088101568358171"&s)");
    EXPECT_NE(paid.orderText.find(R"(&sign="c2lnbg%3D%3D"&)"), std::string::npos);
}

// Starting a second payment replaces the first. The next Alipay result is taken as the replaced
// payment's answer and reaches neither callback set, the model keeps paying, and only the
// following result reaches the newer callbacks.
TEST_F(PayModelTest, AlipayAnswersOnlyThePaymentInFlight)
{
    model->setPayFinishBVO(record(alipayOrderReply, VelmoPaymentPayFinishBVO::payMethodAlipay));
    Outcomes replaced;
    model->simpleAlixPay(replaced.success(), replaced.failure());
    model->simpleAlixPay(outcomes.success(), outcomes.failure());
    // The first answer belongs to the replaced payment.
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(replaced.seen.empty());
    EXPECT_TRUE(outcomes.seen.empty());
    EXPECT_TRUE(model->isPaying());

    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"6001","memo":"用户中途取消"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes.seen, std::vector<std::string> { "fail:用户中途取消" });
    EXPECT_TRUE(replaced.seen.empty());
}

TEST_F(PayModelTest, AlipayIgnoresAMissingOrRefusedRecordAndAGoneModel)
{
    // No record yet, then a record whose reply was not successful: neither call may hand anything
    // to Alipay.
    model->simpleAlixPay(outcomes.success(), outcomes.failure());
    model->setPayFinishBVO(record(R"({"successful":false})", VelmoPaymentPayFinishBVO::payMethodAlipay));
    model->simpleAlixPay(outcomes.success(), outcomes.failure());
    EXPECT_TRUE(sdk::Alipay::shared().payments().empty());

    model->setPayFinishBVO(record(alipayOrderReply, VelmoPaymentPayFinishBVO::payMethodAlipay));
    model->simpleAlixPay(outcomes.success(), outcomes.failure());
    // Dropping the model's last reference while its payment is pending: the later result must
    // reach no callback.
    model.reset();
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(outcomes.seen.empty());
}

TEST_F(PayModelTest, WeixinOutcomes)
{
    struct Case {
        int code;
        char const* text;
        char const* outcome;
    };
    Case const cases[] = {
        { sdk::WechatErrorCode::success, "", "success" },
        { sdk::WechatErrorCode::userCancel, "", "fail:微信支付失败" },
        { sdk::WechatErrorCode::common, "签名错误", "fail:签名错误" },
    };
    // One record serves all three cases, so each iteration sends another payment. That is why
    // three sent payments are expected afterwards.
    model->setPayFinishBVO(record(weixinOrderReply, VelmoPaymentPayFinishBVO::payMethodWeixin));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.code);
        outcomes.seen.clear();
        model->weixinPay(outcomes.success(), outcomes.failure());
        // A share answer is not a payment's.
        postWeixinResponse(std::make_shared<sdk::WechatSendMessageResponse>());
        EXPECT_TRUE(outcomes.seen.empty());
        postWeixinResponse(payResponse(c.code, c.text));
        EXPECT_EQ(outcomes.seen, std::vector<std::string> { c.outcome });
        // A second response after the result is not this payment's.
        postWeixinResponse(payResponse(sdk::WechatErrorCode::success));
        EXPECT_EQ(outcomes.seen.size(), 1u);
    }
    ASSERT_EQ(sdk::Wechat::sentPayments().size(), 3u);
    auto const& sent = sdk::Wechat::sentPayments().back();
    EXPECT_EQ(sent.partnerId, "1900000109");
    EXPECT_EQ(sent.prepayId, "wx2014111016395");
    EXPECT_EQ(sent.nonceStr, "e7d161ac");
    // The text timestamp from payment_info arrives as an unsigned number.
    EXPECT_EQ(sent.timeStamp, 1415609990u);
    EXPECT_EQ(sent.package, "Sign=WXPay");
    EXPECT_EQ(sent.sign, "7ffecb60");
}

// Two models each start a WeChat payment. The single response reaches only the model that paid
// last.
TEST_F(PayModelTest, WeixinResponseReachesOnlyTheLatestPayment)
{
    auto other = VelmoPaymentCreateOrderModel::create();
    Outcomes otherOutcomes;
    other->setPayFinishBVO(record(weixinOrderReply, VelmoPaymentPayFinishBVO::payMethodWeixin));
    other->weixinPay(otherOutcomes.success(), otherOutcomes.failure());
    model->setPayFinishBVO(record(weixinOrderReply, VelmoPaymentPayFinishBVO::payMethodWeixin));
    model->weixinPay(outcomes.success(), outcomes.failure());

    postWeixinResponse(payResponse(sdk::WechatErrorCode::success));
    EXPECT_EQ(outcomes.seen, std::vector<std::string> { "success" });
    // The other model's payment was overtaken: WeChat answers the latest request only.
    EXPECT_TRUE(otherOutcomes.seen.empty());
}

TEST_F(PayModelTest, WeixinWithoutARecordOrWithoutWeixin)
{
    // With no record, weixinPay fails at once with a fixed message and sends nothing.
    model->weixinPay(outcomes.success(), outcomes.failure());
    EXPECT_EQ(outcomes.seen, std::vector<std::string> { "fail:支付失败" });

    model->setPayFinishBVO(record(weixinOrderReply, VelmoPaymentPayFinishBVO::payMethodWeixin));
    sdk::Wechat::setInstalled(false);
    // Button 0 is the cancel title and button 1 the download title. Either tap ends the payment
    // with the same failure, and a response posted afterwards is not delivered.
    for (int const button : { 0, 1 }) {
        SCOPED_TRACE(button);
        outcomes.seen.clear();
        model->weixinPay(outcomes.success(), outcomes.failure());
        auto const alert = ui::AlertView::shownAlerts().back();
        EXPECT_EQ(alert->tag(), VelmoPaymentCreateOrderModel::weixinAlertTag);
        EXPECT_EQ(alert->message(), "您还没有安装微信，是否立即下载？");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "取消", "立即下载" }));
        // The alert is answered by tapping the title found at the index.
        EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(button)));
        EXPECT_EQ(outcomes.seen, std::vector<std::string> { "fail:支付失败" });
        postWeixinResponse(payResponse(sdk::WechatErrorCode::success));
        EXPECT_EQ(outcomes.seen.size(), 1u);
    }
    // Only the download tap opens the install URL, and it opens it once. No payment is sent while
    // WeChat is missing.
    EXPECT_EQ(ui::Application::shared().openedExternal(), std::vector<std::string> { "https://weixin.example/download" });
    EXPECT_TRUE(sdk::Wechat::sentPayments().empty());

    // A request WeChat does not take would never be answered: it fails at once.
    sdk::Wechat::setInstalled(true);
    // A refused request is never answered, so it fails at once and clears the paying state.
    sdk::Wechat::setRefusesRequests(true);
    outcomes.seen.clear();
    model->weixinPay(outcomes.success(), outcomes.failure());
    EXPECT_EQ(outcomes.seen, std::vector<std::string> { "fail:支付失败" });
    EXPECT_FALSE(model->isPaying());
}

// VelmoCorePayModel handles Alipay like the create-order model. Its WeChat path fails without a
// record and sends a payment with one, but no WeChat response reaches its callbacks and the
// download button opens nothing.
TEST_F(PayModelTest, CorePayModelPaysWithAlipayButNeverHearsFromWeixin)
{
    auto core = VelmoCorePayModel::create();
    core->setPayFinishBVO(record(alipayOrderReply, VelmoPaymentPayFinishBVO::payMethodAlipay));
    for (auto const& [result, outcome] : { std::pair { R"({"ResultStatus":"9000"})", "success" },
             std::pair { R"({"ResultStatus":"4000","memo":"订单支付失败"})", "fail:订单支付失败" } }) {
        SCOPED_TRACE(result);
        outcomes.seen.clear();
        core->simpleAlixPay(outcomes.success(), outcomes.failure());
        sdk::Alipay::shared().scriptResult(result);
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(outcomes.seen, std::vector<std::string> { outcome });
    }

    outcomes.seen.clear();
    // Passing nullptr clears the record, which brings back the missing-record failure.
    core->setPayFinishBVO(nullptr);
    core->weixinPay(outcomes.success(), outcomes.failure());
    EXPECT_EQ(outcomes.seen, std::vector<std::string> { "fail:支付失败" });

    outcomes.seen.clear();
    core->setPayFinishBVO(record(weixinOrderReply, VelmoPaymentPayFinishBVO::payMethodWeixin));
    core->weixinPay(outcomes.success(), outcomes.failure());
    EXPECT_EQ(sdk::Wechat::sentPayments().size(), 1u);
    postWeixinResponse(payResponse(sdk::WechatErrorCode::success));
    sdk::Wechat::setInstalled(false);
    core->weixinPay(outcomes.success(), outcomes.failure());
    // Index 1 is the download button, as the create-order model's alert showed.
    EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts().back()->buttonTitleAtIndex(1)));
    EXPECT_TRUE(outcomes.seen.empty());
    EXPECT_TRUE(ui::Application::shared().openedExternal().empty());
}

} // namespace
