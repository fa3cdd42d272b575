/*
 * Drives the shake screen and checks what a shake, a server reply or a tap does to it: the wobble
 * of the phone picture, the single prize request per shake, which result popup and sound a reply
 * picks, the chance counter and coins, the balance label, the coupon and verify-code popups, the
 * intro and help mask, the tab container and the screen's lifetime. Most tests run in the same
 * order: open(), shake, advance the clock past the wobble so the request goes out, answer it, then
 * advance again so a popup has finished appearing before it is tapped. Table tests call TearDown
 * then SetUp between cases so each case opens a new screen. The last tests launch the whole app or
 * load the tab container from the "Main" storyboard and use the transport's auto-answers instead
 * of answer().
 */
#include "app/deallists/QNDealListItemBaseView.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNCouponFendraView.h"
#include "app/envelopes/shake/QNFailFendraView.h"
#include "app/envelopes/shake/QNGetFendraView.h"
#include "app/envelopes/shake/QNShakeClaimFlow.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/navigation/QNLaunchVCL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/shell/InstallApp.h"
#include "app/shell/tabs/QNHomeTabVCL.h"
#include "app/views/alerts/EFAlertView.h"
#include "app/views/tips/QNToastView.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/envelopes/shake/ShakeScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace app;

namespace {

// Adds nothing to ShakeScreenTest; it only names this group of tests.
class ShakeCycleTest : public envelope_testing::ShakeScreenTest { };

// A shop prize given as a bare "key":value pair with no outer braces, so it can be spliced after
// other fields of a reply; its image, ticket_id T9 and descript_url are what the coupon tests look
// for.
constexpr char const* shakenCouponPrize = R"("shopprize":{"id":301,"prize_image":"http://img.test/c.png","ticket_id":"T9",)"
                                          R"("ticket_name":"满100减20","descript_url":"http://shop.test/use"})";

// The alert on screen, if any.
std::shared_ptr<EFAlertView> shownAlert()
{
    // Every application window is searched, because the alert may sit in a window other than the
    // screen's; the first match in window order is returned.
    for (auto const& window : ui::Application::shared().windows()) {
        if (auto alert = window->findKind<EFAlertView>())
            return alert;
    }
    return nullptr;
}

// The request must wait for the wobble: none is counted inside the loop, and it goes out only
// after the last tilt and the return to rest.
TEST_F(ShakeCycleTest, AShakeFromRestWobblesFourStepsThenAsksOnce)
{
    open();
    auto phone = screen->shakeView()->phoneImgView();
    auto const before = requestCount();

    ui::Input::shake();
    EXPECT_EQ(played(), std::vector<std::string> { "shake_sound.wav" });
    // +20, -20, +20 degrees, one step each 0.05 s, then back to rest.
    for (double sine : { 1.0, -1.0, 1.0 }) {
        // transform().b of a pure rotation is the sine of its angle, so a tilt of +angle reads
        // sin(angle) and -angle reads -sin(angle).
        EXPECT_NEAR(phone->transform().b, sine * std::sin(QNHomeCenterVCL::wobbleAngle), 1e-6);
        EXPECT_EQ(requestCount(), before);
        clock().advance(QNHomeCenterVCL::wobbleStep);
    }
    // The phone view's tag tracks the wobble step, and 0 means at rest.
    EXPECT_EQ(phone->tag(), 0);
    EXPECT_NEAR(phone->transform().b, 0, 1e-9);
    ASSERT_EQ(requestCount(), before + 1);
    // With nobody signed in, the draw goes to the not-logged-in prize endpoint.
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprizenotlogin");
    // The flag stays set until a reply is handled; the next test relies on it to refuse a second
    // request.
    EXPECT_TRUE(model()->isShakingRequest());

    // A further second adds no steps and no request, so one shake runs exactly four animation
    // records: three tilts and the return.
    clock().advance(1);
    EXPECT_EQ(wobbleSteps(), 4);
    EXPECT_EQ(requestCount(), before + 1);
}

TEST_F(ShakeCycleTest, ShakesDuringAWobbleOrARequestSendNoSecondRequest)
{
    open();
    auto phone = screen->shakeView()->phoneImgView();
    auto const before = requestCount();

    ui::Input::shake();
    // 0.06 s is just past one 0.05 s step, so the phone is on its second step.
    clock().advance(0.06);
    EXPECT_EQ(phone->tag(), 2);
    ui::Input::shake(); // goes on from the current step
    // The second shake moves the tag on by one rather than starting again at step 1.
    EXPECT_EQ(phone->tag(), 3);
    clock().advance(1);
    EXPECT_EQ(phone->tag(), 0);
    // Fewer than eight records means the second shake did not start a second full four-step run.
    EXPECT_LT(wobbleSteps(), 8);
    EXPECT_EQ(requestCount(), before + 1);

    // The answer is still out: another shake wobbles but asks for nothing.
    int const steps = wobbleSteps();
    // The wobble is over but the reply is still out, so the shake runs a full four steps and no
    // request goes out while isShakingRequest is set.
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(wobbleSteps(), steps + 4);
    EXPECT_EQ(requestCount(), before + 1);
}

TEST_F(ShakeCycleTest, AShakeWhileAPopupIsShownPlaysAndSendsNothing)
{
    open();
    ui::Input::shake();
    clock().advance(1);
    // A signed-out reply with a price and an apikey puts up the popup tagged getFendraTag.
    answer(200, R"({"status":1,"price":8,"apikey":"k1","remaincount":2})");
    ASSERT_TRUE(hosted(QNHomeCenterVCL::getFendraTag));
    EXPECT_TRUE(screen->hasShakeResultView());
    // Lets the popup finish appearing so the next shake meets a settled screen.
    clock().advance(1);

    auto const sounds = played().size();
    auto const steps = wobbleSteps();
    auto const requests = requestCount();
    ui::Input::shake();
    // The button guards itself too, though the popup in front keeps a finger from it.
    testing_support::pressWithoutHitTest(*screen->shakeView()->shakeBtn());
    clock().advance(1);
    // No sound, no wobble step and no request: a shown result popup blocks the whole shake.
    EXPECT_EQ(played().size(), sounds);
    EXPECT_EQ(wobbleSteps(), steps);
    EXPECT_EQ(requestCount(), requests);
}

// Each case gives the sign-in state, the HTTP status and body, and expects a popup tag, its two
// button titles and the one sound the reply plays.
TEST_F(ShakeCycleTest, TheReplyChoosesThePopup)
{
    struct Case {
        char const* name;
        bool signedIn;
        int httpStatus;
        std::string body;
        int tag; // 0: none, the network alert instead
        char const* closeTitle;
        char const* mainTitle;
        char const* sound;
    };
    // Kept as a std::string so the table rows can join it to other fields with +.
    std::string const coupon = shakenCouponPrize;
    Case const cases[] = {
        { "win signed out", false, 200, R"({"status":1,"price":8,"apikey":"k1","remaincount":2})", 666, "下次再说",
            "领取红包", "shake_get.caf" },
        { "win signed in", true, 200, R"({"status":1,"addprice":3,"remaincount":2,"share":0})", 666, "确定", "增加1次机会",
            "shake_get.caf" },
        { "win signed in, shared", true, 200, R"({"status":1,"addprice":3,"remaincount":2,"share":1})", 666, "确定",
            "告诉好友", "shake_get.caf" },
        { "coupon signed in", true, 200, R"({"status":1,"addprice":0,"remaincount":2,)" + coupon + "}", 669,
            "使用优惠券", "增加1次机会", "shake_get.caf" },
        { "coupon signed out", false, 200, R"({"status":1,"price":0,"apikey":"k2","remaincount":2,)" + coupon + "}", 669,
            "下次再说", "领取优惠券", "shake_get.caf" },
        { "fail signed in", true, 200, R"({"status":1,"addprice":0,"remaincount":2})", 667, nullptr, nullptr,
            "shake_fail.caf" },
        { "fail signed out", false, 200, R"({"status":1,"price":0,"remaincount":2})", 667, nullptr, nullptr,
            "shake_fail.caf" },
        { "fail signed out, null price", false, 200, R"({"status":1,"price":null,"remaincount":2,"msgcode":"3"})", 667,
            nullptr, nullptr, "shake_fail.caf" },
        { "status error", true, 200, R"({"status":0})", 0, nullptr, nullptr, nullptr },
        { "HTTP error", false, 500, "", 0, nullptr, nullptr, nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture so each case opens its own screen.
        TearDown();
        SetUp();
        if (c.signedIn)
            signIn();
        open();
        ui::Input::shake();
        clock().advance(1);
        // Clears the recorded sounds after the shake sound, so the later check can expect exactly
        // one entry: the sound the reply plays.
        ui::SoundPlayer::resetForTesting();
        answer(c.httpStatus, c.body);
        clock().advance(1);

        EXPECT_FALSE(screen->isViewLoaded() && screen->view()->window() && screen->view()->viewWithTag(103900));
        // Any handled reply, success or error, clears the request flag.
        EXPECT_FALSE(model()->isShakingRequest());
        // A tag of 0 marks the error cases, status 0 in the body or HTTP 500: no popup of any
        // kind, the network alert instead, and no sound.
        if (!c.tag) {
            for (int tag : { 666, 667, 669 })
                EXPECT_FALSE(hosted(tag));
            auto alert = shownAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->tag(), QNHomeCenterVCL::netErrorAlertTag);
            EXPECT_TRUE(alert->findByText("网络连接错误"));
            EXPECT_TRUE(played().empty());
            continue;
        }
        // The popup is looked up among the host view's direct subviews and must be a QNResultView,
        // whose close and main buttons are checked below.
        auto popup = std::dynamic_pointer_cast<QNResultView>(hosted(c.tag));
        ASSERT_TRUE(popup);
        EXPECT_TRUE(screen->hasShakeResultView());
        EXPECT_FALSE(screen->resultMaskView()->isHidden());
        EXPECT_EQ(played(), std::vector<std::string> { c.sound });
        // Fail rows carry null titles, so button titles are compared only for wins and coupons.
        if (c.closeTitle) {
            EXPECT_EQ(popup->closeBtn()->titleForState(ui::ControlState::Normal), c.closeTitle);
            EXPECT_EQ(popup->getOrShareBtn()->titleForState(ui::ControlState::Normal), c.mainTitle);
        }
        // Branches by popup class, coupon first, then get, then fail; each checks the texts that
        // kind of popup fills.
        if (auto won = std::dynamic_pointer_cast<QNCouponFendraView>(popup)) {
            EXPECT_EQ(won->fendraPriceLabel()->markup(), "<font size=13 color='#FFFFFF'>奖品可在个人中心查询</font>");
            EXPECT_EQ(won->codeLabel()->markup(), "<font size=13 color='#FFFFFF'>T9</font>");
            // The ticket code shows only to a signed-in user.
            EXPECT_EQ(won->codeLabel()->isHidden(), !c.signedIn);
            EXPECT_EQ(won->priceImgView()->urlPath(), "http://img.test/c.png");
        } else if (auto won = std::dynamic_pointer_cast<QNGetFendraView>(popup)) {
            EXPECT_EQ(won->fendraPriceLabel()->markup(), "<font size=14 color='#FFFFFF'>红包请尽快在红包专区使用</font>");
        } else if (auto failed = std::dynamic_pointer_cast<QNFailFendraView>(popup)) {
            EXPECT_EQ(failed->failTextLabel()->markup(), "<font size=10 color='#FFFFFF'>登录分享可再摇一次</font>");
            // Signed out, the fail popup shows its hint and hides its main button; signed in, it
            // is the other way round.
            EXPECT_EQ(failed->failTextLabel()->isHidden(), c.signedIn);
            EXPECT_EQ(failed->getOrShareBtn()->isHidden(), !c.signedIn);
        }
        // Every handled reply sends remaincount 2, so the middle span of the counter reads 2.
        EXPECT_EQ(screen->shakeView()->shakeCountLabel()->markup(),
            "<font size=16 color='#FFFFFF'>今天还有</font><font size=16 color='#FFFFFF'>2</font>"
            "<font size=16 color='#FFFFFF'>次机会哦</font>");
    }
}

// A host that shows another page than the shake screen.
class OtherTabHost : public ui::ViewController
    , public QNShakeScreenHost {
public:
    // What the screen sees as the current tab; any controller other than the shake screen puts the
    // screen off its tab.
    std::shared_ptr<ui::ViewController> selected;
    std::shared_ptr<ui::ViewController> selectedVCL() const override { return selected; }
    // Reports no part of the page as covered.
    double coveredPageFoot() const override { return 0; }
};

// The server's count is taken as it is, a negative one too: no chances, not the count before.
TEST_F(ShakeCycleTest, ANegativeCountFromTheServerLeavesNoChances)
{
    // Compares whole visible texts, so the counter's three spans must read as one text.
    auto shows = [](char const* text) {
        auto const texts = testing_support::visibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    open();
    EXPECT_TRUE(shows("今天还有3次机会哦"));
    // Returning to the foreground sends a new configuration request, answered here with a count of
    // -1.
    base::NotificationCenter::defaultCenter().post(base::notifications::applicationWillEnterForeground);
    answer(200, R"({"remaincount":-1})");
    // The model keeps -1 as sent rather than the 3 it held before.
    EXPECT_EQ(model()->totalShake(), -1);
    EXPECT_TRUE(shows("今天不能摇了"));
    EXPECT_FALSE(shows("今天还有3次机会哦"));
}

TEST_F(ShakeCycleTest, NoChancesLeftShowsOnlyTheToastAndOnlyOnTheShakeTab)
{
    // A configuration with remaincount 0 gives the no-chances counter text.
    open(R"({"remaincount":0})");
    EXPECT_EQ(screen->shakeView()->shakeCountLabel()->text(), "今天不能摇了");
    auto const requests = requestCount();

    ui::Input::shake();
    clock().advance(0.3);
    // With no chances the shake sends no request; only the toast appears in the host view.
    EXPECT_EQ(requestCount(), requests);
    EXPECT_TRUE(hostView()->findKind<QNToastView>());
    for (int tag : { 666, 667, 669 })
        EXPECT_FALSE(hosted(tag));
    // The toast goes by itself within three more seconds.
    clock().advance(3);
    EXPECT_FALSE(hostView()->findKind<QNToastView>());

    // With a host whose selected page is not the shake screen, the same shake shows the toast
    // nowhere.
    auto other = ui::ViewController::make<OtherTabHost>();
    other->selected = ui::ViewController::create();
    screen->setHomeTabVCL(other);
    ui::Input::shake();
    clock().advance(0.3);
    EXPECT_EQ(requestCount(), requests);
    EXPECT_FALSE(other->view()->findKind<QNToastView>());
    EXPECT_FALSE(hostView()->findKind<QNToastView>());
}

TEST_F(ShakeCycleTest, TheCoinsShowTheChancesLeft)
{
    open();
    auto panel = screen->shakeView();
    auto const& coins = panel->countImgArray();
    // Four coin image views, whatever the count.
    ASSERT_EQ(coins.size(), 4u);
    // Coin i gets the gold picture (1.5 points wide in the fixture) when i < n, and the plain
    // 1-point one otherwise: n = 2 makes coins 0 and 1 gold, 7 makes all four gold, and 0 or -1
    // leaves all plain.
    for (int n : { 0, 2, 4, 7, -1 }) {
        SCOPED_TRACE(n);
        panel->freshCountImage(n);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(coins[i]->defaultImage());
            EXPECT_EQ(coins[i]->defaultImage()->size().width, i < n ? 1.5 : 1.0) << i;
        }
    }
}

TEST_F(ShakeCycleTest, ClosingAWinReloadsTheBalanceAndTheNextShakeIsAccepted)
{
    signIn();
    // Signed in, open() answers the configuration and then the balance, so the balance label reads
    // 12.
    open(R"({"remaincount":3})", R"({"totalprice":12,"remaincount":3,"share":0})");
    EXPECT_EQ(screen->shakeView()->allBaoSumLabel()->text(), "12");
    EXPECT_EQ(screen->shakeView()->shareBtn()->titleForState(ui::ControlState::Normal), "告诉好友+1机会");
    // A signed-in user's login button is disabled.
    EXPECT_FALSE(screen->shakeView()->loginBtn()->isEnabled());

    ui::Input::shake();
    clock().advance(1);
    // A signed-in win reply gives addprice instead of price and apikey.
    answer(200, R"({"status":1,"addprice":5,"totalprice":17,"remaincount":2})");
    auto popup = std::dynamic_pointer_cast<QNGetFendraView>(hosted(666));
    ASSERT_TRUE(popup);
    clock().advance(1);
    EXPECT_TRUE(testing_support::tap(popup->closeBtn()));
    // The popup still counts as shown while it animates away, until dismissDuration has passed.
    EXPECT_TRUE(screen->hasShakeResultView());
    clock().advance(QNResultView::dismissDuration);
    EXPECT_FALSE(hosted(666));
    EXPECT_FALSE(screen->hasShakeResultView());
    EXPECT_TRUE(screen->resultMaskView()->isHidden());
    // Closing a win reloads the balance from myprize.
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/myprize");
    answer(200, R"({"totalprice":17,"remaincount":2,"share":0})");
    EXPECT_EQ(screen->shakeView()->allBaoSumLabel()->text(), "17");

    auto const requests = requestCount();
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(requestCount(), requests + 1);
    // The next shake is accepted, and signed in it asks the shakeprize endpoint.
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprize");
}

// Two shakes off the network put up one network alert, answered once; a win drawn once the network
// is back is not left behind a stale copy of it.
TEST_F(ShakeCycleTest, ShakesOffTheNetworkPutUpOneAlert)
{
    signIn();
    open();
    // Each round is a heard shake whose request fails at the connection and puts up an alert; the
    // first alert does not stop the second shake from being heard.
    for (int shake = 0; shake < 2; ++shake) {
        SCOPED_TRACE(shake);
        shakeIsHeard("/api/v2/shakeprize");
        failConnection();
        ASSERT_TRUE(shownAlert());
    }
    // A single tap on the confirm button must clear every network alert; a second stacked alert
    // would leave its text visible.
    ASSERT_TRUE(testing_support::tapText("确定"));
    clock().advance(1);
    auto const texts = testing_support::visibleTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "网络连接错误"), texts.end());

    // With the network back, a shake still draws and its win popup takes a tap, so no alert is
    // left in front of it.
    shakeIsHeard("/api/v2/shakeprize");
    answer(200, R"({"status":1,"addprice":5,"totalprice":5,"remaincount":1})");
    auto popup = std::dynamic_pointer_cast<QNGetFendraView>(hosted(666));
    ASSERT_TRUE(popup);
    clock().advance(1);
    EXPECT_TRUE(testing_support::tap(popup->closeBtn()));
}

