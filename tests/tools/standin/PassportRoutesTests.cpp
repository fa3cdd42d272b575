#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNPersonalRegisterViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/services/KDPassportApi.h"
#include "app/account/services/KDPassportService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"
#include "tools/standin/Standin.h"
#include "tools/standin/routes/PassportUsers.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class PassportListener : public app::KDPassportApiDelegate {
public:
    std::optional<base::Dictionary> signedIn;
    std::optional<base::Dictionary> sms;
    std::shared_ptr<net::FormRequest> refused;
    std::optional<base::Dictionary> bound;
    std::optional<base::Dictionary> signedUp;
    void signUpFinish(base::Dictionary const& reply) override { signedUp = reply; }
    void bindPhoneFinish(base::Dictionary const& reply) override { bound = reply; }
    void loginSuccessFinish(base::Dictionary const& reply) override { signedIn = reply; }
    void sendShortMessageFinish(base::Dictionary const& reply) override { sms = reply; }
    void didNetworkError(base::Dictionary const& info) override { refused = info.get("request").objectAs<net::FormRequest>(); }
};

// The app's passport clients against the stand-in passport over real TLS: the server's
// certificate comes from the CA the stand-in made at start and names through the host file.
class PassportStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        api = app::KDPassportApi::create();
        listener = std::make_shared<PassportListener>();
        api->setDelegate(listener);
    }
    void TearDown() override
    {
        api.reset();
        StandinTest::TearDown();
    }
    void serveUntil(std::function<bool()> done) { EXPECT_TRUE(base::RunLoop::main().runUntil(std::move(done), 10.0)); }

    std::shared_ptr<app::KDPassportApi> api;
    std::shared_ptr<PassportListener> listener;
};

