/*
 * Tests for the share flow of QNOperationalWebViewCTL and the feedback handling of
 * QNTaoBaoAccountMergeWebViewCTL. The fixture serves a page with no bridge-ready hook. Its ask()
 * function makes a bridge call and appends "name:reply" to window.replies, and the C++ ask helper
 * runs that call, drains the main loop and returns every reply so far. The tests check the tracked
 * links each share channel gets, the SMS composer and the usage log, the share sheet's show and
 * hide rules, the client-missing alerts, and which feedback status closes the merge page or posts
 * the logout notification.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/KDLogVo.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/web/pages/QNOperationalWebViewCTL.h"
#include "app/web/pages/QNTaoBaoAccountMergeWebViewCTL.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/UrlRequest.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/SmsComposer.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/WechatMessages.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenText.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <fstream>

namespace {

using app::QNOperationalWebViewCTL;
using app::QNTaoBaoAccountMergeWebViewCTL;

class OperationalWebViewTest : public web_testing::WebPageTest {
protected:
    // A page of the app's site that files each reply in window.replies.
    void serveSitePage()
    {
        serve();
        // With no bridge-ready hook, calls are made only later, when the test uses ask.
        servePage("/m/h5/share.html", "<html><body><script>window.replies = [];"
                                      "function ask(name, data) { MirelleBridge.callHandler(name, data, function (r) { window.replies.push(name + ':' + r); }); }"
                                      "</script></body></html>");
    }
    template<class T>
    std::shared_ptr<T> openPage(bool load = true)
    {
        // If the pushed page has not started a request by itself, it is loaded explicitly. Passing
        // load = false skips that.
        auto page = push<T>(urlParams(server->url("/m/h5/share.html")));
        if (load && !page->webView()->request())
            page->webView()->loadRequest(net::UrlRequest(net::Url::parse(server->url("/m/h5/share.html"))));
        // Waits until both the page's ask function and the bridge object exist, since ask needs
        // both before a call can reach a handler.
        EXPECT_TRUE(waitFor([&] { return page->webView()->evaluateScript("typeof ask") == "function" && page->webView()->evaluateScript("typeof MirelleBridge") == "object"; }));
        return page;
    }
    static std::string ask(ui::WebView& view, std::string const& name, std::string const& data)
    {
        // name and data are pasted into single-quoted literals, so the JSON in the tests uses
        // double quotes only.
        view.evaluateScript("ask('" + name + "', '" + data + "')");
        base::RunLoop::main().runUntilIdle();
        // Returns every reply so far, joined with '|'. A call that gets no reply leaves the string
        // as it was, which is "" on a fresh page.
        return view.evaluateScript("window.replies.join('|')");
    }
    static std::shared_ptr<ui::Button> buttonAt(ui::View& panel, double x, double y)
    {
        for (auto const& view : panel.subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            // Frame origins are compared exactly, so only a button laid out at exactly that point
            // matches.
            if (button && button->frame().origin.x == x && button->frame().origin.y == y)
                return button;
        }
        return nullptr;
    }
};

TEST_F(OperationalWebViewTest, APageHandsOverADealWhoseSmsShareIsTrackedAndLogged)
{
    // Creates an empty database file at the base directory, so the share log written during the
    // test can be read back through KDLogDao.
    std::ofstream(kd::KDFileUtil::getBaseDir() + "/kd.sqlite");
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "1001";
    // The invite code "m88" is what shows up as mId=m88 in the SMS link below.
    user->inviteCode = "m88";
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    sdk::SmsComposer::setCanSendText(true);
    serveSitePage();
    auto page = openPage<QNOperationalWebViewCTL>();

    // deal_id is sent as the string "123", yet the stored deal has the integer id 123.
    auto reply = ask(*page->webView(), "openShareDialog", "{\"deal_id\":\"123\",\"out_url\":\"https://m.example/d\",\"content\":\"羊毛围巾\",\"pic_url\":\"p\"}");
    EXPECT_EQ(reply, "openShareDialog:{'code':1, 'message':'message'}");
    ASSERT_TRUE(page->deal());
    EXPECT_EQ(page->deal()->dealId, 123);
    ASSERT_TRUE(page->shareWindow());
    EXPECT_TRUE(page->isShareButtonClicked());
    clock().advance(1);

    // The SMS button is the one at origin (135, 110) in the share panel.
    auto sms = buttonAt(*page->shareBottomView(), 135, 110);
    ASSERT_TRUE(sms);
    EXPECT_TRUE(testing_support::tap(sms));
    auto composer = std::dynamic_pointer_cast<sdk::SmsComposer>(page->presentedViewController());
    ASSERT_TRUE(composer);
    // The body is the content, a space, and out_url with source, share_Type=5 and mId=m88
    // appended.
    EXPECT_EQ(composer->body(), "羊毛围巾 https://m.example/d?source=velmo_app&share_Type=5&mId=m88");
    EXPECT_EQ(composer->recipients(), std::vector<std::string> { " " });
    auto logs = app::KDLogDao(kd::KDFileUtil::getBaseDir() + "/kd.sqlite").getUlogs(10);
    ASSERT_EQ(logs.size(), 1u);
    // A single log entry is written when the SMS button is tapped. It starts with "s|" and ends
    // with the share type 5 and the deal id 123.
    EXPECT_TRUE(logs[0]->content.starts_with("s|"));
    EXPECT_TRUE(logs[0]->content.ends_with("|t:5,d:123"));

    // A sent result shows the success text, and two seconds later the share sheet is gone.
    composer->finish(sdk::SmsComposeResult::Sent);
    EXPECT_TRUE(ui::findShownViewWithText("短信发送成功"));
    clock().advance(2);
    EXPECT_FALSE(page->shareWindow());
}

TEST_F(OperationalWebViewTest, OutUrlsCarryTheSourceTheShareTypeAndTheInviteCode)
{
    struct Case {
        char const* url;
        char const* type;
        char const* invite;
        char const* expected;
    } const cases[] = {
        { "https://m.example/d", "短信", "m88", "https://m.example/d?source=velmo_app&share_Type=5&mId=m88" },
        { "https://m.example/d", "微信朋友圈", nullptr, "https://m.example/d?source=velmo_app&share_Type=10" },
        { "https://m.example/d", "微博", nullptr, "https://m.example/d?source=velmo_app" },
        // A link with a query of its own gets "&", not a second "?".
        { "https://m.example/d?id=7", "电子邮件", nullptr, "https://m.example/d?id=7&source=velmo_app&share_Type=6" },
    };
    for (auto const& c : cases) {
        auto user = std::make_shared<app::KDUserVo>();
        if (c.invite)
            user->inviteCode = c.invite;
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
        EXPECT_EQ(QNOperationalWebViewCTL::outUrlString(c.url, "1", c.type), c.expected) << c.type;
    }
}

TEST_F(OperationalWebViewTest, TheActionButtonOpensOneSheetAtATimeAndNoneWithoutADeal)
{
    auto page = push<QNOperationalWebViewCTL>(base::Value::emptyDictionary());
    // With no deal set, shareAction shows nothing.
    page->shareAction();
    EXPECT_FALSE(page->shareWindow());

    page->setDeal(std::make_shared<app::VelmoDealVo>());
    page->shareAction();
    auto sheet = page->shareWindow();
    ASSERT_TRUE(sheet);
    // The sheet is one screen height plus sheetHeight tall.
    EXPECT_EQ(sheet->frame().height(), ui::Screen::main().bounds().height() + QNOperationalWebViewCTL::sheetHeight);
    // A quick second tap takes the sheet down; a third one while it goes does nothing.
    page->shareAction();
    // The second call starts the removal. The third call, made while removingAnimate is true,
    // keeps the same sheet instead of opening a new one.
    EXPECT_TRUE(page->removingAnimate());
    page->shareAction();
    EXPECT_EQ(page->shareWindow(), sheet);
    // After one clock step the removal is done, the sheet is gone and the flag is cleared.
    clock().advance(1);
    EXPECT_FALSE(page->shareWindow());
    EXPECT_FALSE(page->removingAnimate());
}

TEST_F(OperationalWebViewTest, WechatSharesGoToTheirSceneWithTheTrackedLinkAndMissingClientsAreOffered)
{
    auto page = push<QNOperationalWebViewCTL>(base::Value::emptyDictionary());
    auto deal = std::make_shared<app::VelmoDealVo>();
    deal->dealId = 9;
    deal->title = "保温杯";
    deal->dealUrl = "https://m.example/d/9";
    page->setDeal(deal);

    // The app is registered and the client is marked installed, so the share is sent rather than
    // turned into an alert.
    sdk::Wechat::registerApp("wx5d1c3f0a");
    sdk::Wechat::setInstalled(true);
    page->shareAction();
    // shareByWeixinFriend sends to the timeline scene with share_Type=10. The message is a web
    // page, not text only.
    page->shareByWeixinFriend();
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 1u);
    auto const& sent = sdk::Wechat::sentMessages()[0];
    EXPECT_EQ(sent.scene, sdk::WechatScene::timeline);
    EXPECT_FALSE(sent.textOnly);
    EXPECT_EQ(sent.message.title, "保温杯");
    EXPECT_EQ(sent.message.webpageUrl, "https://m.example/d/9?source=velmo_app&share_Type=10");
    // The description is the deal title, a space, and the tracked link.
    EXPECT_EQ(sent.message.description, "保温杯 https://m.example/d/9?source=velmo_app&share_Type=10");
    clock().advance(2);
    EXPECT_FALSE(page->shareWindow());

    // With neither client able to send, each share shows its own alert. The Wechat alert comes
    // first, then the mail alert.
    sdk::Wechat::setInstalled(false);
    sdk::MailComposer::setCanSendMail(false);
    page->shareByWeixin();
    page->shareByEmail();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0]->tag(), QNOperationalWebViewCTL::weixinAlertTag);
    EXPECT_EQ(alerts[0]->message(), "您还没有安装微信，是否立即下载？");
    EXPECT_EQ(alerts[1]->title(), "无法发送邮件");
    // Button 1 of the Wechat alert opens the install URL. back() is used because earlier opens may
    // already be recorded.
    page->alertViewClickedButtonAtIndex(*alerts[0], 1);
    ASSERT_FALSE(ui::Application::shared().openedExternal().empty());
    EXPECT_EQ(ui::Application::shared().openedExternal().back(), sdk::Wechat::installUrl());
}

TEST_F(OperationalWebViewTest, AccountMergeFeedbackClosesThePageAsItsStatusSays)
{
    serveSitePage();
    int logouts = 0;
    // The observer counts logout notifications across all the cases and is removed at the end.
    auto token = base::NotificationCenter::defaultCenter().addObserver(QNTaoBaoAccountMergeWebViewCTL::willLogoutNotification, nullptr,
        [&](base::Notification const&) { ++logouts; });
    struct Case {
        char const* data;
        bool closes;
        int logouts;
    } const cases[] = {
        { "{\"status\":4}", false, 0 },
        { "{\"status\":5}", true, 0 },
        { "{\"status\":2}", true, 1 },
        { "{\"status\":1,\"phone_number\":13800138000}", true, 1 },
    };
    for (auto const& c : cases) {
        logouts = 0;
        // Each case builds a fresh page and presents it modally, with logouts reset to zero.
        auto page = QNTaoBaoAccountMergeWebViewCTL::makeWithParams<QNTaoBaoAccountMergeWebViewCTL>(urlParams(server->url("/m/h5/share.html")));
        navigation->presentViewController(page, false);
        clock().advance(1);
        ASSERT_TRUE(waitFor([&] { return page->webView()->evaluateScript("typeof MirelleBridge") == "object"; }));
        // Only "feedback" is heard on this page.
        EXPECT_EQ(ask(*page->webView(), "openShareDialog", "{\"deal_id\":\"1\"}"), "") << c.data;
        // After the feedback, one clock step lets any dismissal finish before the checks.
        ask(*page->webView(), "feedback", c.data);
        clock().advance(1);
        EXPECT_EQ(navigation->presentedViewController() == nullptr, c.closes) << c.data;
        EXPECT_EQ(logouts, c.logouts) << c.data;
        // A page still showing is dismissed, so the next case starts with nothing presented.
        if (navigation->presentedViewController())
            navigation->dismissViewController(false);
        clock().advance(2);
    }
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(OperationalWebViewTest, AccountMergeClosedBeforeAnyFeedbackAnnouncesTheLogoutAndReadsPhoneNumbersAlike)
{
    int logouts = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(QNTaoBaoAccountMergeWebViewCTL::willLogoutNotification, nullptr,
        [&](base::Notification const&) { ++logouts; });
    auto page = push<QNTaoBaoAccountMergeWebViewCTL>(base::Value::emptyDictionary());
    // Leaving before any feedback posts the logout notification once.
    page->goBackFromNavigator();
    EXPECT_EQ(logouts, 1);
    // A phone number given as a JSON number or as a string is stored as the same text.
    page->feedback(base::Value("{\"status\":4,\"phone_number\":13800138000}"));
    EXPECT_EQ(page->lastPhoneNumber(), "13800138000");
    page->feedback(base::Value("{\"status\":4,\"phone_number\":\"13800138000\"}"));
    EXPECT_EQ(page->lastPhoneNumber(), "13800138000");
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
