#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeCenterVCL.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/share/picker/VelmoHomeShareSelectVCL.h"
#include "app/sharing/VelmoShareModel.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "app/startup/push/QNPushManage.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/app/envelopes/shake/ShakeScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;

namespace {

// Claiming a win made signed out, after the user signs in, and the share reward.
class ClaimFlowTest : public envelope_testing::ShakeScreenTest {
protected:
    // A win of `amount` made signed out, then a sign-in with a bound phone.
    void winSignedOutThenSignIn(int amount)
    {
        open();
        model()->setApikey("k1");
        model()->setAddPriceNotLogin(amount);
        screen->setIsNotLogin(true);
        signIn("13912345678");
        screen->loginSuccessToast();
    }
    // Answers every pending request for `path` (oldest first) with `body`.
    void answerAll(std::string const& path, std::string const& body)
    {
        forEachPending(path, [&](auto id) { transport().respondTo(id, 200, body); });
    }
    // Every pending request for `path` finds no network.
    void failAll(std::string const& path)
    {
        forEachPending(path, [&](auto id) { transport().failRequest(id, net::FakeTransport::Failure::NoConnection); });
    }
    template<typename Step>
    void forEachPending(std::string const& path, Step const& step)
    {
        for (auto id : transport().pending()) {
            for (auto const& recorded : transport().requests()) {
                if (recorded.id != id)
                    continue;
                auto url = recorded.urlText();
                if (url.substr(0, url.find('?')) == std::string(host) + path)
                    step(id);
            }
        }
        base::RunLoop::main().runUntilIdle();
    }
    std::string tipText()
    {
        auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window->viewWithTag(kd::tipHudTag));
        return hud ? hud->labelText() + hud->detailsLabelText() : "";
    }
    std::shared_ptr<QNVerifyCodeView> verifyPopup()
    {
        return std::dynamic_pointer_cast<QNVerifyCodeView>(hosted(QNHomeCenterVCL::verifyCodeTag));
    }
    void clearTip()
    {
        kd::hideTip(*screen);
    }
    // A win of `amount` made signed out and claimed at the sign-in, up to the popup that has sent
    // the SMS code and waits for it (nullptr when no popup came).
    std::shared_ptr<QNVerifyCodeView> popupWaitingForTheCode(int amount)
    {
        winSignedOutThenSignIn(amount);
        answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
        answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
        auto popup = verifyPopup();
        if (!popup)
            return nullptr;
        // The sign-in tip takes the touches while it shows: a person waits for it to go.
        clock().advance(kd::tipShownSeconds + 1);
        EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
        answerAll("/api/v2/verifycode", R"({"status":1})");
        return popup;
    }
    // The network alert a failed claim put up is read and answered with 确定, and goes; the
    // balance the screen then asks for comes back.
    void answerTheNetworkAlert()
    {
        auto const alert = screen->tip();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(testing_support::isVisible(*alert->detailLabel()));
        EXPECT_EQ(alert->detailLabel()->text(), "网络连接错误");
        ASSERT_TRUE(testing_support::tapText("确定"));
        clock().advance(1);
        auto const texts = testing_support::visibleTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "网络连接错误"), texts.end());
        answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
    }
    // A person types the code into the popup's field, which takes the first responder from the
    // screen, and the popup goes: confirmed and credited, or closed by its close button. The
    // screen then takes a shake again, which asks for a prize.
    void shakeOnceThePopupGoes(bool confirmed)
    {
        auto popup = popupWaitingForTheCode(5);
        ASSERT_TRUE(popup);
        ASSERT_TRUE(testing_support::tap(popup->verifyCodeTextField()));
        ASSERT_TRUE(popup->verifyCodeTextField()->isFirstResponder());
        popup->verifyCodeTextField()->type("246810");
        if (confirmed) {
            ASSERT_TRUE(testing_support::tap(popup->checkBtn()));
            answerAll("/api/v2/addprize", R"({"status":1,"price":5})");
            answerAll("/api/v2/myprize", R"({"totalprice":5,"remaincount":3,"share":0})");
            answerAll("/api/v2/prizeconfig", R"({"remaincount":3,"share":0,"verifyswitch":1,"pricelist":[1,2,5]})");
        } else {
            ASSERT_TRUE(testing_support::tap(popup->closeBtn()));
        }
        clock().advance(kd::tipShownSeconds + 3);
        ASSERT_FALSE(verifyPopup());

        shakeIsHeard("/api/v2/shakeprize");
    }
};

