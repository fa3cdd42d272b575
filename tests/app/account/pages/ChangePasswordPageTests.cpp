#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNPersonalChangePasswordViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScreenText.h"
#include "tests/app/account/pages/AccountPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class ChangePasswordPageTest : public AccountPageTest {
protected:
    // The road a person takes: the account sign-in page, then its "忘记密码" link.
    std::shared_ptr<QNPersonalChangePasswordViewCTL> open()
    {
        QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
        clock().advance(1);
        auto login = topPage<QNAcountLoginVCL>();
        if (!login)
            return nullptr;
        // A real tap: nothing may cover the button.
        if (!ui::Input::tap(ui::findShownViewWithText("忘记密码")))
            return nullptr;
        clock().advance(1);
        return topPage<QNPersonalChangePasswordViewCTL>();
    }
    static void fill(QNPersonalChangePasswordViewCTL& page, std::string phone, std::string code, std::string password, std::string repeat)
    {
        page.phoneField()->setText(std::move(phone));
        page.phoneCodeField()->setText(std::move(code));
        page.passwordField()->setText(std::move(password));
        page.cpasswordField()->setText(std::move(repeat));
    }
    // Sends a valid form and answers it with status 201.
    void changePassword(QNPersonalChangePasswordViewCTL& page)
    {
        fill(page, "13800138000", "123456", "xinmima88", "xinmima88");
        page.modifyPasswdAction();
        reply(200, R"({"status":201,"message":"密码修改成功"})");
    }
    static void signIn()
    {
        auto user = std::make_shared<KDUserVo>();
        user->userId = "10001";
        user->token = "tok-1";
        VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }
};

TEST_F(ChangePasswordPageTest, TheFormIsCheckedInOrderAndSentAsItStands)
{
    struct Case {
        std::string phone, code, password, repeat;
        char const* tip; // nullptr: sent
    };
    Case const cases[] = {
        { "1380013800", "1", "secret", "secret", smsform::phoneLengthText },
        { "13800138000", "", "secret", "secret", smsform::codeMissingText },
        { "13800138000", "1", "12345", "12345", smsform::passwordLengthText },
        { "13800138000", "1", std::string(25, 'x'), std::string(25, 'x'), smsform::passwordLengthText },
        { "13800138000", "1", "secret", "secre", smsform::passwordMismatchText },
        { "13800138000", "1", "secret", "other1", smsform::passwordMismatchText },
        { "13800138000", "654321", "secret", "secret", nullptr },
        // Blanks of every kind count for nothing, and the phone and code are sent without them.
        { "13800138000", "1", "\u3000\u3000\u3000\u3000\u3000\u3000", "\u3000\u3000\u3000\u3000\u3000\u3000", smsform::passwordLengthText },
        { "\u300013800138000 ", "654321\u00a0", "secret", "secret", nullptr },
    };
    auto page = open();
    ASSERT_TRUE(page);
    for (auto const& c : cases) {
        clearTip(*page);
        fill(*page, c.phone, c.code, c.password, c.repeat);
        auto const sent = transport().requests().size();
        page->modifyPasswdAction();
        if (c.tip) {
            EXPECT_EQ(tipText(), c.tip) << c.password << "/" << c.repeat;
            EXPECT_EQ(transport().requests().size(), sent);
            continue;
        }
        ASSERT_EQ(transport().requests().size(), sent + 1);
        auto const& fields = transport().last().request.fields;
        std::vector<std::pair<std::string, std::string>> const expected {
            { "phone_number", "13800138000" }, { "phone_confirmation", "654321" }, { "password", "secret" },
            { "cpassword", "secret" }, { "source", "fendra" }
        };
        EXPECT_EQ(fields, expected);
    }
}

