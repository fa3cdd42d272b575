/*
 * These tests drive the phone-binding page through the AccountPageTest fixture. Each test opens
 * the page with the forward singleton, fills its phone and code fields and calls its actions. It
 * then answers the faked request with reply and checks the tip, the alerts, the code button's
 * countdown and the session user. signIn puts a KDUserVo into the shared session. The page reads
 * that user when it builds the bind request, and reads it again when the answer arrives.
 */
#include "app/account/pages/QNPersonalAwakeAcountViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/account/pages/AccountPageTest.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class AwakeAccountPageTest : public AccountPageTest {
protected:
    std::shared_ptr<QNPersonalAwakeAcountViewCTL> open(base::Value params = base::Value::emptyDictionary())
    {
        // The page is opened through the singleton, not by constructing it. The one-second advance
        // lets the opening run before topPage reads the top of the stack.
        QNForwardSingleton::sharedInstance()->openAwakeAcountPage(params);
        clock().advance(1);
        return topPage<QNPersonalAwakeAcountViewCTL>();
    }
    static std::shared_ptr<KDUserVo> signIn(std::string id)
    {
        auto user = std::make_shared<KDUserVo>();
        user->userId = std::move(id);
        // The binding test expects this starting value of 1 to become 2 after a successful bind,
        // and to stay 1 otherwise.
        user->userStatus = 1;
        VelmoDataModelSingleton::sharedInstance()->session().user = user;
        return user;
    }
    void bind(QNPersonalAwakeAcountViewCTL& page)
    {
        // Eleven digits is the length the form accepts. A ten- or twelve-digit number stops at
        // phoneLengthText before anything is sent.
        page.phoneField()->setText("13700000000");
        page.phoneCodeField()->setText("123456");
        page.awakeUsersAcount();
    }
};

TEST_F(AwakeAccountPageTest, TheStatusParameterChoosesTheWording)
{
    // With no parameters, the page uses the verification wording and is presented modally.
    auto page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->headerText(), "为保护账号安全，您需要先通过手机验证");
    EXPECT_EQ(page->titleView()->text(), "账号激活");
    EXPECT_TRUE(page->isModelViewCTL());
    // The first page is dismissed so the reopened page is the one on top.
    navigation->dismissViewController(false);
    clock().advance(1);
    page = open(base::Dictionary { { "status", "绑定手机" } });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->headerText(), "为了您的账户安全，需要绑定手机号码后，才能继续完成签到");
    EXPECT_EQ(page->titleView()->text(), "手机号码绑定");
}

TEST_F(AwakeAccountPageTest, TheFormIsCheckedBeforeAnythingIsSent)
{
    struct Case {
        char const* phone;
        char const* code;
        char const* tip;
    };
    // The first case has a valid code but a short phone and still gets the phone tip, so the phone
    // is checked before the code. The second case, a twelve-digit phone with no code, confirms
    // this order.
    Case const cases[] = {
        { "1370000000", "123456", smsform::phoneLengthText },
        { "137000000000", "", smsform::phoneLengthText },
        { "13700000000", "", smsform::codeMissingText },
        // Blanks of every kind count for nothing.
        { "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000", "123456", smsform::phoneLengthText },
        { "13700000000", "\u3000\u00a0", smsform::codeMissingText },
    };
    signIn("10003");
    auto page = open();
    ASSERT_TRUE(page);
    for (auto const& c : cases) {
        clearTip(*page);
        page->phoneField()->setText(c.phone);
        page->phoneCodeField()->setText(c.code);
        page->awakeUsersAcount();
        EXPECT_EQ(tipText(), c.tip) << c.phone;
    }
    // None of the rejected forms reached the transport.
    EXPECT_TRUE(transport().requests().empty());
}

// Ending the form's editing takes the keyboard away and brings the form back to its top.
TEST_F(AwakeAccountPageTest, EndingTheFieldsEditingScrollsBackToTheTop)
{
    signIn("10003");
    auto page = open();
    ASSERT_TRUE(page);
    auto table = page->tableView();
    ASSERT_TRUE(table);
    ASSERT_TRUE(page->phoneCodeField()->becomeFirstResponder());
    table->setContentOffset({ 0, 40 });
    page->endFieldViewEditting();
    EXPECT_FALSE(page->phoneCodeField()->isFirstResponder());
    EXPECT_EQ(table->contentOffset().y, 0);
}

