/*
 * Tests for the shake-result popups. Each one is shown over a 320×568 superview in an on-screen
 * window, and the fixture's clock is advanced by QNResultView's show and dismiss durations to step
 * their animations. listen records the mask callbacks into events, each test appends its own
 * callbacks there too, and the order is compared whole. The tests cover where the card comes to
 * rest, which callbacks run at the tap versus after the dismissal, the failed popup's layout by
 * sign-in and share, and the verify-code popup's countdown, check button and keyboard lift.
 */
#include "app/envelopes/shake/QNCouponFendraView.h"
#include "app/envelopes/shake/QNFailFendraView.h"
#include "app/envelopes/shake/QNGetFendraView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/TextField.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;

namespace {

class ShakePopupTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The superview matches the 568-point height the resting-place arithmetic uses.
        superView = ui::View::create({ 0, 0, 320, 568 });
        window = testing_support::showOnScreen({ superView });
    }

    // Records the popup's callbacks in `events`, in the order they run.
    void listen(QNResultView& popup)
    {
        popup.setShowMaskView([this] { events.push_back("showMask"); });
        popup.setDismissMaskView([this] { events.push_back("dismissMask"); });
    }

    std::shared_ptr<ui::View> superView;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> events;
};

TEST_F(ShakePopupTest, TheCardDropsInToItsRestingPlace)
{
    auto won = QNGetFendraView::create({ 0, 0, 320, 1136 });
    auto coupon = QNCouponFendraView::create({ 0, 0, 320, 568 });
    for (auto const& popup : std::vector<std::shared_ptr<QNResultView>> { won, coupon }) {
        SCOPED_TRACE(popup->className());
        listen(*popup);
        events.clear();
        popup->readyForShow(superView);
        EXPECT_EQ(events, std::vector<std::string> { "showMask" });
        EXPECT_EQ(popup->superview(), superView);
        auto const card = popup->realView()->frame();
        // The card's resting y is its centred y on 568 plus half of originY. The won popup
        // (originY 0) is centred even in a 1136-high frame. The coupon popup (originY -40) rests
        // 20 points higher.
        double const centred = (568 - card.height()) / 2;
        EXPECT_DOUBLE_EQ(card.y(), centred + popup->originY() / 2);
        // The superview takes no touches while the show animation runs. They return after
        // showDuration.
        EXPECT_FALSE(superView->isUserInteractionEnabled());
        clock().advance(QNResultView::showDuration);
        EXPECT_TRUE(superView->isUserInteractionEnabled());
    }
    EXPECT_EQ(won->originY(), 0);
    EXPECT_EQ(coupon->originY(), -40);
}

