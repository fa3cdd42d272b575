/*
 * Tests that drive QNWebVCL pages served from a local test server through their JavaScript bridge.
 * page() builds a document whose bridge-ready callback makes the calls under test, and each reply
 * is written into a paragraph that the test reads back by script. The fixture opens a page and
 * waits for it to load, reads text out of the page, and finds dialogs and their buttons among the
 * window's views. The tests cover the toast, acknowledgement, loadingbar, dialog and openWX
 * handlers, a page on a host that gets no replies, the toolbar pictures, and the storyboard page
 * that follows sign-ins.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/views/alerts/EFAlertView.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

namespace {

using app::QNInteractionWapWebVCL;
using app::QNWebVCL;

// A page of the app's site: each reply lands in the document as "<id>:<reply>".
std::string page(std::string const& messages)
{
    // put(id) returns a callback that writes "id:reply" into the paragraph with that id. Every
    // paragraph starts as "none", so "none" means no reply ever came, while "toast:" means an
    // empty reply. messages is pasted as raw JavaScript into the body of
    // window.onMirelleBridgeReady, with the bridge as b, so it must be valid statements and runs
    // only once the bridge is ready.
    return "<html><head><title>活动</title></head><body>"
           "<p id=toast>none</p><p id=ack>none</p><p id=unknown>none</p><p id=d1>none</p><p id=d2>none</p><p id=wx>none</p>"
           "<script>function put(id) { return function (r) { document.getElementById(id).textContent = id + ':' + r; }; }"
           "window.onMirelleBridgeReady = function (b) {"
        + messages + "};</script></body></html>";
}

class OperationalPageTest : public web_testing::WebPageTest {
protected:
    // Pushes the page with the URL as its parameters and waits for pageLoaded. Because this is
    // EXPECT rather than ASSERT, a timeout is recorded but the page is still returned.
    std::shared_ptr<QNWebVCL> open(std::string const& url)
    {
        auto opened = push<QNWebVCL>(urlParams(url));
        EXPECT_TRUE(waitFor([&] { return opened->pageLoaded(); }));
        return opened;
    }
    static std::string text(QNWebVCL& page, std::string const& id)
    {
        // The id is pasted inside single quotes, so it must not contain one. The result is the
        // element's textContent as the script returns it.
        return page.webView()->evaluateScript("document.getElementById('" + id + "').textContent");
    }
    std::vector<std::shared_ptr<app::EFAlertView>> dialogs() const
    {
        std::vector<std::shared_ptr<app::EFAlertView>> found;
        for (auto const& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<app::EFAlertView>(view))
                found.push_back(alert);
        }
        return found;
    }
    static void tapButton(app::EFAlertView& alert, std::size_t index)
    {
        // Collects the buttons in the order of the bottom container's subviews. An out-of-range
        // index fails the test and returns from this helper without tapping.
        std::vector<std::shared_ptr<ui::Button>> buttons;
        for (auto const& view : alert.bottomContainer()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
                buttons.push_back(button);
        }
        ASSERT_LT(index, buttons.size());
        EXPECT_TRUE(testing_support::tap(buttons[index]));
    }
};

TEST_F(OperationalPageTest, ThePagesMessagesReachTheLocalHandlersAndTheRepliesReachThePage)
{
    serve();
    // The four calls run in order as soon as the bridge is ready. The "loadingbar" call reuses the
    // "unknown" paragraph, so one check covers both calls that must stay silent.
    servePage("/h5", page("b.callHandler('toast', JSON.stringify({ text: '领取成功' }), put('toast'));"
                          "b.send(null, put('ack'));"
                          "b.callHandler('nobody', '{}', put('unknown'));"
                          "b.callHandler('loadingbar', JSON.stringify({ cmd: 'show', text: '正在提交' }), put('unknown'));"));
    // The checks below read the replies right after open returns, so they rely on the replies
    // having arrived by the time the page reports it has loaded.
    auto shown = open(server->url("/h5"));

    // The toast handler replies with an empty string, which is why the text is "toast:" and not
    // "none".
    EXPECT_EQ(text(*shown, "toast"), "toast:");
    EXPECT_TRUE(ui::findShownViewWithText("领取成功"));
    // A message without a name gets the acknowledgement; an unknown name and "loadingbar" get nothing.
    EXPECT_EQ(text(*shown, "ack"), std::string("ack:") + QNWebVCL::acknowledgement);
    EXPECT_EQ(text(*shown, "unknown"), "none");
    // The loadingbar call with cmd "show" puts its text on screen even though it never replies.
    EXPECT_TRUE(ui::findShownViewWithText("正在提交"));
    EXPECT_EQ(shown->title(), "活动");

    // Any "cmd" but "show", or none, hides the loading view.
    shown->webView()->evaluateScript("MirelleBridge.callHandler('loadingbar', 'not json')");
    // The result of the wait is ignored. Advancing the clock lets any timed removal finish before
    // the final check.
    waitFor([] { return !ui::findShownViewWithText("正在提交"); });
    clock().advance(1);
    EXPECT_FALSE(ui::findShownViewWithText("正在提交"));
}

TEST_F(OperationalPageTest, EachDialogAnswersItsOwnMessageOnce)
{
    serve();
    servePage("/h5", page("b.callHandler('dialog', JSON.stringify({ content: '确定取消订单？', btn_txt: ['取消', '确定'] }), put('d1'));"
                          "b.callHandler('dialog', JSON.stringify({ content: '第二个', btn_txt: ['否', '是'] }), put('d2'));"));
    auto shown = open(server->url("/h5"));
    // Both dialogs are on the window at once, and index 0 is the first message's dialog, as the
    // content check confirms.
    auto alerts = dialogs();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0]->detailLabel()->text(), "确定取消订单？");

    // Answering the second dialog first shows that each reply goes to its own message's callback
    // and that the reply is the tapped button's index: button 1 gives "d2:1" and leaves d1 at
    // "none".
    tapButton(*alerts[1], 1);
    EXPECT_EQ(text(*shown, "d2"), "d2:1");
    EXPECT_EQ(text(*shown, "d1"), "none");
    tapButton(*alerts[0], 0);
    EXPECT_EQ(text(*shown, "d1"), "d1:0");
}

// A dialog whose page names no button shows the usual "确定", which closes it and answers the
// page; without it the alert would dim the window for good.
TEST_F(OperationalPageTest, ADialogWithoutButtonsGetsTheUsualOneAndClosesWithIt)
{
    serve();
    servePage("/h5", page(""));
    auto shown = open(server->url("/h5"));
    // Three ways of naming no button: the key is missing, an empty array, or an empty string.
    for (char const* data : { "{\"content\":\"已签到\"}", "{\"content\":\"已签到\",\"btn_txt\":[]}", "{\"content\":\"已签到\",\"btn_txt\":\"\"}" }) {
        SCOPED_TRACE(data);
        // d1 is reset to "none" before each round, so the previous round's "d1:0" cannot pass the
        // check. put is still defined because page("") keeps the helper script.
        shown->webView()->evaluateScript(std::string("document.getElementById('d1').textContent = 'none';"
                                                     "MirelleBridge.callHandler('dialog', '")
            + data + "', put('d1'))");
        // Draining the main loop delivers the bridge message, so the dialog exists before it is
        // counted.
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_TRUE(testing_support::tapText("确定"));
        // The clock step lets the dismissal finish before the test checks that no dialog is left.
        clock().advance(1);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(text(*shown, "d1"), "d1:0");
    }
}

// "loadingbar" shows one loading view however often a page asks, so one "hide" leaves nothing
// over the window to take the touches.
TEST_F(OperationalPageTest, ALoadingBarShownTwiceIsGoneAfterOneHide)
{
    serve();
    servePage("/h5", page(""));
    auto shown = open(server->url("/h5"));
    // Each call drains the main loop and advances the clock one step, so every show or hide has
    // finished before the next call or check.
    auto send = [&](std::string const& cmd) {
        shown->webView()->evaluateScript("MirelleBridge.callHandler('loadingbar', JSON.stringify({ cmd: '" + cmd + "', text: '正在提交' }))");
        base::RunLoop::main().runUntilIdle();
        clock().advance(1);
    };
    send("show");
    send("show");
    EXPECT_TRUE(ui::findShownViewWithText("正在提交"));
    send("hide");
    EXPECT_FALSE(ui::findShownViewWithText("正在提交"));
    // Checking the tag ensures no loading view is left on the window, not just that its text is
    // hidden.
    EXPECT_FALSE(window->viewWithTag(kd::loadingHudTag));
    // The tap reports success, so nothing is left over the window to take the touch.
    EXPECT_TRUE(testing_support::tap(shown->backButton()));
}

// The plain page's own toolbar pictures ("v6_") win over the base page's, asked for first,
// whichever set is read last off the main thread.
TEST_F(OperationalPageTest, TheToolbarShowsThePlainPagesOwnPictures)
{
    // Points the bundle at the source resources so the real picture names can be found.
    base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    auto shown = push<QNWebVCL>(urlParams("http://127.0.0.1/h5/list"));
    // Running the global queue newest first makes the base page's set, requested first, finish
    // last. Draining the main loop then delivers both sets in that order.
    base::drainGlobalNewestFirst();
    base::RunLoop::main().runUntilIdle();
    auto const buttons = { shown->backButton(), shown->forwardButton(), shown->refreshButton() };
    for (auto const& button : buttons) {
        auto image = button->imageForState(ui::ControlState::Normal);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->resourceName().starts_with("v6_")) << image->resourceName();
    }
}

TEST_F(OperationalPageTest, OpenWxWithoutWechatAnswersAtOnceAndOffersTheDownload)
{
    // Set before the page opens, so the openWX call finds no client installed.
    sdk::Wechat::setInstalled(false);
    serve();
    servePage("/h5", page("b.callHandler('openWX', '', put('wx'));"));
    auto shown = open(server->url("/h5"));
    // "wx:" shows the empty reply came at once, before any answer to the alert.
    EXPECT_EQ(text(*shown, "wx"), "wx:");
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), app::QNBaseWebVCL::weixinAlertTag);
    EXPECT_EQ(alerts[0]->message(), "您还没有安装微信，是否立即下载？");
    EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string> { "取消", "立即下载" }));
    // Calls the alert delegate directly with index 1, the "立即下载" button, instead of tapping it.
    shown->alertViewClickedButtonAtIndex(*alerts[0], 1);
    ASSERT_EQ(ui::Application::shared().openedExternal().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedExternal()[0], sdk::Wechat::installUrl());
}

TEST_F(OperationalPageTest, APageOfAForeignHostIsNotHeard)
{
    serve();
    servePage("/h5", page("b.callHandler('toast', JSON.stringify({ text: '领取成功' }), put('toast')); b.send(null, put('ack'));"));
    // The same server is reached under the name "localhost" instead of the address server->url
    // gives. Neither call gets a reply, and no toast appears.
    auto shown = open("http://localhost:" + std::to_string(server->port()) + "/h5");
    EXPECT_EQ(text(*shown, "toast"), "none");
    EXPECT_EQ(text(*shown, "ack"), "none");
    EXPECT_FALSE(ui::findShownViewWithText("领取成功"));
}

TEST_F(OperationalPageTest, AfterASignInAStoryboardPageOpensItsLoginUrlInAnInteractionPage)
{
    // The page is built from the storyboard scene "QNWebVCL" in "KDBWebViewCTL". The dynamic cast
    // checks that the scene is that page type.
    auto scene = ui::StoryboardRegistry::shared().instantiate("KDBWebViewCTL", "QNWebVCL");
    auto page = std::dynamic_pointer_cast<QNWebVCL>(scene);
    ASSERT_TRUE(page);
    page->setParameters(urlParams("http://127.0.0.1/h5/list"));
    navigation->pushViewController(page, false);
    clock().advance(1);
    auto signIn = [] { base::NotificationCenter::defaultCenter().post(app::QNPersonalLoginViewCTL::didCheckLoginNotification); };

    // With no loginToUrl set, a sign-in leaves the page on top.
    signIn();
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), page);

    // After loginToUrl is set, a sign-in pushes a QNInteractionWapWebVCL at exactly that URL and
    // clears loginToUrl, so a later sign-in opens nothing again.
    page->setLoginToUrl("http://127.0.0.1/h5/order?id=7");
    signIn();
    clock().advance(1);
    auto opened = std::dynamic_pointer_cast<QNInteractionWapWebVCL>(navigation->topViewController());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->url());
    EXPECT_EQ(opened->url()->absoluteString(), "http://127.0.0.1/h5/order?id=7");
    EXPECT_TRUE(page->loginToUrl().empty());

    // A page made in code doesn't follow sign-ins.
    auto inCode = push<QNWebVCL>(urlParams("http://127.0.0.1/h5/list"));
    inCode->setLoginToUrl("http://127.0.0.1/h5/other");
    signIn();
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), inCode);
}

} // namespace
