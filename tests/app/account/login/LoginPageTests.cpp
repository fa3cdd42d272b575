/*
 * Tests the phone sign-in page as the router opens it: in a sheet over a navigation window, with
 * the fake transport in place of the server. Each test opens the page, types into its phone and
 * password fields and calls userLoginCheckInput. It then either reads the alert raised by the
 * local checks, or answers the single request by hand and drains the main run loop. Results are
 * read from the session singleton, the shown tip, counts of posted notifications and the archived
 * state file.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Sandbox.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace app;

namespace {

class LoginPageTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        kd::HostTable::resetForTesting();
        QNForwardSingleton::resetForTesting();
        testing_support::openNavigationWindow(window, navigation);
        // One clock step lets the timed work from opening the window finish before any page is
        // presented.
        clock().advance(1);
    }
    void TearDown() override
    {
        QNForwardSingleton::resetForTesting();
        kd::HostTable::resetForTesting();
        // Puts the test bundle back after SetUp switched to the shipped resources.
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    // Opens the page through the router and returns the sheet's top page. It returns null when no
    // QNHomeNavigationViewCTL sheet was presented. account selects the account sign-in entry
    // instead of the phone one.
    std::shared_ptr<QNPersonalLoginViewCTL> open(base::Value params = base::Value::emptyDictionary(), bool account = false)
    {
        if (account)
            QNForwardSingleton::sharedInstance()->openQNAcountLoginPage(params);
        else
            QNForwardSingleton::sharedInstance()->openLoginPage(params);
        clock().advance(1);
        auto sheet = std::dynamic_pointer_cast<QNHomeNavigationViewCTL>(navigation->presentedViewController());
        if (!sheet)
            return nullptr;
        return std::dynamic_pointer_cast<QNPersonalLoginViewCTL>(sheet->topViewController());
    }
    static void type(QNPersonalLoginViewCTL& page, std::string name, std::string password)
    {
        page.phoneField()->setText(std::move(name));
        page.passwordField()->setText(std::move(password));
    }
    int posts(char const* name) const { return testing_support::postCount(name); }
    std::string tipText() const { return testing_support::shownTip(*window); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

// A case with alert set must raise exactly that alert and send nothing. A case without it must
// send one request whose first two fields are phone_number and password.
TEST_F(LoginPageTest, InputIsCheckedBeforeAnythingIsSent)
{
    struct Case {
        char const* name;
        std::string password;
        char const* alert; // nullptr: sent
        // What is sent when it differs from what was typed.
        char const* sentName = nullptr;
        char const* sentPassword = nullptr;
    };
    // Bounds traced: a two-character name is refused and a three-character one passes. Passwords
    // of 5 and 25 characters are refused, while 6 and 24 pass. Names and passwords made only of
    // blanks, or that shrink to two characters once blanks go, are refused.
    Case const cases[] = {
        { "ab", "secret", QNPersonalLoginViewCTL::shortNameText },
        { "abc", "12345", QNPersonalLoginViewCTL::passwordLengthText },
        { "abc", std::string(25, 'x'), QNPersonalLoginViewCTL::passwordLengthText },
        { "小红书", std::string(24, 'x'), nullptr },
        { "13800138000", "123456", nullptr },
        // Blanks of every kind count for nothing.
        { "\u3000\u3000\u3000\u3000", "secret", QNPersonalLoginViewCTL::shortNameText },
        { "\u00a0ab ", "secret", QNPersonalLoginViewCTL::shortNameText },
        { "abc", "\u3000\u3000\u3000\u3000\u3000\u3000", QNPersonalLoginViewCTL::passwordLengthText },
        // The name is sent without its blanks; a password goes as typed (a blank may be part of it).
        { "\u300013800138000 ", "\u00a0hongbao88\u3000", nullptr, "13800138000" },
    };
    auto page = open();
    ASSERT_TRUE(page);
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        // The request count before this case, so each case checks only its own send.
        auto const sent = transport().requests().size();
        type(*page, c.name, c.password);
        page->userLoginCheckInput();
        if (c.alert) {
            ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u) << c.name;
            EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), c.alert) << c.name;
            EXPECT_EQ(transport().requests().size(), sent) << c.name;
            // The app's text for the alert's one button, as a Chinese phone shows it.
            EXPECT_NE(testing_support::screenText().find(std::string("buttons \"确定\"")), std::string::npos) << testing_support::screenText();
            EXPECT_TRUE(testing_support::tapAlertButton("确定"));
        } else {
            EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << c.name;
            ASSERT_EQ(transport().requests().size(), sent + 1) << c.name;
            auto const& fields = transport().last().request.fields;
            EXPECT_EQ(fields[0], (std::pair<std::string, std::string> { "phone_number", c.sentName ? c.sentName : c.name }));
            EXPECT_EQ(fields[1], (std::pair<std::string, std::string> { "password", c.sentPassword ? c.sentPassword : c.password }));
            // Failing the pending request and draining the loop finishes it, so the page is idle
            // before the next case types again.
            transport().fail(net::FakeTransport::Failure::NoConnection);
            base::RunLoop::main().runUntilIdle();
        }
    }
}

// A phoneNumber parameter prefills the phone field, and an empty one leaves it empty. The page is
// modal and its sheet refuses the drag-back gesture.
TEST_F(LoginPageTest, PrefillsThePhoneNumberAndCannotBeDraggedBack)
{
    auto page = open(base::Dictionary { { "phoneNumber", "13912345678" } });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->phoneField()->text(), "13912345678");
    EXPECT_EQ(page->phoneField()->tag(), QNPersonalLoginViewCTL::phoneFieldTag);
    EXPECT_TRUE(page->passwordField()->isSecureTextEntry());
    EXPECT_TRUE(page->isModelViewCTL());
    auto sheet = std::dynamic_pointer_cast<kd::KDUINavigationController>(page->navigationController());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->canDragBack());
    // The first sheet is dismissed and the clock advanced so the dismissal completes before a
    // second page is opened.
    navigation->dismissViewController(false);
    clock().advance(1);
    auto empty = open(base::Dictionary { { "phoneNumber", "" } });
    EXPECT_EQ(empty->phoneField()->text(), "");
}

TEST_F(LoginPageTest, SignInStoresTheUserWithoutWritingThePasswordAndPostsAfterTheDismissal)
{
    auto page = open();
    type(*page, "13800138000", "hongbao88");
    page->userLoginCheckInput();
    // The view tagged 103900 must be on the window while the request is pending; the refusal test
    // checks it is gone once the reply arrives.
    EXPECT_TRUE(window->viewWithTag(103900));
    transport().respond(200, R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1","user_name":"小红","invite_code":"MR8K2Q","active_status":1})");
    base::RunLoop::main().runUntilIdle();

    auto state = VelmoDataModelSingleton::sharedInstance();
    ASSERT_TRUE(state->session().user);
    EXPECT_EQ(state->session().user->userId, "10001");
    EXPECT_EQ(state->session().user->password, "hongbao88");
    EXPECT_EQ(state->session().userPassword, "hongbao88");
    EXPECT_EQ(tipText(), "登录成功");
    // The notification waits for the end of the dismissal.
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCheckLoginNotification), 0);
    // One more clock step completes the dismissal; only then is the notification posted once, and
    // no sheet remains.
    clock().advance(1);
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCheckLoginNotification), 1);
    EXPECT_FALSE(navigation->presentedViewController());

    // The archived state has the user but never the password.
    bool found = false;
    // The archive is found by its file name anywhere under the temporary root. It must contain the
    // token and not the password text, and found ensures at least one file was checked.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(tempRoot())) {
        if (!entry.is_regular_file() || entry.path().filename() != "velmoiphone.dat")
            continue;
        found = true;
        auto text = base::FileManager::readText(entry.path().string()).value_or("");
        EXPECT_NE(text.find("tok-1"), std::string::npos);
        EXPECT_EQ(text.find("hongbao88"), std::string::npos);
    }
    EXPECT_TRUE(found);
}

// The go-back block gets the go-back params plus a loginOK key. This happens after the
// notification and one clock step, and a reply of only an id is enough to count as a sign-in.
TEST_F(LoginPageTest, AnOpenerWithACallbackHearsLoginOK)
{
    auto page = open();
    base::Value handedBack;
    page->setGoBackParams(base::Dictionary { { "url", "http://m.test/a" } });
    page->setGoBackBlock([&](bool, base::Value const& params) { handedBack = params; });
    type(*page, "13800138000", "hongbao88");
    page->userLoginCheckInput();
    transport().respond(200, R"({"id":1})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCheckLoginNotification), 1);
    clock().advance(1);
    EXPECT_TRUE(handedBack.contains("loginOK"));
    EXPECT_EQ(handedBack["url"].text(), "http://m.test/a");
}

// A 401 reply shows the server's message as the tip, posts the cancel notification and removes the
// pending view. The sheet, the typed phone and the signed-out session stay as they were. A lost
// connection shows signInFailedText instead.
TEST_F(LoginPageTest, RefusalsKeepThePageOpen)
{
    auto page = open();
    type(*page, "13800138000", "wrongpass");
    page->userLoginCheckInput();
    transport().respond(401, R"({"message":"手机号或密码错误"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(tipText(), "手机号或密码错误");
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCancelLoginNotification), 1);
    EXPECT_FALSE(window->viewWithTag(103900));
    EXPECT_TRUE(navigation->presentedViewController());
    EXPECT_EQ(page->phoneField()->text(), "13800138000");
    EXPECT_FALSE(VelmoDataModelSingleton::sharedInstance()->session().user);

    // The old tip is hidden first because a new tip shows only once the last one is gone.
    kd::hideTip(*page);
    page->userLoginCheckInput();
    transport().fail(net::FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(tipText(), QNPersonalLoginViewCTL::signInFailedText);
    EXPECT_EQ(posts(QNPersonalLoginViewCTL::didCancelLoginNotification), 2);
}

// The account variant is a QNAcountLoginVCL with its own placeholder and a visible forgot-password
// button. A sign-in success notification posted from anywhere dismisses it after one clock step.
TEST_F(LoginPageTest, TheAccountPageGoesAwayWhenAnySignInSucceeds)
{
    auto page = open(base::Value::emptyDictionary(), true);
    ASSERT_TRUE(std::dynamic_pointer_cast<QNAcountLoginVCL>(page));
    EXPECT_EQ(page->phoneField()->placeholder(), "请输入Mirelle账号");
    EXPECT_FALSE(page->forgetPasswordButton()->isHidden());
    base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification);
    clock().advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

} // namespace
