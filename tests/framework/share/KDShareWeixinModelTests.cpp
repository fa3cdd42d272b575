/*
 * Tests how the WeChat share model turns a share record into a WeChat message, reports through its
 * success and failure callbacks, and finishes the share when WeChat answers. Each test sends a
 * record through `send`, lets `answer` serve the thumbnail download on the fake transport, and
 * reads the messages captured by the WeChat fake. Each callback call is logged in `results` as a
 * short string, so a test compares one ordered list such as "hide" then "ok:…". WeChat's answers
 * come back as notifications posted by `respondWeChat`, the same route the model listens on.
 */
#include "framework/share/KDShareVo.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCodecs.h"
#include "tests/framework/share/ShareTest.h"

#include <vector>

namespace {

using kd::KDShareWeixinModel;

// Builds a 4×4 PNG with every RGBA byte set to 200 and returns its bytes as a string, so it can
// serve as a response body and as the expected thumbnail size.
std::string png()
{
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    auto bytes = ui::codecs::encodePng(4, 4, rgba, false);
    return std::string(bytes.begin(), bytes.end());
}

class KDShareWeixinModelTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        model = kd::KDShareBaseModel::create<KDShareWeixinModel>();
    }

    // Every field is optional, so a case can pass std::nullopt to drop one. The default image URL
    // ends in ".webp", and the model is expected to request it without that suffix.
    std::shared_ptr<kd::KDShareVo> record(std::optional<std::string> title = "限时抢购", std::optional<std::string> message = "百元红包等你拿",
        std::optional<std::string> url = "http://m.test/deal?id=7&", std::optional<std::string> image = "http://img.test/p/1.png.webp")
    {
        auto vo = std::make_shared<kd::KDShareVo>();
        vo->title = std::move(title);
        vo->message = std::move(message);
        vo->shareUrl = std::move(url);
        vo->imageNormal = std::move(image);
        return vo;
    }

    void send(std::shared_ptr<kd::KDShareVo> const& vo, int scene, base::Value dealId = {})
    {
        // The scene number goes in under "WXScene". "dealId" is added only when one is given,
        // because its presence changes the link that is shared.
        base::Dictionary params { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(vo)) }, { "WXScene", scene } };
        if (!dealId.isNil())
            params.set("dealId", dealId);
        // The failure callback logs "fail:nil" for a nil result and "hide" when the result carries
        // "hideLoading". So "hide" marks a failure-callback call that only ends the loading state,
        // and it appears even for shares that go on to succeed.
        model->sendContent(
            base::Value(params),
            [this](base::Value const& result) { results.push_back("ok:" + result["message"].toText()); },
            [this](base::Value const& result) { results.push_back(result.isNil() ? "fail:nil" : result["hideLoading"].isNil() ? "fail:" + result["message"].toText()
                                                                                                                              : "hide"); });
    }

    void respondWeChat(std::shared_ptr<sdk::WechatResponse> response)
    {
        // The response travels inside the notification's dictionary under "resp", wrapped as a
        // base::Object value.
        base::NotificationCenter::defaultCenter().post(kd::KDBAppWeixinDidResponseNotification, nullptr,
            base::Dictionary { { "resp", base::Value(std::static_pointer_cast<base::Object>(response)) } });
    }

    std::shared_ptr<KDShareWeixinModel> model;
    // Calls pile up across sends until a test clears the list.
    std::vector<std::string> results;
};

