/*
 * Tests the passport client in two styles: KDPassportApi, which reports each reply to one
 * delegate, and KDPassportService, which calls per-request completion and failure callbacks. Each
 * test issues a request, reads the request the fixture's fake transport captured last (URL,
 * ordered form fields, cookie use, certificates, headers), then answers or fails it and drains the
 * main run loop so the replies are delivered. SetUp points the bundle at the shipped resources and
 * resets the host table, so the base URL and fallback domain come from the real configuration.
 * TearDown resets the host table again.
 */
#include "app/account/services/KDPassportApi.h"
#include "app/account/services/KDPassportService.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace app;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Records the name of every delegate callback in arrival order in heard, keeps only the latest
// reply dictionary, and keeps in errorMethod the serviceMethod of the last network error, or -1 if
// none arrived.
class Listener : public KDPassportApiDelegate {
public:
    std::vector<std::string> heard;
    base::Dictionary reply;
    int errorMethod = -1;

    // Overwrites reply on each call, so a test that sees several callbacks can check only the last
    // reply.
    void note(std::string name, base::Dictionary const& r)
    {
        heard.push_back(std::move(name));
        reply = r;
    }
    void didNetworkError(base::Dictionary const& info) override
    {
        heard.push_back("didNetworkError");
        // The operation code arrives as the serviceMethod entry and is compared with
        // KDPassportApi::loginMethod further down.
        errorMethod = info.get("serviceMethod").toInt();
    }
    void signUpFinish(base::Dictionary const& r) override { note("signUp", r); }
    void loginSuccessFinish(base::Dictionary const& r) override { note("login", r); }
    void logoutFinish(base::Dictionary const& r) override { note("logout", r); }
    void sendShortMessageFinish(base::Dictionary const& r) override { note("sendShortMessage", r); }
    void verifyIfPhoneVerificationCodeIsRightFinish(base::Dictionary const& r) override { note("verifyCode", r); }
    void modifyPasswdFinish(base::Dictionary const& r) override { note("modifyPassword", r); }
    void verifyShortMessageFinish(base::Dictionary const& r) override { note("verifyShortMessage", r); }
    void bindPhoneFinish(base::Dictionary const& r) override { note("bindPhone", r); }
    void ssoRedirectToUrlFinish(base::Dictionary const& r) override { note("ssoRedirect", r); }
};

class PassportTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The shipped bundle: its host table, certificates and sign-in domains are what is tested.
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        // Resetting before reading baseUrl keeps a host table left by an earlier test from
        // changing the expected prefix.
        kd::HostTable::resetForTesting();
        // The trailing slash lets case paths such as "m/sessions" be appended directly.
        base_ = kd::HostTable::shared().baseUrl("passport") + "/";
        fallback_ = KDPassportApi::fallbackDomain();
        api = KDPassportApi::create();
        listener = std::make_shared<Listener>();
        api->setDelegate(listener);
    }
    void TearDown() override
    {
        kd::HostTable::resetForTesting();
        MirelleTest::TearDown();
    }

    // Delegate callbacks are checked only after the run loop has drained, so every reply goes
    // through this helper or through the same two steps written out.
    void answer(int status, std::string body)
    {
        transport().respond(status, std::move(body));
        base::RunLoop::main().runUntilIdle();
    }

    std::string base_;
    std::string fallback_;
    std::shared_ptr<KDPassportApi> api;
    std::shared_ptr<Listener> listener;
};

TEST_F(PassportTest, ConfigurationNamesAnHttpsPassportAndAFallbackDomain)
{
    // rfind with position 0 is a starts-with check: the passport base URL must begin with https.
    EXPECT_EQ(base_.rfind("https://", 0), 0u);
    EXPECT_FALSE(fallback_.empty());
}