// The balance reads as the server sent it, a negative one too; one sent as no count reads as
// none.
TEST_F(ShakeCycleTest, TheBalanceReadsAsTheServerSentIt)
{
    signIn();
    struct Case {
        char const* sent;
        char const* shown;
    };
    // Plain integers, negatives too, read as sent, a quoted number reads as its digits, an object
    // or array reads as empty, the largest signed 64-bit value reads as empty, and the signed
    // 32-bit minimum reads as itself.
    Case const cases[] = {
        { "12", "12" },
        { "0", "0" },
        { "-5", "-5" },
        { "-1", "-1" },
        { R"("30")", "30" },
        { R"({"v":1})", "" },
        { "[3]", "" },
        { "9223372036854775807", "" },
        { "-2147483648", "-2147483648" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.sent);
        // Only the screen is replaced between cases; the fixture and the sign-in made above stay.
        if (window)
            window->setRootViewController(nullptr);
        QNHomeCenterVCL::resetForTesting();
        open(R"({"remaincount":3,"share":0})", std::string(R"({"totalprice":)") + c.sent + R"(,"remaincount":3,"share":0})");
        // open() answered the configuration and then the balance, so the balance request is the
        // last sent.
        EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/myprize");
        auto panel = screen->shakeView();
        EXPECT_TRUE(testing_support::isVisible(*panel->allBaoTipLabel()));
        auto balance = panel->allBaoSumLabel();
        EXPECT_EQ(balance->text(), c.shown);
        // Only a non-empty balance must be visible; an empty label may be hidden.
        if (*c.shown) {
            EXPECT_TRUE(testing_support::isVisible(*balance));
        }
    }
}

