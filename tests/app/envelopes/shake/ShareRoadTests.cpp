/*
 * Drives the shake screen's share flow end to end against the fake transport and the faked WeChat
 * and QQ SDKs. SetUp builds the home tab inside a navigation controller on a key window, answers
 * the screen's prize queries and clears the model's share flag. Each test opens the share popup
 * from a win, picks a channel and feeds the channel's reply URL back through the app's URL
 * handler. It then counts requests to the share-reward path. answerAll and rewardRequests both
 * match a request by its URL up to any '?' against the host plus a path, so query strings never
 * affect the match.
 */
#include "app/core/AppSecrets.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/share/edit/VelmoShareVCL.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/share/picker/VelmoHomeShareSelectVCL.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/KDUIPlaceHolderTextView.h"
#include "framework/Network/HostTable.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/envelopes/shake/ShakeScreenTest.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>

using namespace app;

namespace {

// The shake screen's share road: its popup, the channel's own answer, and the day's extra chance
// ("/api/v2/shareprize"), asked for only when the channel says the share was done.
class ShareRoadTest : public envelope_testing::ShakeScreenTest {
protected:
    // The order of steps matters: the QQ app id is placed in the environment before the secrets
    // reset, and the SDKs are registered and marked installed before sign-in and before the screen
    // is loaded.
    void SetUp() override
    {
        ShakeScreenTest::SetUp();
        ::setenv("MIRELLE_SECRET_QQ_APP_ID", "100000001", 1);
        AppSecrets::resetForTesting();
        sdk::Wechat::registerApp("WXTEST0001");
        sdk::Wechat::setInstalled(true);
        sdk::QqApi::setQqInstalled(true);
        signIn();
        // The tab controller comes from the "Main" storyboard; if the cast fails, the ASSERT ends
        // SetUp with a fatal failure and gtest skips the test body.
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL"));
        ASSERT_TRUE(tabs);
        navigation = kd::KDUINavigationController::create(tabs);
        window->setRootViewController(navigation);
        // Advancing the fake clock lets work the load scheduled run before the home screen is read
        // from the tabs.
        clock().advance(1);
        screen = tabs->homeVCL();
        // answerAll only answers requests pending at this moment, so both queries must already
        // have been sent by the load above.
        answerAll("/api/v2/prizeconfig", R"({"remaincount":2})");
        answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":2,"share":0})");
        model()->setHasShare(false);
    }
    // The controllers are released before the base TearDown, and the environment variable and the
    // secrets are restored so later tests never see the QQ id.
    void TearDown() override
    {
        tabs.reset();
        navigation.reset();
        ::unsetenv("MIRELLE_SECRET_QQ_APP_ID");
        AppSecrets::resetForTesting();
        ShakeScreenTest::TearDown();
    }
    // For each pending request id, the method scans every recorded request for that id whose bare
    // URL equals host + path and answers it with 200 and the body; pending requests for other
    // paths stay open. When the URL has no '?', find returns npos and substr keeps the whole URL.
    // Running the loop until idle delivers the responses.
    void answerAll(std::string const& path, std::string const& body)
    {
        for (auto id : transport().pending()) {
            for (auto const& recorded : transport().requests()) {
                auto url = recorded.urlText();
                if (recorded.id == id && url.substr(0, url.find('?')) == std::string(host) + path)
                    transport().respondTo(id, 200, body);
            }
        }
        base::RunLoop::main().runUntilIdle();
    }
    // Counts every shareprize request ever recorded, answered or not, so callers compare against a
    // count taken earlier rather than expecting an absolute value.
    int rewardRequests()
    {
        int count = 0;
        for (auto const& recorded : transport().requests()) {
            auto url = recorded.urlText();
            count += url.substr(0, url.find('?')) == std::string(host) + "/api/v2/shareprize";
        }
        return count;
    }
    // The popup opened from a win, settled.
    std::shared_ptr<VelmoHomeShareSelectVCL> openPopup()
    {
        // Opens the picker as the win path does and gives it a second to be hosted; the last child
        // of the tabs is taken as the popup, and the cast yields null if it is anything else,
        // which callers ASSERT.
        screen->shareFlow()->handleShareFriend(true);
        clock().advance(1);
        return std::dynamic_pointer_cast<VelmoHomeShareSelectVCL>(tabs->childViewControllers().back());
    }
    static void reply(std::string const& url, char const* source)
    {
        // A fresh handler is made for each reply, and the source string tells it which app the URL
        // came from.
        std::make_shared<VelmoAppHandler>()->handleOpenURL(net::Url::parse(url), source);
        base::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<QNHomeTabVCL> tabs;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(ShareRoadTest, OnlyAWeChatShareThatWasSentEarnsTheExtraChance)
{
    // errCode is the code in WeChat's reply, rewards the number of new shareprize requests
    // expected, and popupStays whether the picker is still hosted about 3 s after the reply.
    struct Case {
        char const* name;
        int errCode;
        int rewards;
        bool popupStays;
    } const cases[] = {
        { "failed", sdk::WechatErrorCode::common, 0, false },
        { "cancelled", sdk::WechatErrorCode::userCancel, 0, true },
        { "sent", sdk::WechatErrorCode::success, 1, false },
    };
    // All cases share one fixture, so reward counts are taken as differences from rewardsBefore.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const rewardsBefore = rewardRequests();
        auto popup = openPopup();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(testing_support::tap(popup->shareWithPYQ()));
        base::RunLoop::main().runUntilIdle();
        reply(sdk::Wechat::sendMessageReplyUrl(c.errCode), "com.tencent.xin");
        // The reward request is checked 2.1 s after the reply; the picker check follows one second
        // later.
        clock().advance(2.1);
        EXPECT_EQ(rewardRequests() - rewardsBefore, c.rewards);
        clock().advance(1);
        EXPECT_EQ(static_cast<bool>(hosted(QNHomeCenterVCL::sharePickerTag)), c.popupStays);
        // Only the cancelled case leaves the picker up, so it is closed by hand and every case
        // starts the next one with no picker hosted.
        if (c.popupStays)
            popup->closePopup();
        clock().advance(1);
        EXPECT_FALSE(hosted(QNHomeCenterVCL::sharePickerTag));
        EXPECT_TRUE(screen->resultMaskView()->isHidden());
    }
}

// QZone: the popup makes sure QQ is signed in and gives way to the edit page, whose share ends
// when QQ comes back (QQ's return itself shows no tip); a cancelled share earns nothing, a done
// one the extra chance and its tip. The closed popup, still held here, hears QQ's reply too but
// reports nothing more.
TEST_F(ShareRoadTest, QZoneGoesThroughTheEditPageAndQQsReply)
{
    // Saved tencent authorization data lets the popup find QQ already signed in.
    kd::KDOAuth2Engine::saveAuthorizeData(kd::KDOAuth2Engine::tencent,
        base::Dictionary { { "access_token", "qq-token" }, { "openId", "qq-open" }, { "expirationDate", 2000000000.0 } });
    struct Case {
        char const* error;
        int rewards;
    } const cases[] = { { "-4", 0 }, { "0", 1 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.error);

        auto const rewardsBefore = rewardRequests();
        auto popup = openPopup();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(testing_support::tap(popup->shareWithQQKJ()));
        clock().advance(1);
        // One second after the tap the picker is gone and the edit page sits on top, carrying the
        // QZone channel.
        EXPECT_FALSE(hosted(QNHomeCenterVCL::sharePickerTag));
        auto edit = std::dynamic_pointer_cast<VelmoShareVCL>(navigation->topViewController());
        ASSERT_TRUE(edit);
        ASSERT_TRUE(edit->shareVo());
        EXPECT_EQ(edit->shareVo()->shareToTag, VelmoShareChannel::qZone);

        edit->textView()->type("快来摇红包");
        edit->handleSend();
        base::RunLoop::main().runUntilIdle();
        ASSERT_FALSE(sdk::QqApi::sent().empty());
        EXPECT_TRUE(sdk::QqApi::sent().back().toQZone);
        // Sending reaches QQ as a QZone share but asks for no reward yet; the reward waits for
        // QQ's reply.
        EXPECT_EQ(rewardRequests(), rewardsBefore);

        reply(sdk::QqApi::shareReplyUrl(c.error), "com.tencent.mqq");
        // Right after QQ's reply no tip is on the window, whatever the error.
        EXPECT_EQ(testing_support::shownTip(*window), "");
        clock().advance(1);
        EXPECT_EQ(rewardRequests() - rewardsBefore, c.rewards);
        // After the reply the edit page has been popped back to the tabs in both cases.
        EXPECT_EQ(navigation->topViewController(), tabs);
        if (c.rewards) {
            // The tip appears only once the shareprize request is answered.
            answerAll("/api/v2/shareprize", R"({"status":1,"firstshare":1,"remaincount":3})");
            EXPECT_EQ(testing_support::shownTip(*window), "已分享成功，次数+1");
        }
    }
}

// The edit page's record is the app's own share: its title, slogan and logo, and the download
// page tagged with the channel, on the static-file host.
TEST_F(ShareRoadTest, TheEditPageGetsTheAppsOwnShare)
{
    // Expected links and images are built from the static-file host's base URL, so the test holds
    // for any configured host.
    auto const files = kd::HostTable::shared().baseUrl("static");
    std::string const slogan = "你还在等什么？我在Mirelle领奖领到手软，据说好友一起来摇中奖率更高！";
    struct Case {
        int tag;
        char const* shareType;
    } const cases[] = { { VelmoShareChannel::qZone, "8" }, { VelmoShareChannel::sinaWeibo, "1" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tag);
        // The content is a route dictionary whose route key names the edit page and whose
        // "shareVo" entry holds the record.
        auto content = screen->shareFlow()->getShareContent(c.tag);
        EXPECT_EQ(content.get(VelmoForwardSegue::routeKey).toText(), "VelmoShare@VelmoShareVCL");
        auto share = content.get("shareVo").objectAs<VelmoShareVo>();
        ASSERT_TRUE(share);
        auto const link = share->shareUrl.value_or("");
        // rfind with position 0 is a prefix test, so the link may carry more after share_Type; for
        // example, the qZone case needs the prefix to end in "share_Type=8".
        EXPECT_EQ(link.rfind(files + "/ms/karvohd/app/mirelle/download.html?source=fendra_app&share_Type=" + c.shareType, 0), 0u) << link;
        EXPECT_EQ(share->title, "Mirelle");
        EXPECT_EQ(share->appTitle, "Mirelle");
        EXPECT_EQ(share->imageNormal, files + "/ms/karvohd/static/img/m/logo_fendra.png");
        // The message is the slogan, one space and the link; the preview wraps the link in the
        // download text, and the suffix has "....." where the link would go.
        EXPECT_EQ(share->message, slogan + " " + link);
        EXPECT_EQ(share->previewText, slogan + " 点击" + link + "下载手机Mirelle。@Mirelle");
        EXPECT_EQ(share->messageSuffix, slogan + " 点击.....下载手机Mirelle。@Mirelle");
        EXPECT_EQ(share->shareToTag, c.tag);
    }
}

} // namespace