TEST_F(ClaimFlowTest, OnceTheCodePopupIsConfirmedTheScreenShakesAgain)
{
    shakeOnceThePopupGoes(/*confirmed=*/true);
}

TEST_F(ClaimFlowTest, OnceTheCodePopupIsClosedTheScreenShakesAgain)
{
    shakeOnceThePopupGoes(/*confirmed=*/false);
}

// The claim fails (the network off) while the code is being typed: the network alert goes up as the
// popup and its keyboard go, and stays once the keyboard is down. Answered, it leaves the screen to
// the finger: the shake button shakes.
TEST_F(ClaimFlowTest, AClaimFailingWhileTheCodeIsTypedKeepsItsAlertOnceTheKeyboardIsDown)
{
    auto popup = popupWaitingForTheCode(5);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(testing_support::tap(popup->verifyCodeTextField()));
    popup->verifyCodeTextField()->type("246810");
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(testing_support::tap(popup->checkBtn()));
    failAll("/api/v2/addprize");
    clock().advance(kd::tipShownSeconds + 1);

    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(verifyPopup());
    ASSERT_NO_FATAL_FAILURE(answerTheNetworkAlert());
    auto const sounds = played().size();
    ASSERT_TRUE(testing_support::tap(screen->shakeView()->shakeBtn()));
    clock().advance(1);
    EXPECT_EQ(playedSince(sounds), std::vector<std::string> { "shake_sound.wav" });
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprize");
}

// The claim fails while a push's message is up: the network alert waits behind the push's alert
// and is read once the push is answered; answered in turn, it leaves the screen to the finger.
TEST_F(ClaimFlowTest, AClaimFailingUnderAPushsAlertShowsTheNetworkAlertOnceThePushIsAnswered)
{
    auto popup = popupWaitingForTheCode(5);
    ASSERT_TRUE(popup);
    popup->verifyCodeTextField()->setText("246810");
    ASSERT_TRUE(testing_support::tap(popup->checkBtn()));
    QNPushManage::create()->showPush(base::Dictionary { { "aps", base::Dictionary { { "alert", "今晚八点红包雨" } } }, { "i", "7" } }, /*active=*/true);
    ASSERT_TRUE(ui::Application::shared().systemAlertInFront());
    failAll("/api/v2/addprize");
    clock().advance(kd::tipShownSeconds + 1);
    EXPECT_FALSE(verifyPopup());

    ASSERT_TRUE(testing_support::tapAlertButton("确定"));
    clock().advance(1);
    ASSERT_NO_FATAL_FAILURE(answerTheNetworkAlert());
    shakeIsHeard("/api/v2/shakeprize");
}

TEST_F(ClaimFlowTest, AWinOfFiveIsClaimedWithTheSmsCode)
{
    winSignedOutThenSignIn(5);
    answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
    answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
    auto popup = verifyPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->checkBtn()->isUserInteractionEnabled());
    // The sign-in tip takes the touches while it shows: a person waits for it to go.
    clock().advance(kd::tipShownSeconds + 1);

    EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
    EXPECT_EQ(lastQuery()["mobilenum"], "13912345678");
    answerAll("/api/v2/verifycode", R"({"status":1})");
    EXPECT_TRUE(popup->checkBtn()->isUserInteractionEnabled());

    popup->verifyCodeTextField()->setText("246810");
    EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/addprize");
    auto query = lastQuery();
    EXPECT_EQ(query["apikey"], "k1");
    EXPECT_EQ(query["code"], "246810");
    EXPECT_EQ(query["bind"], "0");
    clearTip();
    answerAll("/api/v2/addprize", R"({"status":1,"price":5})");
    EXPECT_FALSE(verifyPopup());
    EXPECT_FALSE(hosted(QNHomeCenterVCL::getFendraTag));
    clock().advance(2.1);
    EXPECT_EQ(tipText(), "领取成功");
}