TEST_F(ShakeCycleTest, UsingAWonCouponOpensItsPageModallyAndForgetsIt)
{
    auto& boards = ui::StoryboardRegistry::shared();
    // Registers a scene so the coupon's web page can be built, as a plain KDBaseViewCTL.
    boards.registerStoryboard("KDBWebViewCTL", "QNSimpleWebVCL");
    boards.registerScene("KDBWebViewCTL", "QNSimpleWebVCL", ui::StoryboardRegistry::scene<kd::KDBaseViewCTL>());
    signIn();
    open();
    ui::Input::shake();
    clock().advance(1);
    answer(200, std::string(R"({"status":1,"addprice":0,"remaincount":2,)") + shakenCouponPrize + "}");
    auto popup = std::dynamic_pointer_cast<QNCouponFendraView>(hosted(QNHomeCenterVCL::couponFendraTag));
    ASSERT_TRUE(popup);
    clock().advance(1);

    EXPECT_TRUE(testing_support::tap(popup->closeBtn())); // "使用优惠券"
    // The model drops the won coupon as soon as its button is tapped.
    EXPECT_FALSE(model()->couponItem());
    clock().advance(1);
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_TRUE(presented);
    auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(presented->topViewController());
    ASSERT_TRUE(page);
    // The page opened is given the coupon's descript_url.
    EXPECT_EQ(page->paramDict()["urlString"].text(), "http://shop.test/use");
    EXPECT_FALSE(hosted(QNHomeCenterVCL::couponFendraTag));
    EXPECT_FALSE(screen->hasShakeResultView());
    // Clears the registry so later tests do not see this scene.
    ui::StoryboardRegistry::shared().resetForTesting();
}

