/*
 * Tests the WeChat wrapper. Reply URLs are parsed into typed responses, requests are handed over
 * only when the app is registered, WeChat is installed and it is not refusing, and scripted
 * replies come back as incoming URLs through the main run loop. Before each test the fixture
 * registers an app id and marks WeChat as installed.
 */
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Application.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

class WechatRecorder : public WechatDelegate {
public:
    void onResp(std::shared_ptr<WechatResponse> const& response) override { responses.push_back(response); }
    std::vector<std::shared_ptr<WechatResponse>> responses;
};

class WechatTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        Wechat::registerApp("wxd930ea5d5a258f4f");
        Wechat::setInstalled(true);
    }

    // What the library made of the URL: its kind, code and text, or "not handled".
    std::string handled(std::string const& text)
    {
        // A fresh recorder for each URL keeps the response count for that URL alone.
        auto recorder = std::make_shared<WechatRecorder>();
        if (!Wechat::handleOpenUrl(net::Url::parse(text), recorder))
            return "not handled";
        // A handled URL that yields no response, or more than one, shows up as a count instead of
        // a description.
        if (recorder->responses.size() != 1)
            return "answers: " + std::to_string(recorder->responses.size());
        auto const& response = *recorder->responses.front();
        std::string detail;
        // The casts add the pay return key, or the auth code and state, after the kind, error code
        // and error text.
        if (auto const* pay = dynamic_cast<WechatPayResponse const*>(&response))
            detail = " key=" + pay->returnKey;
        if (auto const* auth = dynamic_cast<WechatAuthResponse const*>(&response))
            detail = " code=" + auth->code + " state=" + auth->state;
        return response.className() + " " + std::to_string(response.errCode) + " '" + response.errStr + "'" + detail;
    }
};

TEST_F(WechatTest, ReturnUrlsBecomeTheirAnswers)
{
    struct Case {
        std::string url;
        std::string expected;
    };
    // A pay reply with an empty key and no ret gives -1, an auth reply with an empty code gives
    // -4, and reserved characters in the error text survive; an uppercase scheme is accepted,
    // while another app id, an unknown host or another service's scheme is not handled.
    std::vector<Case> const cases {
        { Wechat::sendMessageReplyUrl(0), "WechatSendMessageResponse 0 ''" },
        { Wechat::sendMessageReplyUrl(-2), "WechatSendMessageResponse -2 ''" },
        { Wechat::sendMessageReplyUrl(-3, "发送失败 & 重试"), "WechatSendMessageResponse -3 '发送失败 & 重试'" },
        { Wechat::payReplyUrl(0, {}, "k1"), "WechatPayResponse 0 '' key=k1" },
        { Wechat::payReplyUrl(-1, "余额不足"), "WechatPayResponse -1 '余额不足' key=" },
        { "wxd930ea5d5a258f4f://pay/?returnKey=&ret=-2", "WechatPayResponse -2 '' key=" },
        { "wxd930ea5d5a258f4f://pay/?returnKey=", "WechatPayResponse -1 '' key=" },
        { Wechat::authReplyUrl("0a1b", "login"), "WechatAuthResponse 0 '' code=0a1b state=login" },
        { Wechat::authReplyUrl("", "login"), "WechatAuthResponse -4 '' code= state=login" },
        { "WXD930EA5D5A258F4F://platformId=wechat?ret=0", "WechatSendMessageResponse 0 ''" },
        { "wx0000000000000000://platformId=wechat?ret=0", "not handled" },
        { "wxd930ea5d5a258f4f://somewhere?ret=0", "not handled" },
        { "tencent100424468://response_from_qq?error=0", "not handled" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(handled(c.url), c.expected) << c.url;
    // A null URL is not handled.
    EXPECT_FALSE(Wechat::handleOpenUrl(nullptr, std::make_shared<WechatRecorder>()));
}

TEST_F(WechatTest, RequestsAreHandedOverOnlyToAnInstalledWillingWechat)
{
    // The timeline scene is recorded as scene 1, as checked below.
    WechatSendMessageRequest message;
    message.message = { "标题", "描述", { 0xFF, 0xD8 }, "http://m.example.com/deal/1" };
    message.scene = WechatScene::timeline;
    WechatPayRequest payment { "1900000109", "wx201410272009395522657a690389285100", "5K8264ILTKCH16CQ", 1414411784,
        "Sign=WXPay", "C380BEC2BFD727A4B6845133519F3AD6" };

    // A send succeeds while WeChat is installed and willing; refusing or not installed each make
    // it fail, and a failed send is not kept, so one message and one payment remain.
    EXPECT_TRUE(Wechat::sendRequest(message));
    EXPECT_TRUE(Wechat::sendRequest(payment));
    Wechat::setRefusesRequests(true);
    EXPECT_FALSE(Wechat::sendRequest(message));
    Wechat::setRefusesRequests(false);
    Wechat::setInstalled(false);
    EXPECT_FALSE(Wechat::sendRequest(payment));
    EXPECT_FALSE(Wechat::openApp());

    ASSERT_EQ(Wechat::sentMessages().size(), 1u);
    EXPECT_EQ(Wechat::sentMessages()[0].scene, 1);
    EXPECT_EQ(Wechat::sentMessages()[0].message.webpageUrl, "http://m.example.com/deal/1");
    ASSERT_EQ(Wechat::sentPayments().size(), 1u);
    EXPECT_EQ(Wechat::sentPayments()[0].timeStamp, 1414411784u);

    // After the reset the app id is no longer registered, so a send fails even with WeChat
    // installed.
    Wechat::resetForTesting();
    Wechat::setInstalled(true);
    EXPECT_FALSE(Wechat::sendRequest(message)) << "an app that never registered";
}

TEST_F(WechatTest, ScriptedReturnReachesTheApplicationThroughTheMainLoop)
{
    auto& app = ui::Application::shared();
    // The scripted reply is not delivered when sending but on the main run loop.
    Wechat::scriptReply(Wechat::payReplyUrl(0));
    ASSERT_TRUE(Wechat::sendRequest(WechatPayRequest {}));
    EXPECT_TRUE(app.incomingUrls().empty());

    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(app.incomingUrls().size(), 1u);
    EXPECT_EQ(app.incomingUrls()[0].url, Wechat::payReplyUrl(0));
    EXPECT_TRUE(Wechat::isExpectedSender(app.incomingUrls()[0].sourceApplication));

    // A request handed over before its answer is scripted gets it once it is.
    ASSERT_TRUE(Wechat::sendRequest(WechatSendMessageRequest {}));
    base::RunLoop::main().runUntilIdle();
    // With no reply scripted, the loop delivers nothing and the count stays at the earlier pay
    // reply.
    EXPECT_EQ(app.incomingUrls().size(), 1u);
    Wechat::scriptReply(Wechat::sendMessageReplyUrl(-2));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(app.incomingUrls().size(), 2u);
    EXPECT_EQ(app.incomingUrls()[1].url, Wechat::sendMessageReplyUrl(-2));
}

} // namespace