TEST_F(ClaimFlowTest, ASmallWinIsClaimedAtOnceAfterTheBalance)
{
    winSignedOutThenSignIn(4);
    answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
    EXPECT_FALSE(verifyPopup());
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/addprize");
    EXPECT_EQ(lastQuery()["code"], "");
}

TEST_F(ClaimFlowTest, AWrongCodeKeepsThePopupForAnotherTry)
{
    auto popup = popupWaitingForTheCode(8);
    ASSERT_TRUE(popup);
    popup->verifyCodeTextField()->setText("000000");
    EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
    clearTip();
    answerAll("/api/v2/addprize", R"({"status":-2})");
    EXPECT_EQ(verifyPopup(), popup);
    EXPECT_TRUE(popup->checkBtn()->isUserInteractionEnabled());
    EXPECT_EQ(model()->addPriceNotLogin(), 5);
    clock().advance(2.1);
    EXPECT_EQ(tipText(), "验证码错误，请检查后重新输入");
}

// A confirm with no code (blanks are none) is refused with a tip and the button stays usable:
// the code typed afterwards is claimed, without the blanks around it.
TEST_F(ClaimFlowTest, AConfirmWithoutACodeIsRefusedAndTheButtonStaysUsable)
{
    auto popup = popupWaitingForTheCode(5);
    ASSERT_TRUE(popup);
    auto const sent = transport().requests().size();
    for (char const* typed : { "", "\u3000 \u00a0" }) {
        SCOPED_TRACE(typed);
        clearTip();
        popup->verifyCodeTextField()->setText(typed);
        EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
        EXPECT_EQ(transport().requests().size(), sent);
        EXPECT_EQ(tipText(), "请输入验证码");
        EXPECT_TRUE(popup->checkBtn()->isUserInteractionEnabled());
    }
    clearTip();
    popup->verifyCodeTextField()->setText("\u3000246810 ");
    EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/addprize");
    EXPECT_EQ(lastQuery()["code"], "246810");
    EXPECT_FALSE(popup->checkBtn()->isUserInteractionEnabled());
}

// A claim the server answered ends the win: credited or refused, the next sign-in claims
// nothing again, and a refusal (a win claimed already) reads "领取失败", never as a network error.
TEST_F(ClaimFlowTest, AnAnsweredClaimIsNotSentAgainAtTheNextSignIn)
{
    struct Case {
        char const* name;
        bool coupon;
        char const* reply;
        char const* tip;
    };
    Case const cases[] = {
        { "credited coupon", true, R"({"status":1,"msg":"领取成功"})", "领取成功" },
        { "credited envelope", false, R"({"status":1,"msg":"领取成功","totalprice":4})", "领取成功" },
        { "coupon claimed before", true, R"({"status":0,"msg":"红包已领取或已失效"})", "领取失败" },
        { "envelope claimed before", false, R"({"status":0,"msg":"红包已领取或已失效"})", "领取失败" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        model()->setApikey("k1");
        model()->setAddPriceNotLogin(c.coupon ? 0 : 4);
        if (c.coupon)
            model()->setCouponItem(std::make_shared<QNCouponItem>());
        screen->setIsNotLogin(true);
        signIn("13912345678");
        screen->loginSuccessToast();
        answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":3,"share":0})");
        ASSERT_EQ(lastPath(), std::string(host) + "/api/v2/addprize");
        clearTip();
        answerAll("/api/v2/addprize", c.reply);
        clock().advance(2.1);
        EXPECT_EQ(tipText(), c.tip);
        auto const texts = testing_support::visibleTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "网络连接错误"), texts.end());
        answerAll("/api/v2/myprize", R"({"totalprice":4,"remaincount":3,"share":0})");
        answerAll("/api/v2/prizeconfig", R"({"remaincount":3})");

        // Signed out and in again.
        state->session().user.reset();
        signIn("13912345678");
        screen->loginSuccessToast();
        answerAll("/api/v2/myprize", R"({"totalprice":4,"remaincount":3,"share":0})");
        int claims = 0;
        for (auto const& recorded : transport().requests())
            claims += recorded.urlText().starts_with(std::string(host) + "/api/v2/addprize?");
        EXPECT_EQ(claims, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(ClaimFlowTest, TheFirstShareOfTheDayEarnsAChance)
{
    signIn();
    open();
    model()->setHasShare(false);
    screen->shareFlow()->loadShareResultFendra();
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shareprize");
    answerAll("/api/v2/shareprize", R"({"status":1,"firstshare":1,"remaincount":4})");
    EXPECT_EQ(tipText(), "已分享成功，次数+1");
    clearTip();

    // Shared already today: no request.
    auto const requests = requestCount();
    screen->shareFlow()->loadShareResultFendra();
    EXPECT_EQ(tipText(), "您已分享成功 !");
    EXPECT_EQ(requestCount(), requests);
}

} // namespace