TEST_F(ShakeCycleTest, TheVerifyCodePopupAsksForTheCodeAndClosingItGivesUpTheWin)
{
    signIn("13912345678");
    open();
    // Sets the apikey and price a signed-out win leaves behind, then shows the verify-code popup
    // directly.
    model()->setApikey("k1");
    model()->setAddPriceNotLogin(8);
    screen->verifyFlow()->showVerifyCodeView();
    screen->verifyFlow()->freshVerifyCodeViewStatus(true);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/myprize"); // the balance, as the won popup closes
    answer(200, R"({"totalprice":0,"remaincount":3})");
    auto popup = std::dynamic_pointer_cast<QNVerifyCodeView>(hosted(QNHomeCenterVCL::verifyCodeTag));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->bindPhoneLabel()->text(), "13912345678");
    // The check button takes no touches until a code has been asked for.
    EXPECT_FALSE(popup->checkBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(screen->hasShakeResultView());
    clock().advance(1);

    // Asking for a code sends the bound phone as mobilenum.
    EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/verifycode");
    EXPECT_EQ(lastQuery()["mobilenum"], "13912345678");
    answer(200, R"({"status":0})");
    // Once the code request is answered, the check button takes touches.
    EXPECT_TRUE(popup->checkBtn()->isUserInteractionEnabled());

    // Confirming with an empty field sends nothing.
    auto const requests = requestCount();
    EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
    EXPECT_EQ(requestCount(), requests);
    // Its tip takes the touches while it shows: a person waits for it to go.
    clock().advance(kd::tipShownSeconds + 1);

    // Held so the test can see the countdown stop when the popup closes.
    auto timer = popup->countdownTimer();
    EXPECT_TRUE(testing_support::tap(popup->closeBtn()));
    EXPECT_FALSE(hosted(QNHomeCenterVCL::verifyCodeTag));
    EXPECT_FALSE(timer->isValid());
    // Closing the popup gives up the win: the apikey and the unclaimed price are cleared.
    EXPECT_FALSE(model()->apikey());
    EXPECT_EQ(model()->addPriceNotLogin(), 0);
    EXPECT_FALSE(screen->hasShakeResultView());
}