TEST_F(PassportTest, DelegateStyleRequestsCarryTheirFieldsInOrder)
{
    struct Case {
        char const* name;
        std::function<void(KDPassportApi&)> call;
        std::string path;
        Fields fields;
        // Only the "check code" case expects cookies off; every other request must ask for them.
        bool cookies = true;
    };
    // These are the caller's keys for the login and logout cases; commonFields below shows how the
    // client renames them (app becomes source, channel becomes channelId) and in which order it
    // sends them.
    base::Dictionary common { { "app", "fendra" }, { "platform", "iPhone" }, { "version", "1.1.0" },
        { "channel", "AppStore" }, { "deviceId", "D1" } };
    // Copies the common keys into a case's own dictionary.
    auto with = [&](base::Dictionary d) {
        for (auto const& [k, v] : common)
            d.set(k, v);
        return d;
    };
    Fields const commonFields { { "source", "fendra" }, { "platform", "iPhone" }, { "version", "1.1.0" },
        { "channelId", "AppStore" }, { "deviceId", "D1" } };
    // Appends b after a, because the expected fields are an ordered vector and the client sends
    // the common fields after the operation's own fields.
    auto plus = [](Fields a, Fields const& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Across the cases, an absent or empty domain is replaced by the fallback domain, logout puts
    // _method=DELETE first, and both partner logins always add the fallback domain.
    std::vector<Case> const cases {
        { "sms, two fields", [](auto& a) { a.sendShortMessage({ { "phone", "13800000000" }, { "registered", "true" } }); },
            "m/phone_confirmations", { { "phone_number", "13800000000" }, { "registered", "true" } } },
        { "sms, for binding",
            [](auto& a) {
                // newBind "1" must come out as for_bind_phone_number "1", and source passes
                // through under its own name.
                a.sendShortMessage({ { "phone", "1" }, { "registered", "false" }, { "source", "fendra" }, { "newBind", "1" } });
            },
            "m/phone_confirmations",
            { { "phone_number", "1" }, { "registered", "false" }, { "source", "fendra" }, { "for_bind_phone_number", "1" } } },
        { "login, no domain", [&](auto& a) { a.login(with({ { "phone", "138" }, { "password", "secret1" } })); },
            "m/sessions",
            plus({ { "phone_number", "138" }, { "password", "secret1" }, { "require_school_spread_info", "true" },
                     { "domain", fallback_ } },
                commonFields) },
        { "login, empty domain", [](auto& a) { a.login({ { "phone", "1" }, { "password", "p" }, { "domain", "" } }); },
            "m/sessions",
            { { "phone_number", "1" }, { "password", "p" }, { "require_school_spread_info", "true" }, { "domain", fallback_ } } },
        { "login, own domain", [](auto& a) { a.login({ { "phone", "1" }, { "password", "p" }, { "domain", "d.test" } }); },
            "m/sessions",
            { { "phone_number", "1" }, { "password", "p" }, { "require_school_spread_info", "true" }, { "domain", "d.test" } } },
        { "sign-up, no invite code",
            [](auto& a) {
                // An empty invite code adds no school_spread_info field at all, while agreement
                // and auto_login are added as "true" either way.
                a.signUp({ { "domain", "d" }, { "phone", "1" }, { "code", "c" }, { "password", "p" }, { "cpassword", "p" },
                    { "wirelessInviteCode", "" } });
            },
            "m/users",
            { { "domain", "d" }, { "phone_number", "1" }, { "phone_confirmation", "c" }, { "password", "p" },
                { "password_confirmation", "p" }, { "agreement", "true" }, { "auto_login", "true" } } },
        { "sign-up, both codes",
            [](auto& a) {
                // Both codes go under school_spread_info[...], with the invite code first, after
                // the fixed agreement and auto_login fields.
                a.signUp({ { "domain", "d" }, { "phone", "1" }, { "code", "c" }, { "password", "p" }, { "cpassword", "p" },
                    { "wirelessInviteCode", "W" }, { "school_spread_info[school_special_code]", "S" } });
            },
            "m/users",
            { { "domain", "d" }, { "phone_number", "1" }, { "phone_confirmation", "c" }, { "password", "p" },
                { "password_confirmation", "p" }, { "agreement", "true" }, { "auto_login", "true" },
                { "school_spread_info[wireless_invite_code]", "W" }, { "school_spread_info[school_special_code]", "S" } } },
        { "logout", [&](auto& a) { a.logout(with({ { "domain", "d" } })); }, "m/sessions",
            plus({ { "_method", "DELETE" }, { "domain", "d" } }, commonFields) },
        { "verify sms", [](auto& a) { a.verifyShortMessage({ { "phone", "1" }, { "code", "c" } }); }, "users/password.json",
            { { "username", "1" }, { "phone_confirmation", "c" }, { "regtype", "mobile" } } },
        { "check code", [](auto& a) { a.verifyIfPhoneVerificationCodeIsRight({ { "phone", "1" }, { "code", "c" } }); },
            "phone_confirmations/validate", { { "phone_number", "1" }, { "captcha", "c" } }, false },
        { "password",
            [](auto& a) {
                // cpassword is sent as password_confirmation.
                a.modifyPassword({ { "phone_number", "1" }, { "phone_confirmation", "c" }, { "password", "p" }, { "cpassword", "p" } });
            },
            "m/passwords",
            { { "phone_number", "1" }, { "phone_confirmation", "c" }, { "password", "p" }, { "password_confirmation", "p" } } },
        { "bind", [](auto& a) { a.bindPhone({ { "phone_number", "1" }, { "phone_confirmation", "c" }, { "user_id", "7" } }); },
            "m/users/bind_phone_number",
            { { "phone_number", "1" }, { "phone_confirmation", "c" }, { "user_id", "7" }, { "for_bind_phone_number", "1" } } },
        { "partner login", [](auto& a) { a.thirdPartLogin({ { "ticket", "T" }, { "partner_type", "3" } }); }, "m/sessions",
            { { "partner_login_ticket", "T" }, { "partner_type", "3" }, { "domain", fallback_ } } },
        { "partner auto login", [](auto& a) { a.thirdPartAutoLogin({ { "mobile_access_token", "M" }, { "partner_type", "3" } }); },
            "m/sessions", { { "mobile_access_token", "M" }, { "partner_type", "3" }, { "domain", fallback_ } } },
    };
    // All cases share one client and read transport().last(), so each call must issue exactly one
    // request; earlier requests are left unanswered.
    for (auto const& c : cases) {
        c.call(*api);
        auto const& sent = transport().last();
        EXPECT_EQ(sent.request.method, "POST") << c.name;
        // This is a prefix check, so anything after the path is not compared.
        EXPECT_EQ(sent.request.url->absoluteString().rfind(base_ + c.path, 0), 0u) << c.name << " " << sent.urlText();
        EXPECT_EQ(sent.request.fields, c.fields) << c.name;
        EXPECT_EQ(sent.request.useCookies, c.cookies) << c.name;
        // Every request must carry the two certificates from the shipped resources and validate
        // the server certificate.
        EXPECT_EQ(sent.request.certificates.size(), 2u) << c.name;
        EXPECT_TRUE(sent.request.validatesSecureCertificate) << c.name;
        // The client must not set a User-Agent header of its own.
        EXPECT_EQ(sent.header("User-Agent"), nullptr) << c.name;
    }
}

TEST_F(PassportTest, SsoRedirectGoesToTheGivenUrlWithCertificatesOnlyOverHttps)
{
    // The redirect URL, query included, is sent as the single return_to field and not merged into
    // the request URL.
    api->ssoRedirectToUrl({ { "ssoBaseUrl", "http://sso.test/login" }, { "redirectUrl", "http://m.test/a?b=1" } });
    EXPECT_EQ(transport().last().request.url->absoluteString().rfind("http://sso.test/login", 0), 0u);
    EXPECT_EQ(transport().last().request.fields, (Fields { { "return_to", "http://m.test/a?b=1" } }));
    // A plain-http sign-on address gets no certificates; the https one below gets both.
    EXPECT_TRUE(transport().last().request.certificates.empty());

    api->ssoRedirectToUrl({ { "ssoBaseUrl", "https://sso.test/login" }, { "redirectUrl", "x" } });
    EXPECT_EQ(transport().last().request.certificates.size(), 2u);
}

TEST_F(PassportTest, SignInDeletesOnlyTheCookiesRepliesSetSinceStart)
{
    auto& store = net::CookieStore::shared();
    auto site = net::Url::parse("https://127.0.0.1/");
    // This cookie exists before any passport reply, so signing in must leave it alone.
    store.setFromReply(*site, { { "Set-Cookie", "web=1" } });

    api->sendShortMessage({ { "phone", "1" }, { "registered", "true" } });
    // Here a reply sets a cookie, and the client is expected to remove such cookies on a later
    // sign-in.
    transport().respond(200, "{}", { { "Set-Cookie", "session=abc" } });
    base::RunLoop::main().runUntilIdle();
    auto names = [&] {
        std::vector<std::string> n;
        for (auto const& c : store.cookies())
            n.push_back(c.name);
        std::sort(n.begin(), n.end());
        return n;
    };
    ASSERT_EQ(names(), (std::vector<std::string> { "session", "web" }));

    // A partner login deletes no cookies, and neither call waits for a reply.
    api->thirdPartLogin({ { "ticket", "T" } });
    EXPECT_EQ(names(), (std::vector<std::string> { "session", "web" }));
    // Password login removes the session cookie that the reply set but keeps web.
    api->login({ { "phone", "1" }, { "password", "p" } });
    EXPECT_EQ(names(), (std::vector<std::string> { "web" }));
}

TEST_F(PassportTest, RepliesAreRoutedByOperation)
{
    struct Case {
        char const* name;
        std::function<void(KDPassportApi&)> call;
        int status;
        std::string body;
        std::vector<std::string> heard;
        base::Dictionary reply;
    };
    // Note the routing: a 401 on login goes to didNetworkError with no reply, a 400 on code check
    // still reaches verifyCode with its parsed body, a non-JSON body gives an empty reply, and 201
    // counts as success.
    std::vector<Case> const cases {
        { "login ok", [](auto& a) { a.login({}); }, 200, R"({"id":7,"access_token":"t"})", { "login" },
            { { "id", 7 }, { "access_token", "t" } } },
        { "login refused", [](auto& a) { a.login({}); }, 401, R"({"message":"密码错误"})", { "didNetworkError" }, {} },
        { "code check refused", [](auto& a) { a.verifyIfPhoneVerificationCodeIsRight({}); }, 400, R"({"valid":false})",
            { "verifyCode" }, { { "valid", false } } },
        { "not json", [](auto& a) { a.logout({}); }, 200, "<html>", { "logout" }, {} },
        { "sms", [](auto& a) { a.sendShortMessage({}); }, 201, R"({"status":201,"message":"已发送"})", { "sendShortMessage" },
            { { "status", 201 }, { "message", "已发送" } } },
        { "bind", [](auto& a) { a.bindPhone({}); }, 200, R"({"status":0})", { "bindPhone" }, { { "status", 0 } } },
        { "password", [](auto& a) { a.modifyPassword({}); }, 200, "{}", { "modifyPassword" }, {} },
        { "sign-up", [](auto& a) { a.signUp({}); }, 200, "{}", { "signUp" }, {} },
        { "verify", [](auto& a) { a.verifyShortMessage({}); }, 200, "{}", { "verifyShortMessage" }, {} },
        { "sso", [](auto& a) { a.ssoRedirectToUrl({ { "ssoBaseUrl", "https://sso.test/" } }); }, 200, "{}",
            { "ssoRedirect" }, {} },
    };
    for (auto const& c : cases) {
        listener->heard.clear();
        // Clearing reply stops a case that expects an empty reply from passing on the previous
        // case's value.
        listener->reply = {};
        c.call(*api);
        answer(c.status, c.body);
        EXPECT_EQ(listener->heard, c.heard) << c.name;
        EXPECT_EQ(listener->reply, c.reply) << c.name;
        // Answered requests leave the list, refused ones included.
        EXPECT_TRUE(api->requestArray().empty()) << c.name;
    }
}

TEST_F(PassportTest, NoReplyReachesDidNetworkErrorWithTheOperation)
{
    api->login({ { "phone", "1" } });
    // A transport failure with no HTTP reply must still report the operation and drop the request
    // from the list.
    transport().fail(net::FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "didNetworkError" }));
    EXPECT_EQ(listener->errorMethod, KDPassportApi::loginMethod);
    EXPECT_TRUE(api->requestArray().empty());
}