namespace {

TEST_F(ClaimFlowTest, SharingFromAWinShowsTheChannelSheetOnceAndReportsTheShare)
{
    signIn();
    window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL"));
    ASSERT_TRUE(tabs);
    window->setRootViewController(kd::KDUINavigationController::create(tabs));
    clock().advance(1);
    screen = tabs->homeVCL();
    answerAll("/api/v2/prizeconfig", R"({"remaincount":2})");
    answerAll("/api/v2/myprize", R"({"totalprice":0,"remaincount":2,"share":0})");
    model()->setHasShare(false);
    sdk::Wechat::registerApp("WXTEST0001");
    sdk::Wechat::setInstalled(true);

    screen->shareFlow()->handleShareFriend(true);
    auto sheet = tabs->view()->viewWithTag(QNHomeCenterVCL::sharePickerTag);
    ASSERT_TRUE(sheet);
    screen->shareFlow()->handleShareFriend(false);
    int sheets = 0;
    for (auto const& view : tabs->view()->subviews())
        sheets += view->tag() == QNHomeCenterVCL::sharePickerTag;
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(screen->resultMaskView()->isHidden());
    clock().advance(1);

    auto picker = std::dynamic_pointer_cast<VelmoHomeShareSelectVCL>(tabs->childViewControllers().back());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->showStyle());
    // A won coupon's own share text replaces the slogan.
    auto item = std::make_shared<QNCouponItem>();
    item->vo->shareString = "我在Mirelle摇到了满100减20的券";
    model()->setCouponItem(item);
    EXPECT_TRUE(testing_support::tap(std::dynamic_pointer_cast<ui::Button>(sheet->viewWithTag(VelmoShareChannel::weixinChat))));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 1u);
    auto const& shared = sdk::Wechat::sentMessages().front().message;
    auto const downloadPage = kd::HostTable::shared().baseUrl("static") + "/ms/karvohd/app/mirelle/download.html?source=fendra_app&share_Type=0";
    EXPECT_EQ(shared.webpageUrl.rfind(downloadPage, 0), 0u) << shared.webpageUrl;
    EXPECT_EQ(shared.description, "我在Mirelle摇到了满100减20的券");
    EXPECT_EQ(shared.title, "Mirelle");
    std::make_shared<VelmoAppHandler>()->handleOpenURL(net::Url::parse(sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success)), "com.tencent.xin");
    clock().advance(2.1);

    // Shared: the first share of the day is reported, and the sheet goes with its mask.
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shareprize");
    answerAll("/api/v2/shareprize", R"({"status":1,"firstshare":1,"remaincount":3})");
    clock().advance(1);
    EXPECT_FALSE(tabs->view()->viewWithTag(QNHomeCenterVCL::sharePickerTag));
    EXPECT_TRUE(screen->resultMaskView()->isHidden());
    clock().advance(1);
    EXPECT_EQ(tipText(), "已分享成功，次数+1");
}

// Every check of the screen that finds nobody signed in marks the win on show as made signed
// out, not only a shake: a sign-out redraws the panel, and from then on a claim is due.
TEST_F(ClaimFlowTest, ASignOutMarksTheWinAsMadeSignedOut)
{
    signIn();
    open();
    ui::Input::shake();
    clock().advance(1);
    answer(200, R"({"status":1,"addprice":3,"remaincount":2,"share":0})");
    EXPECT_FALSE(screen->isNotLogin());
    state->session().user = nullptr;
    base::NotificationCenter::defaultCenter().post("VelmoSettingsViewCTLLogoutSuccessNotifyCation");
    EXPECT_TRUE(screen->isNotLogin());
}

} // namespace