TEST_F(ShakeCycleTest, TheTabChangeSlidesTheTableAndHandsTheLeftPageBack)
{
    open();
    std::vector<std::shared_ptr<ui::ViewController>> handed;
    // The callback receives the page left behind once the slide has ended.
    screen->setUpAnimation([&](std::shared_ptr<ui::ViewController> const& page) { handed.push_back(page); });
    auto other = ui::ViewController::create();

    // Showing another page with false moves the table down to y 1000 at once, but hands the page
    // back only after slideDuration.
    screen->showFendraHongView(other, false);
    EXPECT_EQ(screen->tableView()->frame().y(), 1000);
    EXPECT_TRUE(handed.empty());
    clock().advance(QNHomeCenterVCL::slideDuration);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], other);

    model()->setAddPrice(4);
    auto const requests = requestCount();
    // Coming back with true returns the table to 0, clears the added price and requests the
    // configuration again.
    screen->showFendraHongView(other, true);
    EXPECT_EQ(screen->tableView()->frame().y(), 0);
    EXPECT_EQ(model()->addPrice(), 0);
    EXPECT_EQ(requestCount(), requests + 1);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/prizeconfig");
}

TEST_F(ShakeCycleTest, TheSignInNotificationTipsOnceAndLoadsTheBalance)
{
    open();
    signIn();
    auto const requests = requestCount();
    // The sign-in notification, posted by name, sends the balance request and then the
    // configuration request, in that order.
    base::NotificationCenter::defaultCenter().post("VelmoSettingLoginCTLDidCheckLoginNotifyCation");
    std::vector<std::string> paths;
    // Collects the paths of the requests sent since, without their query strings.
    for (auto i = requests; i < requestCount(); ++i) {
        auto url = transport().requests()[i].urlText();
        paths.push_back(url.substr(0, url.find('?')));
    }
    EXPECT_EQ(paths, (std::vector<std::string> { std::string(host) + "/api/v2/myprize", std::string(host) + "/api/v2/prizeconfig" }));
    // The tip may show in the screen's window or in the application's first window.
    EXPECT_TRUE(window->findByText("您已登录成功!") || ui::Application::shared().windows().front()->findByText("您已登录成功!"));
}

TEST_F(ShakeCycleTest, TheScreenHeightDecidesScrolling)
{
    // 480 lies below 500 and 568 above: only the short phone lets the table scroll and starts it
    // 20 points down, while the header is 500 points tall on both.
    for (double height : { 480.0, 568.0 }) {
        SCOPED_TRACE(height);
        TearDown();
        SetUp();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height));
        open();
        auto table = screen->tableView();
        EXPECT_EQ(table->isScrollEnabled(), height < 500);
        EXPECT_EQ(table->contentOffset().y, height < 500 ? 20 : 0);
        EXPECT_EQ(screen->headerView()->frame().height(), 500);
    }
}