// Releasing the client while a request is pending must keep any callback from reaching the
// still-alive listener.
TEST_F(PassportTest, AReleasedClientHearsNothingLate)
{
    api->login({});
    api.reset();
    transport().respond(200, "{}");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(listener->heard.empty());
}

// Counts every didNetworkError the service reports, whatever the details.
class ServiceListener : public kd::KDBaseNetworkDelegate {
public:
    int errors = 0;
    void didNetworkError(base::Dictionary const&) override { ++errors; }
};

// Unlike the delegate style, the caller's keys go out in their given order without renaming or
// added common fields, and _method=DELETE is appended last.
TEST_F(PassportTest, CallbackStyleSendsTheCallersKeysAsTheyStand)
{
    auto service = KDPassportService::create();
    service->logout({ { "version", "1.1.0" }, { "app", "fendra" }, { "domain", "d" } }, nullptr, nullptr);
    EXPECT_EQ(transport().last().request.fields,
        (Fields { { "version", "1.1.0" }, { "app", "fendra" }, { "domain", "d" }, { "_method", "DELETE" } }));
    EXPECT_EQ(transport().last().urlText().rfind(base_ + "m/sessions", 0), 0u);
    EXPECT_EQ(transport().last().request.certificates.size(), 2u);

    service->verifySecurityCode({ { "phone_number", "1" } }, nullptr, nullptr);
    EXPECT_EQ(transport().last().urlText().rfind(base_ + "m/phone_confirmations/validate", 0), 0u);
    // Checking the code goes to m/phone_confirmations/validate without cookies, matching the
    // delegate style.
    EXPECT_FALSE(transport().last().request.useCookies);

    // targetUrl becomes return_to, and every other key, such as x, is dropped.
    service->ssoRedirectToUrl({ { "ssoBaseUrl", "https://sso.test/go" }, { "targetUrl", "http://m.test/" }, { "x", "y" } },
        nullptr, nullptr);
    EXPECT_EQ(transport().last().request.fields, (Fields { { "return_to", "http://m.test/" } }));
}