TEST_F(PassportStandinTest, SignsInOverTlsAndTheSessionIsKnown)
{
    api->login({ { "phone", "13800138000" }, { "password", "hongbao88" }, { "domain", "fendra.mirelle.test" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->signedIn) << (listener->refused ? listener->refused->responseText() : "");
    auto user = app::KDUserVo::convertJSONToUser(base::Value(*listener->signedIn));
    EXPECT_EQ(user->userId, "10001");
    EXPECT_EQ(user->name, "小红");
    EXPECT_EQ(user->userStatus, 2);
    ASSERT_TRUE(user->token);
    auto known = standin::passportUserByToken(servers->context(), *user->token);
    ASSERT_TRUE(known);
    EXPECT_EQ((*known)["phone_number"].text(), "13800138000");

    // Signing out through the callback client ends the session the cookie names.
    auto service = app::KDPassportService::create();
    base::Value result;
    bool ended = false;
    service->logout(
        { { "app", "fendra" }, { "platform", "iPhone" } }, [&](base::Value const& v) { result = v, ended = true; },
        [&](auto const&) { ended = true; });
    serveUntil([&] { return ended; });
    EXPECT_EQ(result["status"].toInt(), 200);
    EXPECT_FALSE(standin::passportUserByToken(servers->context(), *user->token));
}

// The passport keeps its sessions in the kept folder, as a real server keeps them across its
// starts: servers started afresh on that folder know a token signed in before, until the user
// signs out. The file holds access tokens: it is the servers' alone.
class KeptSessionsTest : public PassportStandinTest {
protected:
    void SetUp() override
    {
        keeps = true;
        PassportStandinTest::SetUp();
    }
    // The servers as their next start finds them (they need not listen: the passport reads what
    // it kept when first asked).
    std::unique_ptr<standin::Standin> restarted()
    {
        standin::Standin::Options options;
        options.keptFolder = keptFolder();
        return std::make_unique<standin::Standin>(options);
    }
};

TEST_F(KeptSessionsTest, ASessionOutlastsARestartUntilTheUserSignsOut)
{
    api->login({ { "phone", "13800138000" }, { "password", "hongbao88" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->signedIn) << (listener->refused ? listener->refused->responseText() : "");
    auto const token = (*listener->signedIn)["access_token"].toText();
    auto const known = standin::passportUserByToken(restarted()->context(), token);
    ASSERT_TRUE(known);
    EXPECT_EQ((*known)["phone_number"].text(), "13800138000");
    auto const file = keptFolder() / "passport-sessions.json";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto service = app::KDPassportService::create();
    bool ended = false;
    service->logout(
        { { "app", "fendra" }, { "platform", "iPhone" } }, [&](base::Value const&) { ended = true; }, [&](auto const&) { ended = true; });
    serveUntil([&] { return ended; });
    EXPECT_FALSE(standin::passportUserByToken(restarted()->context(), token));
}

// The sample accounts each sign in from the sign-in page's one name field: by phone, or, for the
// account without a phone, by its login name (the app then asks that user to bind a phone).
TEST_F(PassportStandinTest, EverySampleAccountSignsIn)
{
    struct Case {
        char const* name;
        char const* password;
        char const* id;
        char const* phone;
        int status;
    };
    Case const cases[] = {
        { "13800138000", "hongbao88", "10001", "13800138000", 2 },
        { "13912345678", "qiang2014", "10002", "13912345678", 2 },
        { "weibo7781", "weibo2014", "10003", "", 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->signedIn.reset();
        listener->refused.reset();
        api->login({ { "phone", c.name }, { "password", c.password } });
        serveUntil([&] { return listener->signedIn || listener->refused; });
        ASSERT_TRUE(listener->signedIn) << (listener->refused ? listener->refused->responseText() : "");
        auto user = app::KDUserVo::convertJSONToUser(base::Value(*listener->signedIn));
        EXPECT_EQ(user->userId, c.id);
        EXPECT_EQ(user->phone.value_or(""), c.phone);
        EXPECT_EQ(user->userStatus, c.status);
    }
}

TEST_F(PassportStandinTest, AWrongPasswordIsRefusedWithTheServersMessage)
{
    api->login({ { "phone", "13800138000" }, { "password", "wrong-one" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->refused);
    EXPECT_EQ(listener->refused->statusCode(), 401);
    EXPECT_NE(listener->refused->responseText().find("手机号或密码错误"), std::string::npos);

    api->sendShortMessage({ { "phone", "13800138000" }, { "registered", "false" } });
    listener->refused.reset();
    serveUntil([&] { return listener->sms || listener->refused; });
    ASSERT_TRUE(listener->refused);
    EXPECT_NE(listener->refused->responseText().find("手机号对应的用户已存在"), std::string::npos);
}

// An account of any length typed on the sign-in page gets the passport's own answer, which the
// page shows: a wrong one past the few kilobytes a bare library takes, and past the largest body
// the servers take, the sign-in's refusal with its message (HTTP 401, as a wrong password's),
// never a failure to reach them.
TEST_F(PassportStandinTest, AnAccountOfAnyLengthGetsThePassportsOwnAnswer)
{
    std::string chinese;
    for (int i = 0; i < 1000; ++i)
        chinese += "账";
    struct Case {
        std::string account;
        int status;
        char const* message;
    };
    // 1,000 Chinese characters make a form of 9 KB.
    for (auto const& [account, status, message] : { Case { chinese, 401, "手机号或密码错误" }, Case { std::string(9000, '1'), 401, "手机号或密码错误" },
             Case { std::string(standin::Standin::largestBody + 1, '1'), 401, standin::Standin::bodyTooLargeMessage } }) {
        listener->refused.reset();
        api->login({ { "phone", account }, { "password", "hongbao88" } });
        serveUntil([&] { return listener->signedIn || listener->refused; });
        ASSERT_TRUE(listener->refused) << account.size();
        EXPECT_EQ(listener->refused->statusCode(), status) << account.size();
        EXPECT_EQ(app::smsform::refusalOf({ { "request", base::Value(std::static_pointer_cast<base::Object>(listener->refused)) } }).message, message)
            << account.size();
    }
}

// A new password with a wrong SMS code is refused as the passport refuses: HTTP 400 with the
// message the page shows.
TEST_F(PassportStandinTest, ANewPasswordWithAWrongCodeIsRefusedWithHttp400AndAMessage)
{
    auto service = app::KDPassportService::create();
    base::Value result;
    bool ended = false;
    service->updatePassword(
        { { "phone_number", "13800138000" }, { "phone_confirmation", "000001" }, { "password", "xinmima88" }, { "cpassword", "xinmima88" } },
        [&](base::Value const& v) { result = v, ended = true; }, [&](auto const&) { ended = true; });
    serveUntil([&] { return ended; });
    auto error = result["kd_error"].objectAs<kd::KDErrorDescription>();
    ASSERT_TRUE(error) << result.description();
    EXPECT_EQ(error->errorCode, 400);
}

// A password outside the 6 to 24 characters the forms ask for is refused saying so, as the forms
// say it, at registration and at a change: not as two that differ, nor as a number without an
// account. Characters count as the phone counts them, not as bytes.
TEST_F(PassportStandinTest, APasswordOfTheWrongLengthIsRefusedNamingTheLength)
{
    auto repeated = [](std::string const& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    struct Case {
        std::string password;
        std::string again;
        char const* refusal;
    };
    Case const cases[] = {
        { "xinmi", "xinmi", "密码只能为6-24位" },
        { repeated("x", 25), repeated("x", 25), "密码只能为6-24位" },
        // 15 bytes, 5 characters.
        { repeated("密", 5), repeated("密", 5), "密码只能为6-24位" },
        { "xinmima8", "xinmima9", "两次输入的密码不一致" },
        { "xinmi", "xinmima8", "密码只能为6-24位" },
        // 72 bytes, 24 characters: taken.
        { repeated("密", 24), repeated("密", 24), nullptr },
    };
    api->sendShortMessage({ { "phone", "13712345678" }, { "registered", "false" } });
    serveUntil([&] { return listener->sms || listener->refused; });
    ASSERT_TRUE(listener->sms);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.password);
        listener->refused.reset();
        api->signUp({ { "phone", "13712345678" }, { "code", "123456" }, { "password", c.password }, { "cpassword", c.again } });
        serveUntil([&] { return listener->signedUp || listener->refused; });
        if (!c.refusal) {
            EXPECT_TRUE(listener->signedUp) << (listener->refused ? listener->refused->responseText() : "");
            continue;
        }
        ASSERT_TRUE(listener->refused);
        auto const refusal = app::smsform::refusalOf({ { "request", base::Value(std::static_pointer_cast<base::Object>(listener->refused)) } });
        EXPECT_EQ(refusal.status, 400);
        EXPECT_EQ(refusal.message, c.refusal);
    }

    // The password page's change of a registered number's password.
    auto service = app::KDPassportService::create();
    auto change = [&](std::string const& password) {
        base::Value result;
        bool ended = false;
        service->getSecurityCode(
            { { "phone_number", "13800138000" }, { "registered", "true" } }, [&](base::Value const&) { ended = true; },
            [&](auto const&) { ended = true; });
        serveUntil([&] { return ended; });
        ended = false;
        service->updatePassword(
            { { "phone_number", "13800138000" }, { "phone_confirmation", "123456" }, { "password", password }, { "cpassword", password } },
            [&](base::Value const& v) { result = v, ended = true; }, [&](auto const&) { ended = true; });
        serveUntil([&] { return ended; });
        return result;
    };
    for (auto const& password : { std::string("xinmi"), repeated("x", 25), repeated("密", 5) }) {
        auto const refused = change(password);
        auto error = refused["kd_error"].objectAs<kd::KDErrorDescription>();
        ASSERT_TRUE(error) << refused.description();
        EXPECT_EQ(error->errorCode, 400);
        EXPECT_EQ(error->userInfo["message"].toText(), "密码只能为6-24位") << password;
    }
    EXPECT_EQ(change(repeated("密", 24))["status"].toInt(), 201);
}

TEST_F(PassportStandinTest, AKnownSessionIsRenewedByTokenAndOnlyItsUserBindsAPhone)
{
    api->login({ { "phone", "13800138000" }, { "password", "hongbao88" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->signedIn);
    auto const token = listener->signedIn->get("access_token").text();

    listener->signedIn.reset();
    api->thirdPartAutoLogin({ { "mobile_access_token", token } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->signedIn);
    EXPECT_EQ(listener->signedIn->get("access_token").text(), token);
    EXPECT_EQ(listener->signedIn->get("phone_number").text(), "13800138000");

    listener->signedIn.reset();
    api->thirdPartAutoLogin({ { "mobile_access_token", "no-such-session" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->refused);
    EXPECT_EQ(listener->refused->statusCode(), 401);

    // The session cookie names user 10001: another user's account is not bound (with the code
    // sent to the number).
    listener->refused.reset();
    api->sendShortMessage({ { "phone", "13700000001" }, { "registered", "false" }, { "newBind", "1" } });
    serveUntil([&] { return listener->sms || listener->refused; });
    ASSERT_TRUE(listener->sms);
    api->bindPhone({ { "user_id", "10003" }, { "phone_number", "13700000001" }, { "phone_confirmation", "123456" } });
    serveUntil([&] { return listener->bound.has_value(); });
    EXPECT_EQ(listener->bound->get("status").toInt(), 2);
    EXPECT_EQ(listener->bound->get("message").text(), "请先登录");
}

// A new user on the registration page, reached from the account sign-in page: the SMS code the
// stand-in sends, the sign-up and the sign-in that follows, all over TLS.
TEST_F(PassportStandinTest, ANewUserRegistersOnTheRegistrationPage)
{
    app::QNForwardSingleton::resetForTesting();
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
    window->setRootViewController(navigation);
    auto top = [&]() -> std::shared_ptr<ui::ViewController> {
        auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        return sheet ? sheet->topViewController() : nullptr;
    };
    app::QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
    serveUntil([&] { return std::dynamic_pointer_cast<app::QNAcountLoginVCL>(top()) != nullptr; });
    std::dynamic_pointer_cast<app::QNAcountLoginVCL>(top())->toRegisterPage();
    serveUntil([&] { return std::dynamic_pointer_cast<app::QNPersonalRegisterViewCTL>(top()) != nullptr; });
    auto page = std::dynamic_pointer_cast<app::QNPersonalRegisterViewCTL>(top());
    ASSERT_TRUE(page);

    page->phoneField()->setText("13712345678");
    page->getShortMessage();
    serveUntil([&] { return page->countdown()->isCounting(); });
    page->phoneCodeField()->setText("123456");
    page->codeField()->setText("xinmima88");
    page->passwordField()->setText("xinmima88");
    page->registerUser();
    serveUntil([&] { return !ui::AlertView::visibleAlerts().empty(); });
    auto alert = ui::AlertView::visibleAlerts().back();
    ASSERT_EQ(alert->message(), app::QNPersonalRegisterViewCTL::successText);
    alert->tapButton(0);

    auto state = app::VelmoDataModelSingleton::sharedInstance();
    serveUntil([&] { return !navigation->presentedViewController(); });
    ASSERT_TRUE(state->session().user);
    EXPECT_EQ(state->session().user->phone, "13712345678");
    ASSERT_TRUE(state->session().user->token);
    auto known = standin::passportUserByToken(servers->context(), *state->session().user->token);
    ASSERT_TRUE(known);
    EXPECT_EQ((*known)["phone_number"].text(), "13712345678");
    EXPECT_EQ((*known)["id"].toText(), *state->session().user->userId);
    app::QNForwardSingleton::resetForTesting();
}

} // namespace