TEST_F(ShakeCycleTest, TheIntroFollowsTheVersionAndTheScreenHeight)
{
    for (double height : { 480.0, 568.0 }) {
        SCOPED_TRACE(height);
        TearDown();
        SetUp();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height));
        // With no old version recorded the screen counts as newly installed and presents an intro.
        state->versions().oldCurrVersion = std::nullopt;
        open();
        clock().advance(1);
        // Tall phones get the rotating wheel with the result mask hidden; short ones get the help
        // pictures.
        if (height > 500) {
            EXPECT_TRUE(std::dynamic_pointer_cast<QNLauchRotateVCL>(root->presentedViewController()));
            EXPECT_TRUE(screen->resultMaskView()->isHidden());
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<QNLaunchVCL>(root->presentedViewController()));
            // The mask behind the pictures goes once they are up.
            EXPECT_FALSE(screen->hasShakeResultView());
        }
    }
    TearDown();
    SetUp();
    // SetUp records the current version again, so this open presents no intro.
    open(); // the version was seen
    clock().advance(1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ShakeCycleTest, TheHelpMaskShowsOnceUntilTapped)
{
    // Twice the screen's height, with the help picture at its own 578 points on any phone.
    for (double height : { 480.0, 568.0 }) {
        SCOPED_TRACE(height);
        TearDown();
        SetUp();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height));
        // Without the stored key the help mask shows.
        base::UserDefaults::standard().remove(QNHomeCenterVCL::helpTipKey);
        open();
        clock().advance(1);
        auto mask = screen->maskView();
        ASSERT_TRUE(mask);
        auto const screenSize = screen->view()->bounds().size;
        // The mask spans the screen's width and twice its height.
        EXPECT_EQ(mask->frame(), ui::Rect(0, 0, screenSize.width, 2 * screenSize.height));
        ASSERT_EQ(mask->subviews().size(), 1u);
        EXPECT_EQ(mask->subviews()[0]->frame(), ui::Rect(0, 0, screenSize.width, 578));
    }
    // After the loop the screen is the 568-point one.
    auto mask = screen->maskView();
    EXPECT_EQ(mask->superview(), hostView());
    // A tap removes the mask and stores the key so it does not show again.
    ASSERT_TRUE(testing_support::tap(mask));
    EXPECT_FALSE(mask->superview());
    EXPECT_TRUE(base::UserDefaults::standard().contains(QNHomeCenterVCL::helpTipKey));

    base::UserDefaults::standard().remove(QNHomeCenterVCL::helpTipKey);
    screen->showMaskView(); // once per run
    EXPECT_FALSE(screen->maskView());
}

// The screen as the app shows it: the shake tab of the tab container from the storyboard "Main".
TEST_F(ShakeCycleTest, InTheTabContainerPopupsCoverTheTabBarAndTheToastNeedsTheShakeTab)
{
    window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL"));
    ASSERT_TRUE(tabs);
    window->setRootViewController(kd::KDUINavigationController::create(tabs));
    clock().advance(1);
    screen = tabs->homeVCL();
    ASSERT_TRUE(screen);
    // In the tab container the host view is the tab controller's own view, so popups and the
    // result mask become siblings of the tab bar.
    EXPECT_EQ(screen->tabContainerView(), tabs->view());
    // Answers the configuration with a single chance.
    answer(200, R"({"remaincount":1})");

    ui::Input::shake();
    clock().advance(1);
    // This win leaves no chances.
    answer(200, R"({"status":1,"price":6,"apikey":"k1","remaincount":0})");
    auto popup = tabs->view()->viewWithTag(QNHomeCenterVCL::getFendraTag);
    ASSERT_TRUE(popup);
    auto const& siblings = tabs->view()->subviews();
    // Gives a view's index among the siblings, or the sibling count when it is not one of them.
    auto at = [&](std::shared_ptr<ui::View> const& view) { return std::find(siblings.begin(), siblings.end(), view) - siblings.begin(); };
    auto const bar = at(tabs->tabView()->superview());
    // The tab bar's holder must be one of the siblings.
    ASSERT_LT(bar, static_cast<long>(siblings.size()));
    // A later sibling is drawn above, so the popup and the mask cover the tab bar.
    EXPECT_GT(at(popup), bar);
    EXPECT_GT(at(screen->resultMaskView()), bar);
    EXPECT_FALSE(screen->resultMaskView()->isHidden());
    clock().advance(1);
    EXPECT_TRUE(testing_support::tap(std::dynamic_pointer_cast<QNGetFendraView>(popup)->closeBtn()));
    clock().advance(1);
    EXPECT_TRUE(screen->resultMaskView()->isHidden());

    // No chances left: the toast on the shake tab, none on another.
    ui::Input::shake();
    clock().advance(0.3);
    EXPECT_TRUE(tabs->view()->findKind<QNToastView>());
    clock().advance(3);
    // After switching to the personal tab, asking the screen to draw shows no toast, because the
    // shake tab is not selected.
    tabs->handlePersonal();
    clock().advance(1);
    screen->loadShakeFendra();
    clock().advance(0.3);
    EXPECT_FALSE(tabs->view()->findKind<QNToastView>());
}

// On a 480-point phone the tab bar lies over the panel's foot: a finger drags the panel up from
// under it and reaches its sign-in button, which opens the sign-in page.
TEST_F(ShakeCycleTest, OnAShortPhoneThePanelsFootScrollsUpFromUnderTheTabBar)
{
    // Set before the window is made so the screen's bounds are the 480-point phone's.
    base::DeviceProfile::setCurrent(base::DeviceProfile::phone(480));
    window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL"));
    ASSERT_TRUE(tabs);
    auto navigation = kd::KDUINavigationController::create(tabs);
    window->setRootViewController(navigation);
    clock().advance(1);
    answer(200, R"({"remaincount":3})");
    auto login = ui::findShownViewWithText("登录领红包");
    ASSERT_TRUE(login);
    auto const bar = tabs->tabView()->convertRectToView(tabs->tabView()->bounds(), nullptr);
    // The button's bottom edge lies below the top of the tab bar, so the bar hides part of it.
    EXPECT_GT(login->convertRectToView(login->bounds(), nullptr).maxY(), bar.y());

    // The finger pushes the panel up by 100 points.
    auto table = tabs->homeVCL()->tableView();
    // Drags the table up by 100 points with a real drag, not a set offset.
    ASSERT_TRUE(table->beginDrag());
    table->dragBy({ 0, 100 });
    table->endDrag();
    clock().advance(1);
    // The button's bottom now clears the bar, so a tap on its text reaches it and presents the
    // sign-in page modally.
    EXPECT_LE(login->convertRectToView(login->bounds(), nullptr).maxY(), bar.y());
    ASSERT_TRUE(testing_support::tapText("登录领红包"));
    clock().advance(1);
    auto modal = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->viewControllers().front()->className(), "QNAcountLoginVCL");
}