// Unlike the register page, the button reads "60s" as soon as the request leaves, with no reply
// yet. A 400 reply shows its message in an alert but does not stop the count.
TEST_F(AwakeAccountPageTest, TheCountStartsWithTheTapEvenWhenTheRequestFails)
{
    auto page = open();
    ASSERT_TRUE(page);
    page->phoneField()->setText("1370000000");
    page->getShortMessage();
    EXPECT_EQ(tipText(), smsform::phoneLengthText);
    EXPECT_TRUE(transport().requests().empty());

    clearTip(*page);
    page->phoneField()->setText("13700000000");
    page->getShortMessage();
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "60s");
    EXPECT_FALSE(page->btnGetCode()->isEnabled());
    reply(400, R"({"message":"手机号对应的用户已存在，请直接登录"})");
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), "手机号对应的用户已存在，请直接登录");
    clock().advance(59);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), "1s");
    // At "1s" the button still refuses, so the request count stays at one.
    page->getShortMessage();
    EXPECT_EQ(transport().requests().size(), 1u);
    clock().advance(1);
    EXPECT_EQ(page->btnGetCode()->currentTitle(), smsform::getCodeTitle);
    EXPECT_TRUE(page->btnGetCode()->isEnabled());
}

TEST_F(AwakeAccountPageTest, OnlyAnExplicitStatusZeroBindsTheSignedInUser)
{
    struct Case {
        int http;
        char const* body;
        char const* tip;
        bool bound;
    };
    // A status of 0 binds, as a number or as the string "0". A reply without a status shows its
    // message, or bindFailedText if there is none. An HTTP 400 shows networkErrorText whatever its
    // body says.
    Case const cases[] = {
        { 200, R"({"status":0,"message":"绑定成功"})", QNPersonalAwakeAcountViewCTL::boundText, true },
        { 200, R"({"status":"0"})", QNPersonalAwakeAcountViewCTL::boundText, true },
        { 200, R"({"message":"请稍后再试"})", "请稍后再试", false },
        { 200, R"({})", QNPersonalAwakeAcountViewCTL::bindFailedText, false },
        { 200, R"({"status":1,"message":"验证码错误"})", "验证码错误", false },
        { 400, R"({"message":"验证码错误"})", smsform::networkErrorText, false },
    };
    for (auto const& c : cases) {
        auto user = signIn("10003");
        auto page = open();
        ASSERT_TRUE(page) << c.body;
        bind(*page);
        // The bind request carries the signed-in user's id and the flag for_bind_phone_number=1.
        EXPECT_EQ(field("user_id"), "10003");
        EXPECT_EQ(field("for_bind_phone_number"), "1");
        reply(c.http, c.body);
        EXPECT_EQ(tipText(), c.tip) << c.body;
        EXPECT_EQ(user->phone.has_value(), c.bound) << c.body;
        EXPECT_EQ(user->userStatus, c.bound ? 2 : 1) << c.body;
        clock().advance(1);
        // One second after a successful bind the page has closed itself. After a failure it is
        // still presented.
        EXPECT_EQ(navigation->presentedViewController() == nullptr, c.bound) << c.body;
        clearTip(*page);
        navigation->dismissViewController(false);
        clock().advance(1);
    }
}

TEST_F(AwakeAccountPageTest, NoBindingWithoutTheUserWhoAskedForIt)
{
    auto page = open();
    ASSERT_TRUE(page);
    bind(*page);
    EXPECT_EQ(tipText(), QNPersonalAwakeAcountViewCTL::signInFirstText);
    EXPECT_TRUE(transport().requests().empty());

    // Signed out, or another user signed in, while the request was on its way.
    for (char const* after : { "", "10002" }) {
        clearTip(*page);
        auto asked = signIn("10003");
        bind(*page);
        // The first bind in this test sent nothing. The first loop pass therefore sees one
        // request, and the second pass sees two.
        ASSERT_EQ(transport().requests().size(), 1u + (*after ? 1 : 0));
        if (*after)
            signIn(after);
        else
            VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
        // The answer arrives after the session has changed. The page refuses it, so neither the
        // user who asked nor the user now signed in gets a phone.
        reply(200, R"({"status":0,"message":"绑定成功"})");
        EXPECT_EQ(tipText(), QNPersonalAwakeAcountViewCTL::signInFirstText) << after;
        EXPECT_FALSE(asked->phone) << after;
        auto const& now = VelmoDataModelSingleton::sharedInstance()->session().user;
        EXPECT_TRUE(!now || !now->phone) << after;
    }
}

} // namespace