TEST_F(KDShareWeixinModelTest, MessagePerSceneFromTheShareRecord)
{
    struct Case {
        char const* name;
        std::optional<std::string> title;
        int scene;
        base::Value dealId;
        std::string expectedTitle;
        std::string expectedLink;
    };
    // With a deal id, the link becomes the companyMobileWeb host plus "/hz/weixin?id=" and the
    // percent-encoded id, so "88&x=1" turns into "88%26x%3D1". Without a title, the message text
    // is used as the title.
    Case const cases[] {
        { "chat", "限时抢购", 0, {}, "限时抢购", "http://m.test/deal?id=7&" },
        { "moments", "限时抢购", 1, {}, "限时抢购", "http://m.test/deal?id=7&" },
        { "no title", std::nullopt, 0, {}, "百元红包等你拿", "http://m.test/deal?id=7&" },
        { "deal", "限时抢购", 1, "88&x=1", "限时抢购", "http://m.company.test/hz/weixin?id=88%26x%3D1" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the WeChat fake empties its list of sent messages, so index 0 below is always
        // this case's message.
        sdk::Wechat::resetForTesting();
        sdk::Wechat::registerApp("wxtest");
        sdk::Wechat::setInstalled(true);
        results.clear();
        send(record(c.title), c.scene, c.dealId);
        EXPECT_TRUE(sdk::Wechat::sentMessages().empty()) << "the thumbnail comes first";
        EXPECT_EQ(transport().last().urlText(), "http://img.test/p/1.png");
        // Serving the thumbnail is what triggers the send, which is why nothing was sent before
        // this line.
        answer(200, png());

        ASSERT_EQ(sdk::Wechat::sentMessages().size(), 1u);
        auto const& sent = sdk::Wechat::sentMessages()[0];
        EXPECT_FALSE(sent.textOnly);
        EXPECT_EQ(sent.scene, c.scene);
        EXPECT_EQ(sent.message.title, c.expectedTitle);
        EXPECT_EQ(sent.message.description, "百元红包等你拿");
        EXPECT_EQ(sent.message.webpageUrl, c.expectedLink);
        EXPECT_EQ(sent.message.thumbData.size(), png().size());
        // Only "hide" appears because WeChat has not answered yet. Success is reported only
        // through `respondWeChat`.
        EXPECT_EQ(results, std::vector<std::string> { "hide" });
    }
}

TEST_F(KDShareWeixinModelTest, ThumbnailLimitAndFailedDownloads)
{
    struct Case {
        char const* name;
        int status;
        std::size_t size;
        std::vector<std::string> expected;
        bool sent;
        bool withThumb;
    };
    // The limit is 32768 bytes inclusive, and a 32769-byte body fails before anything is sent. The
    // size check comes before any decoding: a non-image body of 'x' bytes and a 404 are both still
    // sent, just with an empty thumbnail.
    Case const cases[] {
        { "exactly 32K", 200, 32768, { "hide" }, true, false },
        { "one byte over", 200, 32769, { "fail:图片太大，分享图片不能超过32K" }, false, false },
        { "not a picture", 200, 100, { "hide" }, true, false },
        { "not found", 404, 40000, { "hide" }, true, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::Wechat::resetForTesting();
        sdk::Wechat::registerApp("wxtest");
        sdk::Wechat::setInstalled(true);
        results.clear();
        send(record(), 0);
        answer(c.status, std::string(c.size, 'x'));
        EXPECT_EQ(results, c.expected);
        EXPECT_EQ(sdk::Wechat::sentMessages().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_TRUE(sdk::Wechat::sentMessages()[0].message.thumbData.empty());
        }
    }

    // No connection: sent without a thumbnail as well.
    results.clear();
    // WeChat is not reset after the loop, so the last case's message stays at index 0 and this
    // send lands at index 1.
    send(record(), 0);
    // The transport failure is delivered on the main run loop, which has to be drained before the
    // results are checked.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, std::vector<std::string> { "hide" });
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 2u);
    EXPECT_TRUE(sdk::Wechat::sentMessages()[1].message.thumbData.empty());
}

TEST_F(KDShareWeixinModelTest, RecordsThatCannotBeSentAndRefusals)
{
    // A missing message fails, and so does a missing URL even when a deal id is given. No request
    // is made, so both checks run before the thumbnail download.
    send(record("t", std::nullopt), 0);
    send(record("t", "文字", std::nullopt), 0, "88");
    EXPECT_EQ(results, (std::vector<std::string> { "fail:分享内容不能为空", "fail:分享url不能为空" }));
    EXPECT_TRUE(transport().requests().empty());

    results.clear();
    // When WeChat refuses the request, the loading state ends first and a failure with a message
    // follows.
    sdk::Wechat::setRefusesRequests(true);
    send(record(), 0);
    answer(200, png());
    EXPECT_EQ(results, (std::vector<std::string> { "hide", "fail:微信调用失败" }));

    results.clear();
    // When WeChat is not installed, the failure callback gets nil and an alert asks whether to
    // download it.
    sdk::Wechat::setInstalled(false);
    sdk::Wechat::setInstallUrl("https://weixin.test/install");
    send(record(), 0);
    EXPECT_EQ(results, std::vector<std::string> { "fail:nil" });
    auto const& alerts = ui::AlertView::shownAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "您还没有安装微信，是否立即下载？");
    // Button 0 does nothing and button 1 opens the install URL, so exactly one external open is
    // expected.
    model->alertViewClickedButtonAtIndex(*alerts.back(), 0);
    model->alertViewClickedButtonAtIndex(*alerts.back(), 1);
    EXPECT_EQ(ui::Application::shared().openedExternal(), std::vector<std::string> { "https://weixin.test/install" });
}

TEST_F(KDShareWeixinModelTest, WeChatAnswersEndTheShare)
{
    auto sendResponse = [](int code) {
        auto response = std::make_shared<sdk::WechatSendMessageResponse>();
        response->errCode = code;
        return response;
    };
    struct Case {
        char const* name;
        std::shared_ptr<sdk::WechatResponse> response;
        std::vector<std::string> expected;
    };
    // errCode 0 succeeds, -2 gives a nil failure, and -3 fails with a message. A sign-in response
    // counts as a failure, while a payment response is ignored, so the follow-up response
    // completes that share with success.
    Case const cases[] {
        { "sent", sendResponse(0), { "hide", "ok:发送成功" } },
        { "cancelled", sendResponse(-2), { "hide", "fail:nil" } },
        { "failed", sendResponse(-3), { "hide", "fail:发送失败" } },
        { "sign-in answer", std::make_shared<sdk::WechatAuthResponse>(), { "hide", "fail:发送失败" } },
        // Ignored: the next answer is the share's.
        { "payment answer", std::make_shared<sdk::WechatPayResponse>(), { "hide", "ok:发送成功" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        send(record(), 1);
        answer(200, png());
        respondWeChat(c.response);
        // A second answer finds no callbacks once the first was final.
        respondWeChat(sendResponse(0));
        EXPECT_EQ(results, c.expected);
    }
}

} // namespace