// The screen's flows hold it weakly: a closed screen goes with them, and the prize request it
// left in flight goes too.
TEST_F(ShakeCycleTest, AClosedScreenGoesWithItsFlowsAndItsRequestInFlight)
{
    signIn();
    open();
    ui::Input::shake();
    clock().advance(1);
    ASSERT_EQ(lastPath(), std::string(host) + "/api/v2/shakeprize");
    // The prize request is still unanswered when the screen goes.
    ASSERT_EQ(transport().pending().size(), 1u);
    // Weak pointers watch the screen and its flows without keeping them alive.
    std::weak_ptr<QNHomeCenterVCL> closed = screen;
    std::weak_ptr<QNShakePrizeFlow> prize = screen->prizeFlow();
    std::weak_ptr<QNShakeClaimFlow> claim = screen->claimFlow();
    // Drops every strong reference the test holds: the window's root, the window, the navigation
    // and the screen.
    window->setRootViewController(nullptr);
    window.reset();
    root.reset();
    screen.reset();
    // Lets the run loop finish any work queued for the release before the checks.
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(prize.expired());
    EXPECT_TRUE(claim.expired());
    // With the flows gone, their request in flight is no longer pending.
    EXPECT_TRUE(transport().pending().empty());
}

// A deal tile's button (no screen of the app shows one here) opens the deal its tile holds.
TEST_F(ShakeCycleTest, ADealTilesButtonOpensItsDeal)
{
    open();
    // The tile's deal, with an id, source type and URL.
    auto deal = std::make_shared<VelmoDealVo>();
    deal->dealId = 880104;
    deal->sourceType = 1;
    deal->dealUrl = "http://shop.test/m/deal/880104";
    auto tile = ui::View::make<QNDealListItemBaseView>(ui::Rect { 0, 0, 151, 100 });
    // The deal rides on the tile as its user data.
    tile->setUserData(deal);
    auto button = ui::Button::create(ui::ButtonType::Custom, tile->bounds());
    tile->addSubview(button);
    // Only the button is passed; the deal comes from the tile that holds it.
    screen->clickItemFendra(*button);
    clock().advance(1);
    auto const& pages = root->viewControllers();
    // The deal page is pushed onto the root navigation above the screen.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.back()->className(), "VelmoDealDetailOurWebVCL");
}

// The app launched as the phone starts it: the shake tab is first and takes the shake.
TEST_F(ShakeCycleTest, TheLaunchedAppShakesOnItsFirstTab)
{
    // Auto-answers let the launched app get its configuration and draw without answer() calls.
    transport().autoAnswer(std::string(host) + "/api/v2/prizeconfig", { 200, R"({"remaincount":4})" });
    transport().autoAnswer(std::string(host) + "/api/v2/shakeprizenotlogin",
        { 200, R"({"status":1,"price":2,"apikey":"k","remaincount":3})" });
    // Clears the application so launchApp starts from nothing.
    ui::Application::resetForTesting();
    ASSERT_TRUE(launchApp());
    clock().advance(1);

    ui::Input::shake();
    clock().advance(1);
    auto window = ui::Application::shared().keyWindow();
    ASSERT_TRUE(window);
    auto popup = window->viewWithTag(QNHomeCenterVCL::getFendraTag);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->findByText("领取红包"));
    // The counter reads 3 from the draw's remaincount.
    EXPECT_TRUE(window->findByText("今天还有3次机会哦"));
}