TEST_F(PassportTest, CallbackStyleRefusalsAndFailures)
{
    auto service = KDPassportService::create();
    auto listen = std::make_shared<ServiceListener>();
    service->setDelegate(listen);
    std::vector<base::Value> results;
    std::vector<std::shared_ptr<kd::KDErrorDescription>> errors;
    auto completion = [&](base::Value const& v) { results.push_back(v); };
    auto failure = [&](auto const& e) { errors.push_back(e); };

    // Sign-in and sign-out hand nil on; the others an error value.
    service->logout({}, completion, failure);
    // A 500 on logout reaches completion with nil, not failure.
    answer(500, "oops");
    service->updatePassword({}, completion, failure);
    // A 500 here reaches completion with a value whose kd_error entry holds a KDErrorDescription
    // with code 500.
    answer(500, "oops");
    service->getSecurityCode({}, completion, failure);
    // A 201 reply is passed to completion as parsed, message included.
    answer(201, R"({"status":201,"message":"验证码已发送"})");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].isNil());
    auto error = results[1]["kd_error"].objectAs<kd::KDErrorDescription>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 500);
    EXPECT_EQ(results[2]["message"].text(), "验证码已发送");
    // The two 500 refusals also reached the delegate; the 201 did not.
    EXPECT_EQ(listen->errors, 2);

    service->login({}, completion, failure);
    // A timeout goes to failure with errorCode 0 and also to the delegate, which brings its count
    // to 3.
    transport().fail(net::FakeTransport::Failure::Timeout);
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->errorCode, 0);
    EXPECT_EQ(listen->errors, 3);

    // The owner goes away: the caller still hears, with a cancelled error.
    service->bindPhone({}, completion, failure);
    service.reset();
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(errors.size(), 2u);
    // The cancelled request adds one failure (count 2) and no completion (results stay at 3).
    EXPECT_TRUE(errors[1]->isCancelled);
    EXPECT_EQ(results.size(), 3u);
}

} // namespace