TEST_F(ShakePopupTest, TheWonEnvelopeRunsItsCallbacksByTheWayItGoes)
{
    struct Case {
        char const* name;
        bool exchange;
        std::vector<std::string> atOnce;
        std::vector<std::string> atEnd;
        double cardX;
    };
    // Close moves the card to x 20 and droppedY at once, then runs dismissMask and close once the
    // dismissal ends. The main button runs exchange at once, slides the card to x -280, and ends
    // with close but no dismissMask.
    Case const cases[] = {
        { "close", false, {}, { "dismissMask", "close" }, 20 },
        { "main button", true, { "exchange" }, { "close" }, -280 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = QNGetFendraView::create({ 0, 0, 320, 1136 });
        listen(*popup);
        popup->setCloseCallBack([this] { events.push_back("close"); });
        popup->setExchangeCallBack([this] { events.push_back("exchange"); });
        popup->readyForShow(superView);
        clock().advance(QNResultView::showDuration);
        events.clear();

        EXPECT_TRUE(testing_support::tap((c.exchange ? popup->getOrShareBtn() : popup->closeBtn())));
        EXPECT_EQ(events, c.atOnce);
        EXPECT_EQ(popup->realView()->frame().x(), c.exchange ? -280 : 20);
        if (!c.exchange) {
            EXPECT_EQ(popup->realView()->frame().y(), QNResultView::droppedY);
        }
        clock().advance(QNResultView::dismissDuration);
        auto expected = c.atOnce;
        expected.insert(expected.end(), c.atEnd.begin(), c.atEnd.end());
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(popup->superview());
        // In both ways the popup leaves its superview and touches come back.
        EXPECT_TRUE(superView->isUserInteractionEnabled());
        events.clear();
    }
}

TEST_F(ShakePopupTest, TheFailedPopupEndsItsDismissalEvenWhenRemovedEarly)
{
    // Covers both buttons of the failed popup. The inner block drops the only strong reference
    // before the dismissal finishes.
    for (bool share : { false, true }) {
        SCOPED_TRACE(share);
        std::weak_ptr<QNFailFendraView> weak;
        {
            auto popup = QNFailFendraView::create({ 0, 0, 320, 1136 });
            weak = popup;
            listen(*popup);
            // Signed in and not yet shared, so the share button is shown and tappable.
            popup->resetViewButton(true, false);
            // The screen drops the popup by tag from these callbacks.
            popup->setCloseCallBack([this, popup = std::weak_ptr(popup)] {
                events.push_back("close");
                popup.lock()->removeFromSuperview();
            });
            popup->setShareCallBack([this] { events.push_back("share"); });
            popup->readyForShow(superView);
            clock().advance(QNResultView::showDuration);
            events.clear();
            EXPECT_TRUE(testing_support::tap((share ? popup->getOrShareBtn() : popup->closeBtn())));
        }
        EXPECT_EQ(events, std::vector<std::string> { share ? "share" : "close" });
        clock().advance(QNResultView::dismissDuration);
        // dismissMask still runs after the popup was removed and its last outside reference
        // dropped.
        EXPECT_EQ(events, (std::vector<std::string> { share ? "share" : "close", "dismissMask" }));
        EXPECT_TRUE(superView->isUserInteractionEnabled());
        // Kept alive only until just after its animation.
        clock().advance(0.1);
        EXPECT_FALSE(weak.lock());
        events.clear();
    }
}

TEST_F(ShakePopupTest, TheCouponPopupRunsEveryCallbackAtOnce)
{
    auto popup = QNCouponFendraView::create({ 0, 0, 320, 568 });
    listen(*popup);
    popup->setCloseCallBack([this] { events.push_back("close"); });
    popup->setExchangeCallBack([this] { events.push_back("exchange"); });
    popup->setCouponCloseCallBack([this] { events.push_back("couponClose"); });
    popup->readyForShow(superView);
    clock().advance(QNResultView::showDuration);
    events.clear();

    // couponClose runs at the tap, and dismissMask runs after dismissDuration.
    EXPECT_TRUE(testing_support::tap(popup->couponCloseBtn()));
    EXPECT_EQ(events, std::vector<std::string> { "couponClose" });
    clock().advance(QNResultView::dismissDuration);
    EXPECT_EQ(events, (std::vector<std::string> { "couponClose", "dismissMask" }));
    EXPECT_FALSE(popup->superview());
}

TEST_F(ShakePopupTest, TheFailedPopupIsLaidOutBySignInAndShare)
{
    struct Case {
        bool signedIn;
        bool shared;
        bool shareShown;
        bool textShown;
        bool closeMoved;
    };
    // The share button shows only when signed in and not yet shared. The fail text shows only when
    // signed out and not shared. The close button moves unless share is shown. Moving sets its y
    // to the text's bottom plus half the button's height and keeps x and size.
    Case const cases[] = {
        { false, false, false, true, true },
        { false, true, false, false, true },
        { true, false, true, false, false },
        { true, true, false, false, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signedIn << c.shared);
        auto popup = QNFailFendraView::create({ 0, 0, 320, 1136 });
        auto const before = popup->closeBtn()->frame();
        popup->resetViewButton(c.signedIn, c.shared);
        EXPECT_EQ(popup->failTextLabel()->text(), QNFailFendraView::failText);
        EXPECT_EQ(!popup->getOrShareBtn()->isHidden(), c.shareShown);
        EXPECT_EQ(!popup->failTextLabel()->isHidden(), c.textShown);
        auto const text = popup->failTextLabel()->frame();
        auto const after = popup->closeBtn()->frame();
        double const moved = text.y() + text.height() + before.height() / 2;
        EXPECT_EQ(after.y(), c.closeMoved ? moved : before.y());
        EXPECT_EQ(after.x(), before.x());
        EXPECT_EQ(after.size, before.size);
    }
}

class VerifyCodeTest : public ShakePopupTest {
protected:
    void SetUp() override
    {
        ShakePopupTest::SetUp();
        // Each verify test starts with the popup fully shown and counts request callbacks.
        popup = QNVerifyCodeView::create({ 0, 0, 320, 568 });
        popup->setRequestCallBack([this] { ++requests; });
        popup->readyForShow(superView);
        clock().advance(QNResultView::showDuration);
    }
    std::string askText() { return popup->verifyBtnLabel()->text(); }

    std::shared_ptr<QNVerifyCodeView> popup;
    int requests = 0;
};

TEST_F(VerifyCodeTest, TheAskButtonCountsDownSixtySecondsThenReturns)
{
    EXPECT_EQ(askText(), "获取验证码");
    EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
    // The first tap sends one request, shows 60 s and disables the button.
    EXPECT_EQ(askText(), "60 s");
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(popup->getVerifyBtn()->isUserInteractionEnabled());

    clock().advance(1);
    EXPECT_EQ(askText(), "59 s");
    // Asking again mid-countdown neither requests nor restarts the count.
    popup->requestVerifyCode(*popup->getVerifyBtn()); // a second ask while counting
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(askText(), "59 s");

    clock().advance(58);
    EXPECT_EQ(askText(), "1 s");
    EXPECT_FALSE(popup->getVerifyBtn()->isUserInteractionEnabled());
    clock().advance(1);
    // After 60 seconds in all, the idle title returns, the button is enabled again and the timer
    // is invalidated.
    EXPECT_EQ(askText(), "获取验证码");
    EXPECT_TRUE(popup->getVerifyBtn()->isUserInteractionEnabled());
    EXPECT_FALSE(popup->countdownTimer()->isValid());

    EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
    EXPECT_EQ(askText(), "60 s");
    EXPECT_EQ(requests, 2);
}

TEST_F(VerifyCodeTest, TheCountdownStopsWhenThePopupCloses)
{
    int closed = 0;
    popup->setCloseCallBack([&] { ++closed; });
    EXPECT_TRUE(testing_support::tap(popup->getVerifyBtn()));
    clock().advance(3);
    EXPECT_TRUE(testing_support::tap(popup->closeBtn()));
    EXPECT_EQ(closed, 1);
    // Closing stops the countdown timer.
    EXPECT_FALSE(popup->countdownTimer()->isValid());

    // Removed by tag without a close: the timer stops too.
    auto other = QNVerifyCodeView::create({ 0, 0, 320, 568 });
    other->readyForShow(superView);
    clock().advance(QNResultView::showDuration);
    EXPECT_TRUE(testing_support::tap(other->getVerifyBtn()));
    auto timer = other->countdownTimer();
    // Removal alone also invalidates the timer. It is held here so it can be checked after
    // removal.
    other->removeFromSuperview();
    EXPECT_FALSE(timer->isValid());
}

TEST_F(VerifyCodeTest, ConfirmingDisablesTheButtonBeforeTheCheck)
{
    std::optional<bool> enabledDuringCheck;
    popup->setCheckCallBack([&] { enabledDuringCheck = popup->checkBtn()->isUserInteractionEnabled(); });
    popup->setCheckingStatus(false);
    popup->freshCheckButtonStatus();
    EXPECT_TRUE(popup->checkBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(testing_support::tap(popup->checkBtn()));
    // The button is already disabled when the check callback runs, so a second tap cannot start
    // another check. The popup stays shown.
    EXPECT_EQ(enabledDuringCheck, false);
    EXPECT_TRUE(popup->checkingStatus());
    EXPECT_EQ(popup->superview(), superView);
}

TEST_F(VerifyCodeTest, TypingRaisesTheCardByFortyFivePoints)
{
    double const resting = popup->realView()->frame().y();
    // At rest the card sits 20 points above centre on 568.
    EXPECT_DOUBLE_EQ(resting, (568 - popup->realView()->frame().height()) / 2 - 20);
    popup->textFieldShouldBeginEditing(*popup->verifyCodeTextField());
    // Beginning to edit raises the card 45 points, and hideKeyboard puts it back.
    EXPECT_DOUBLE_EQ(popup->realView()->frame().y(), resting - 45);
    popup->hideKeyboard();
    EXPECT_DOUBLE_EQ(popup->realView()->frame().y(), resting);
}

} // namespace