// A new install launches onto its intro over the shake screen (which has appeared and gone behind
// it), whichever way the window came to show the two: the wheel on a tall phone, the help pictures
// on a 480-point one. The intro shows with the status bar hidden; once it ends the shake screen is
// back in front, with the bar, and takes the shake.
TEST_F(ShakeCycleTest, TheLaunchedIntroHidesTheStatusBarUntilItEnds)
{
    for (double height : { 568.0, 480.0 }) {
        for (bool launched : { true, false }) {
            SCOPED_TRACE(std::to_string(static_cast<int>(height)) + (launched ? " launched" : " shown in a window already up"));
            TearDown();
            SetUp();
            transport().autoAnswer(std::string(host) + "/api/v2/prizeconfig", { 200, R"({"remaincount":4})" });
            transport().autoAnswer(std::string(host) + "/api/v2/shakeprizenotlogin",
                { 200, R"({"status":1,"price":2,"apikey":"k","remaincount":3})" });
            base::DeviceProfile::setCurrent(base::DeviceProfile::phone(height));
            // No recorded version, so the launch shows the intro.
            state->versions().oldCurrVersion = std::nullopt;
            std::shared_ptr<ui::ViewController> top;
            if (launched) {
                ui::Application::resetForTesting();
                ASSERT_TRUE(launchApp());
                top = ui::Application::shared().keyWindow()->rootViewController();
            } else {
                window = ui::Window::create(ui::Screen::main().bounds());
                window->makeKeyAndVisible();
                screen = app::QNHomeCenterVCL::create();
                root = kd::KDNavigationViewCTL::create(screen);
                window->setRootViewController(root);
                top = root;
            }
            // The tip of a request this fixture has no host for goes before a finger ends the intro.
            clock().advance(3);
            auto intro = top->presentedViewController();
            ASSERT_TRUE(intro);
            EXPECT_EQ(intro->className(), height > 500 ? "QNLauchRotateVCL" : "QNLaunchVCL");
            // The intro must have fully appeared before the status bar is checked.
            EXPECT_EQ(intro->appearance(), ui::ViewController::Appearance::Appeared);
            EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
            // The shake tab's title text is not on screen while the intro covers it.
            EXPECT_TRUE(testing_support::screenText().find("摇红包") == std::string::npos);

            if (auto wheel = std::dynamic_pointer_cast<QNLauchRotateVCL>(intro)) {
                // Three turns of the wheel end that intro.
                for (int turn = 0; turn < 3; ++turn) {
                    wheel->roateImageView();
                    clock().advance(1);
                }
            } else {
                // Paged to the last picture, which a tap anywhere ends.
                auto pictures = std::dynamic_pointer_cast<QNLaunchVCL>(intro);
                ASSERT_TRUE(pictures);
                // Scrolls the pictures straight to the last page's offset.
                pictures->scrollView()->setContentOffset({ pictures->contentoffset(), 0 });
                auto const& shown = ui::Screen::main().bounds();
                // Taps the middle of the key window.
                ui::Input::tapAt(ui::Application::shared().keyWindow(), { shown.midX(), shown.midY() });
                clock().advance(1);
            }
            EXPECT_FALSE(top->presentedViewController());
            EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
            // Only the launched app is shaken afterwards.
            if (launched) {
                ui::Input::shake();
                clock().advance(1);
                auto popup = ui::Application::shared().keyWindow()->viewWithTag(QNHomeCenterVCL::getFendraTag);
                ASSERT_TRUE(popup);
                EXPECT_TRUE(popup->findByText("领取红包"));
            }
        }
    }
}

// The shake screen takes shakes only while it is in front. On another tab, or under a deal page
// opened over the tabs, a shake plays no sound, asks the server for no draw and opens no popup;
// back on the shake tab the next shake draws.
TEST_F(ShakeCycleTest, AShakeAwayFromTheShakeScreenDoesNothing)
{
    // Auto-answers keep every draw that does go out answered.
    transport().autoAnswer(std::string(host) + "/api/v2/prizeconfig", { 200, R"({"remaincount":4})" });
    transport().autoAnswer(std::string(host) + "/api/v2/shakeprizenotlogin",
        { 200, R"({"status":1,"price":2,"apikey":"k","remaincount":3})" });
    ui::Application::resetForTesting();
    ASSERT_TRUE(launchApp());
    // The tip of a request this fixture has no host for goes before a finger touches the tabs.
    clock().advance(3);
    auto shown = ui::Application::shared().keyWindow();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shown->rootViewController());
    ASSERT_TRUE(navigation);
    auto tabs = std::dynamic_pointer_cast<QNHomeTabVCL>(navigation->topViewController());
    ASSERT_TRUE(tabs);
    // Matches any URL containing the shakeprize path, so draws to shakeprizenotlogin count as
    // well.
    auto const draws = [&] {
        return std::count_if(transport().requests().begin(), transport().requests().end(),
            [](auto const& request) { return request.urlText().find("/api/v2/shakeprize") != std::string::npos; });
    };
    auto const popup = [&] { return shown->viewWithTag(QNHomeCenterVCL::getFendraTag); };

    struct Case {
        char const* where;
        char const* tab;
        bool dealPage;
    } const cases[] = {
        { "on 我的", "我的", false },
        { "on 特卖", "特卖", false },
        { "on a deal page opened from 特卖", "特卖", true },
        { "on a deal page opened from 摇红包", "摇红包", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.where);
        // Picks a tab by tapping its text.
        ASSERT_TRUE(testing_support::tapText(c.tab));
        clock().advance(1);
        if (c.dealPage) {
            // The deal page is opened by its standard identifier with dealId 42 and pushed onto
            // the navigation over the tabs.
            base::Dictionary params { { "_standard_identifier", base::Value("VelmoDealDetail@VelmoDealDetailVCL") }, { "dealId", base::Value(42) } };
            ASSERT_TRUE(VelmoForwardSegue::ForwardTo(base::Value(params), tabs->selectedVCL(), false));
            clock().advance(1);
            ASSERT_EQ(navigation->viewControllers().size(), 2u);
        }
        auto const sounds = played().size();
        auto const asked = draws();
        ui::Input::shake();
        clock().advance(1);
        // No sound, no draw and no popup while the shake screen is not in front.
        EXPECT_EQ(played().size(), sounds);
        EXPECT_EQ(draws(), asked);
        EXPECT_FALSE(popup());
        if (c.dealPage) {
            // Pops the deal page so the next case starts from the tabs.
            navigation->popViewController(false);
            clock().advance(1);
        }
    }

    // Back on the shake tab, the same shake draws once and opens the win popup.
    ASSERT_TRUE(testing_support::tapText("摇红包"));
    clock().advance(1);
    auto const asked = draws();
    ui::Input::shake();
    clock().advance(1);
    EXPECT_EQ(draws(), asked + 1);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(popup()->findByText("领取红包"));
}

} // namespace