// Every code request that gets a reply starts the 60-second countdown, a refused one too, and
// counts in the grey sending look, as after a code that went out; only a request that gets no
// reply leaves the button ready (yellow) at once.
TEST_F(ChangePasswordPageTest, EveryAnsweredCodeRequestCountsDownOnlyNoReplyLeavesTheButtonReady)
{
    // The yellow ready look is a picture behind the title; the sending look has none.
    auto looksReady = [](ui::Button const& button) { return button.currentBackgroundImage() != nullptr; };
    auto page = open();
    ASSERT_TRUE(page);
    page->phoneField()->setText("13700000000");
    ASSERT_TRUE(looksReady(*page->btnGetCode()));
    ASSERT_TRUE(testing_support::tap(page->btnGetCode()));
    EXPECT_EQ(field("registered"), "true");
    reply(400, R"({"message":"该手机号尚未注册"})");
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), smsform::noticeTitle);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), "该手机号尚未注册");
    ASSERT_TRUE(testing_support::tapAlertButton("确定"));
    EXPECT_FALSE(page->btnGetCode()->isEnabled());
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "60s");
    EXPECT_FALSE(looksReady(*page->btnGetCode()));
    clock().advance(59);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "1s");
    EXPECT_FALSE(looksReady(*page->btnGetCode()));
    clock().advance(1);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), smsform::getCodeTitle);
    EXPECT_TRUE(page->btnGetCode()->isEnabled());
    EXPECT_TRUE(looksReady(*page->btnGetCode()));

    // A refusal of another status counts down as well, after its tip.
    clearTip(*page);
    auto const sent = transport().requests().size();
    ASSERT_TRUE(testing_support::tap(page->btnGetCode()));
    reply(500, R"({"message":"服务繁忙"})");
    EXPECT_EQ(tipText(), "服务繁忙");
    clock().advance(1);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "59s");
    EXPECT_FALSE(page->btnGetCode()->isEnabled());
    EXPECT_FALSE(looksReady(*page->btnGetCode()));
    clock().advance(59);
    EXPECT_EQ(transport().requests().size(), sent + 1);

    // No reply at all: the button is ready again at once.
    clearTip(*page);
    ASSERT_TRUE(testing_support::tap(page->btnGetCode()));
    transport().fail(net::FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(page->countdown()->isCounting());
    EXPECT_EQ(page->btnGetCode()->currentTitle(), smsform::getCodeTitle);
    EXPECT_TRUE(page->btnGetCode()->isEnabled());
    EXPECT_TRUE(looksReady(*page->btnGetCode()));

    clearTip(*page);
    ASSERT_TRUE(testing_support::tap(page->btnGetCode()));
    reply(201, R"({"status":201,"message":"验证码已发送"})");
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "60s");
    EXPECT_FALSE(looksReady(*page->btnGetCode()));
    // The page keeps counting while another page covers it.
    clock().advance(30);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "30s");
}

TEST_F(ChangePasswordPageTest, WithoutASignedInUserTheAlertLeadsBackToTheSignInPage)
{
    auto page = open();
    ASSERT_TRUE(page);
    changePassword(*page);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    auto alert = ui::AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "修改密码成功");
    EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(0)));
    clock().advance(1);
    EXPECT_TRUE(topPage<QNAcountLoginVCL>());
    EXPECT_EQ(transport().requests().size(), 1u);
}

// No control calls it; it goes back as the bar's back button does.
TEST_F(ChangePasswordPageTest, CancelGoesBackToTheSignInPage)
{
    auto page = open();
    ASSERT_TRUE(page);
    page->btnCancel();
    clock().advance(1);
    EXPECT_TRUE(topPage<QNAcountLoginVCL>());
}

TEST_F(ChangePasswordPageTest, ASignedInUserIsSignedOutWhateverTheLogoutReply)
{
    struct Case {
        char const* what;
        bool answered;
        int status;
        bool signedOut;
        char const* tip; // the refusal's tip comes first; tips don't stack
    };
    Case const cases[] = {
        { "logout 200", true, 200, true, "退出成功" },
        { "logout 500", true, 500, true, smsform::networkErrorText },
        { "no reply", false, 0, false, nullptr },
    };
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        int const postsBefore = posts(QNPersonalChangePasswordViewCTL::logoutNotification);
        int const changesBefore = posts(passport::favoriteDealDidChangeNotification);
        signIn();
        auto page = open();
        ASSERT_TRUE(page) << c.what;
        changePassword(*page);
        ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u) << c.what;
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::visibleAlerts()[0]->buttonTitleAtIndex(0)));
        EXPECT_EQ(field("_method"), "DELETE") << c.what;
        if (c.answered)
            reply(c.status, R"({"status":200})");
        else {
            transport().fail(net::FakeTransport::Failure::NoConnection);
            base::RunLoop::main().runUntilIdle();
        }
        EXPECT_EQ(!VelmoDataModelSingleton::sharedInstance()->session().user, c.signedOut) << c.what;
        EXPECT_EQ(posts(QNPersonalChangePasswordViewCTL::logoutNotification) - postsBefore, c.signedOut ? 1 : 0) << c.what;
        // The lists drawn while signed in are told the user changed, so their hearts go grey.
        EXPECT_EQ(posts(passport::favoriteDealDidChangeNotification) - changesBefore, c.signedOut ? 1 : 0) << c.what;
        if (c.tip) {
            EXPECT_EQ(tipText(), c.tip) << c.what;
        }
        navigation->dismissViewController(false);
        clock().advance(1);
        clearTip(*page);
    }
}

// A 2xx reply without status 201 changes nothing and shows nothing, message or not; a refusal
// with HTTP 400 shows the server's message.
TEST_F(ChangePasswordPageTest, AReplyWithoutStatus201ChangesNothingOnlyA400IsExplained)
{
    signIn();
    auto page = open();
    ASSERT_TRUE(page);
    fill(*page, "13800138000", "000000", "xinmima88", "xinmima88");
    for (char const* body : { R"({"status":400})", R"({"status":400,"message":"验证码错误"})" }) {
        SCOPED_TRACE(body);
        page->modifyPasswdAction();
        reply(200, body);
        EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
        EXPECT_EQ(tipText(), "");
        EXPECT_FALSE(loadingShown());
        EXPECT_TRUE(VelmoDataModelSingleton::sharedInstance()->session().user);
    }

    page->modifyPasswdAction();
    reply(400, R"({"message":"验证码错误"})");
    EXPECT_EQ(tipText(), "验证码错误");
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

} // namespace
