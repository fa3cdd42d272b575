/*
 * These tests drive the sign-up page. Each test reaches it the way a person does, through the
 * account sign-in page, then fills the four fields and calls the page's actions. It answers the
 * faked requests with reply and checks the tips, alerts, loading pop-up, countdown button and the
 * session user. One successful sign-up leads to a follow-up sign-in request with the same phone
 * and password. The sign-in flow closes only after that second request is answered. A separate
 * test checks the page's static base-36 conversion.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNPersonalRegisterViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "platform/base/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/WebView.h"
#include "tests/app/account/pages/AccountPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class RegisterPageTest : public AccountPageTest {
protected:
    // The road a person takes: the account sign-in page, then its "注册" button.
    std::shared_ptr<QNPersonalRegisterViewCTL> open()
    {
        // Opening goes through the sign-in page, so a failed step returns nullptr and the callers'
        // ASSERT_TRUE stops the test.
        QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
        clock().advance(1);
        auto login = topPage<QNAcountLoginVCL>();
        if (!login)
            return nullptr;
        // A real tap: nothing may cover the button.
        if (!ui::Input::tap(ui::findShownViewWithText("注册")))
            return nullptr;
        clock().advance(1);
        return topPage<QNPersonalRegisterViewCTL>();
    }
    static void fill(QNPersonalRegisterViewCTL& page, std::string phone, std::string code, std::string password, std::string repeat)
    {
        page.phoneField()->setText(std::move(phone));
        page.phoneCodeField()->setText(std::move(code));
        // The third field receives the password and the fourth the repeat, matching the password
        // and password_confirmation request fields checked below.
        page.codeField()->setText(std::move(password));
        page.passwordField()->setText(std::move(repeat));
    }
    // value_or("") lets a button without a title compare as an empty string.
    std::string buttonTitle(QNPersonalRegisterViewCTL& page) { return page.btnGetCode()->currentTitle().value_or(""); }
};

TEST_F(RegisterPageTest, TheFormIsCheckedInOrderBeforeAnythingIsSent)
{
    struct Case {
        char const* what;
        std::string phone, code, password, repeat;
        bool decline;
        char const* tip; // nullptr: sent
    };
    // Twenty-four characters is accepted and twenty-five refused, as five is refused and six
    // accepted. Passwords of 6 to 24 characters pass.
    std::string const p24(24, 'p');
    Case const cases[] = {
        { "10 digits", "1380013800", "", "", "", false, smsform::phoneLengthText },
        { "12 digits", "138001380000", "123456", "secret", "secret", false, smsform::phoneLengthText },
        { "no code", "13800138000", "", "secret", "secret", false, smsform::codeMissingText },
        { "5 characters", "13800138000", "1", "12345", "12345", false, smsform::passwordLengthText },
        { "25 characters", "13800138000", "1", std::string(25, 'p'), std::string(25, 'p'), false, smsform::passwordLengthText },
        { "repeat differs", "13800138000", "1", "secret", "secreT", false, smsform::passwordMismatchText },
        { "repeat too short", "13800138000", "1", "secret", "secre", false, smsform::passwordMismatchText },
        { "agreement declined", "13800138000", "1", "secret", "secret", true, QNPersonalRegisterViewCTL::agreementDeclinedText },
        { "any 11 characters, 24", "1380013800a", "1", p24, p24, false, nullptr },
        { "6 characters", "13800138000", "1", "secret", "secret", false, nullptr },
        // Blanks of every kind count for nothing.
        { "11 blanks", std::string(11, ' '), "1", "secret", "secret", false, smsform::phoneLengthText },
        { "blank code", "13800138000", "\u3000\u00a0", "secret", "secret", false, smsform::codeMissingText },
        { "six full-width blanks", "13800138000", "1", "\u3000\u3000\u3000\u3000\u3000\u3000", "\u3000\u3000\u3000\u3000\u3000\u3000",
            false, smsform::passwordLengthText },
        { "a password with a blank at an end is taken as typed", "13800138000", "1", "\u3000secre", "\u3000secre", false,
            nullptr },
        { "repeated without its blank", "13800138000", "1", "\u3000secret", "secret", false, smsform::passwordMismatchText },
    };
    auto page = open();
    ASSERT_TRUE(page);
    for (auto const& c : cases) {
        clearTip(*page);
        // changetheButtonImage toggles isPressed, so after this line isPressed equals decline. A
        // pressed agreement means declined, which is checked only after the passwords match.
        if (page->isPressed() != c.decline)
            page->changetheButtonImage();
        fill(*page, c.phone, c.code, c.password, c.repeat);
        auto const sent = transport().requests().size();
        page->registerUser();
        if (c.tip) {
            EXPECT_EQ(tipText(), c.tip) << c.what;
            EXPECT_EQ(transport().requests().size(), sent) << c.what;
            continue;
        }
        ASSERT_EQ(transport().requests().size(), sent + 1) << c.what;
        // These accepted cases carry no outer blanks, so each field is sent exactly as typed.
        // "1380013800a" shows that the phone check counts length, not digits.
        EXPECT_EQ(field("phone_number"), c.phone) << c.what;
        EXPECT_EQ(field("phone_confirmation"), c.code) << c.what;
        EXPECT_EQ(field("password"), c.password) << c.what;
        EXPECT_EQ(field("password_confirmation"), c.repeat) << c.what;
        // Each request that was sent is failed and the loop drained, so the next case starts with
        // nothing pending.
        transport().fail(net::FakeTransport::Failure::NoConnection);
        base::RunLoop::main().runUntilIdle();
    }
}

TEST_F(RegisterPageTest, TheCodeButtonCountsDownFromTheReplyAndCanBeUsedAgainAfterSixtySeconds)
{
    auto page = open();
    ASSERT_TRUE(page);
    page->phoneField()->setText("1390000000");
    page->getShortMessage();
    EXPECT_EQ(tipText(), smsform::phoneLengthText);
    EXPECT_TRUE(transport().requests().empty());

    clearTip(*page);
    page->phoneField()->setText("13900000000");
    page->getShortMessage();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(field("registered"), "false");
    // Until the reply arrives the button shows sendingTitle and is disabled, even five seconds
    // later.
    EXPECT_EQ(buttonTitle(*page), smsform::sendingTitle);
    EXPECT_FALSE(page->btnGetCode()->isEnabled());
    // The count waits for the reply.
    clock().advance(5);
    EXPECT_EQ(buttonTitle(*page), smsform::sendingTitle);

    // A 2xx reply without status 201 counts as a failure, yet the count runs.
    reply(200, R"({"message":"ok"})");
    EXPECT_EQ(tipText(), smsform::codeFailedText);
    EXPECT_EQ(buttonTitle(*page), "60s");
    clock().advance(1);
    EXPECT_EQ(buttonTitle(*page), "59s");
    // A tap during the count sends nothing, so the request count stays at one.
    page->getShortMessage();
    EXPECT_EQ(transport().requests().size(), 1u);
    clock().advance(58);
    EXPECT_EQ(buttonTitle(*page), "1s");
    EXPECT_FALSE(page->btnGetCode()->isEnabled());
    clock().advance(1);
    EXPECT_EQ(buttonTitle(*page), smsform::getCodeTitle);
    EXPECT_TRUE(page->btnGetCode()->isEnabled());

    clearTip(*page);
    page->getShortMessage();
    EXPECT_EQ(transport().requests().size(), 2u);
    reply(201, R"({"status":201,"message":"验证码已发送，请注意查收短信"})");
    EXPECT_EQ(tipText(), "验证码已发送，请注意查收短信");
}

TEST_F(RegisterPageTest, LeavingDuringTheCountAndComingBackNeverLeavesTheButtonDead)
{
    auto page = open();
    ASSERT_TRUE(page);
    page->phoneField()->setText("13900000000");
    page->getShortMessage();
    reply(201, R"({"status":201,"message":"已发送"})");
    clock().advance(10);
    // The reply came 10 seconds ago, so the button reads 60 − 10 = 50.
    EXPECT_EQ(buttonTitle(*page), "50s");

    // The agreement page covers the form; the count picks up from the clock on return.
    page->userProtocol();
    clock().advance(1);
    ASSERT_NE(page->navigationController()->presentedViewController(), nullptr);
    clock().advance(20);
    // While the agreement page covers the form, the title is not redrawn and stays "50s".
    EXPECT_EQ(buttonTitle(*page), "50s");
    page->navigationController()->dismissViewController(false);
    clock().advance(1); // 32 s after the reply
    // 10 + 1 + 20 + 1 = 32 seconds after the reply, so the title is 60 − 32 = 28 on return.
    EXPECT_EQ(buttonTitle(*page), "28s");

    // Away past the end: back as a ready button.
    page->userProtocol();
    // Sixty-one seconds away passes the end of the count, so the button comes back ready and a tap
    // sends a second request.
    clock().advance(60);
    page->navigationController()->dismissViewController(false);
    clock().advance(1);
    EXPECT_EQ(buttonTitle(*page), smsform::getCodeTitle);
    EXPECT_TRUE(page->btnGetCode()->isEnabled());
    page->getShortMessage();
    EXPECT_EQ(transport().requests().size(), 2u);
}

TEST_F(RegisterPageTest, ACodeRequestThatFailsStartsNoCount)
{
    struct Case {
        int status;
        char const* body;
        char const* alert; // nullptr: the network tip
    };
    // The first 400 message is shown as the page's own registeredText. Another 400 alerts the
    // server's message, and a 500 with a body that is not JSON gives the network tip.
    Case const cases[] = {
        { 400, R"({"message":"手机号对应的用户已存在，请直接登录"})", QNPersonalRegisterViewCTL::registeredText },
        { 400, R"({"message":"手机号格式不正确"})", "手机号格式不正确" },
        { 500, "oops", nullptr },
    };
    auto page = open();
    ASSERT_TRUE(page);
    page->phoneField()->setText("13800138000");
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        clearTip(*page);
        page->getShortMessage();
        reply(c.status, c.body);
        if (c.alert) {
            ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u) << c.body;
            EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), smsform::noticeTitle);
            EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), c.alert);
        } else {
            EXPECT_EQ(tipText(), smsform::networkErrorText);
        }
        // None of these failures starts the count, so the button can be tapped again at once.
        EXPECT_FALSE(page->countdown()->isCounting()) << c.body;
        EXPECT_EQ(buttonTitle(*page), smsform::getCodeTitle);
        EXPECT_TRUE(page->btnGetCode()->isEnabled());
    }
}

TEST_F(RegisterPageTest, ARegisteredUserIsSignedInAndTheSignInFlowCloses)
{
    auto page = open();
    ASSERT_TRUE(page);
    fill(*page, "13900000000", "123456", "xinmima88", "xinmima88");
    page->registerUser();
    // The loading pop-up stays up from the tap until the reply.
    EXPECT_TRUE(loadingShown());
    reply(201, R"({"id":20001,"phone_number":"13900000000","access_token":"tok-new","invite_code":"MR0002","active_status":1})");
    EXPECT_FALSE(loadingShown());

    auto state = VelmoDataModelSingleton::sharedInstance();
    ASSERT_TRUE(state->session().user);
    // The numeric id in the reply is stored in the session as the string "20001".
    EXPECT_EQ(state->session().user->userId, "20001");
    EXPECT_EQ(state->session().user->token, "tok-new");
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    auto alert = ui::AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->message(), QNPersonalRegisterViewCTL::successText);
    // The success alert is told apart by its tag. Tapping its first button starts the follow-up
    // sign-in.
    EXPECT_EQ(alert->tag(), QNPersonalRegisterViewCTL::successAlertTag);

    // Closing the alert signs in with the same number and password.
    EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(0)));
    EXPECT_EQ(field("phone_number"), "13900000000");
    EXPECT_EQ(field("password"), "xinmima88");
    reply(200, R"({"id":20001,"phone_number":"13900000000","access_token":"tok-2","user_name":"13900000000","active_status":1})");
    EXPECT_EQ(state->session().user->token, "tok-2");
    EXPECT_EQ(state->session().user->name, "13900000000");
    // The sign-in reply replaces the token and name, and the typed password is kept in the
    // session.
    EXPECT_EQ(state->session().userPassword, "xinmima88");
    // The notification follows the dismissal of the sign-in flow.
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCheckLoginNotification), 0);
    clock().advance(1);
    // didCheckLoginNotification is posted only after the one-second advance that dismisses the
    // sign-in flow.
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCheckLoginNotification), 1);
    EXPECT_FALSE(navigation->presentedViewController());
}

// The phone and the code are taken without the blanks around them; the password as typed, and
// the sign-in after the sign-up uses that same password.
TEST_F(RegisterPageTest, ThePhoneAndCodeLoseTheirBlanksAndThePasswordIsKeptAsTyped)
{
    auto page = open();
    ASSERT_TRUE(page);
    fill(*page, " 13900000000\u3000", "\u00a0123456", "\u3000xinmima88", "\u3000xinmima88");
    // The form is sent through its visible button, not by calling registerUser.
    ASSERT_TRUE(testing_support::tapText("提交"));
    EXPECT_EQ(field("phone_number"), "13900000000");
    EXPECT_EQ(field("phone_confirmation"), "123456");
    EXPECT_EQ(field("password"), "\u3000xinmima88");
    EXPECT_EQ(field("password_confirmation"), "\u3000xinmima88");
    reply(201, R"({"id":20001,"phone_number":"13900000000","access_token":"tok-new"})");
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::visibleAlerts()[0]->buttonTitleAtIndex(0)));
    EXPECT_EQ(field("phone_number"), "13900000000");
    EXPECT_EQ(field("password"), "\u3000xinmima88");
    reply(200, R"({"id":20001,"phone_number":"13900000000","access_token":"tok-2","active_status":1})");
    auto state = VelmoDataModelSingleton::sharedInstance();
    ASSERT_TRUE(state->session().user);
    // The reply has no user_name, yet the name equals the phone number.
    EXPECT_EQ(state->session().user->name, "13900000000");
    EXPECT_EQ(state->session().userPassword, "\u3000xinmima88");
}

// The page's web-view callbacks: the loading pop-up while a page loads, gone once it has loaded,
// the failure text when it fails.
TEST_F(RegisterPageTest, AWebViewsLoadShowsOnThePage)
{
    auto page = open();
    ASSERT_TRUE(page);
    auto web = ui::WebView::create({ 0, 0, 320, 200 });
    // These callbacks are called by hand with a bare web view, so only the page's own reaction is
    // checked.
    page->webViewDidStartLoad(*web);
    EXPECT_TRUE(loadingShown());
    EXPECT_NE(ui::describeScreen().find(QNPersonalRegisterViewCTL::webLoadingText), std::string::npos) << ui::describeScreen();
    page->webViewDidFinishLoad(*web);
    EXPECT_FALSE(loadingShown());
    page->webViewDidStartLoad(*web);
    page->webViewDidFailLoadWithError(*web, ui::WebError {});
    // After a failure the pop-up stays shown, but its loading text is replaced by webFailedText.
    EXPECT_TRUE(loadingShown());
    auto const screen = ui::describeScreen();
    EXPECT_NE(screen.find(QNPersonalRegisterViewCTL::webFailedText), std::string::npos) << screen;
    EXPECT_EQ(screen.find(QNPersonalRegisterViewCTL::webLoadingText), std::string::npos) << screen;
}

TEST_F(RegisterPageTest, RefusalsShowTheServersMessageOrTheNetworkText)
{
    struct Case {
        char const* what;
        bool signIn;
        int status;
        char const* body;
        char const* tip;
    };
    Case const cases[] = {
        { "sign-up 400", false, 400, R"({"message":"验证码错误"})", "验证码错误" },
        { "sign-up 500", false, 500, R"({"message":"内部错误"})", smsform::networkErrorText },
        { "sign-in 401", true, 401, R"({"message":"手机号或密码错误"})", "手机号或密码错误" },
        { "sign-in 400", true, 400, R"({"message":"账号已冻结"})", "账号已冻结" },
        { "sign-in 503", true, 503, "", smsform::networkErrorText },
    };
    auto page = open();
    ASSERT_TRUE(page);
    fill(*page, "13900000000", "123456", "xinmima88", "xinmima88");
    for (auto const& c : cases) {
        clearTip(*page);
        ui::AlertView::resetForTesting();
        page->registerUser();
        if (c.signIn) {
            // A 201 reply carrying only an id still brings up the success alert. Tapping it sends
            // the sign-in request, whose reply is this case's.
            reply(201, R"({"id":20001})");
            ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
            EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::visibleAlerts()[0]->buttonTitleAtIndex(0)));
        }
        reply(c.status, c.body);
        EXPECT_EQ(tipText(), c.tip) << c.what;
        EXPECT_FALSE(loadingShown()) << c.what;
        // After any refusal, the loading pop-up is hidden and the sign-up page is still on top,
        // ready for the next case.
        EXPECT_EQ(topPage<QNPersonalRegisterViewCTL>(), page) << c.what;
    }
}

TEST(RegisterPageBase36, DigitsAndCapitalsCountOtherCharactersKeepTheirPlace)
{
    struct Case {
        char const* text;
        char const* decimal;
    };
    Case const cases[] = {
        { "", "0" },
        { "Z", "35" },
        { "10", "36" },
        { "a1", "1" },
        // 36^6 - 1 is past the 32-bit range.
        { "ZZZZZZ", "2147483647" },
        { "1Z", "71" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(QNPersonalRegisterViewCTL::trans36to10(c.text), c.decimal) << c.text;
}

} // namespace
