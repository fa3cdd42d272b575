/*
 * Tests VelmoAutoLoginManager, which renews the signed-in session. SetUp signs user 10001 in with
 * a token and session password and sets the network status to 1. Each test calls autoLogin, which
 * sends one request through the fake transport, and answers it with reply. From the answer the
 * manager updates the user and may send a sign-out request, whose _method field is DELETE. It also
 * posts login or logout notifications and, for a marketplace account, may raise a tagged alert
 * whose other button asks the shared router for an account page.
 */
#include "app/account/pages/VelmoAutoLoginManager.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/AlertView.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class AutoLoginTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        kd::HostTable::resetForTesting();
        VelmoAutoLoginManager::resetForTesting();
        state = VelmoDataModelSingleton::sharedInstance();
        // At status 1 renewals are sent; at 0 autoLogin sends nothing, as the first test checks.
        state->setNetworkStatus(1);
        user = std::make_shared<KDUserVo>();
        user->userId = "10001";
        user->name = "13800138000";
        user->token = "tok-1";
        user->password = "hongbao88";
        state->session().user = user;
        // The session password is held apart from user->password; a phone account renews only
        // while the session one is present.
        state->session().userPassword = "hongbao88";
        manager = VelmoAutoLoginManager::create();
    }
    void TearDown() override
    {
        manager.reset();
        VelmoAutoLoginManager::resetForTesting();
        kd::HostTable::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }
    void reply(int status, std::string body)
    {
        transport().respond(status, std::move(body));
        base::RunLoop::main().runUntilIdle();
    }
    std::string field(std::string const& name)
    {
        for (auto const& [key, value] : transport().last().request.fields) {
            if (key == name)
                return value;
        }
        return "<none>";
    }
    int posts(char const* name) const { return testing_support::postCount(name); }
    // A renewal answered for a marketplace account on the same version as last time.
    void renewTaobao(std::string info, std::optional<std::string> phone = std::nullopt)
    {
        state->session().taobaoVo = std::make_shared<VelmoTaobaoVo>();
        // currentVersion falls back to 1.0 when unset, and both version fields end up equal.
        state->versions().oldCurrVersion = state->versions().currentVersion.value_or("1.0");
        state->versions().currentVersion = state->versions().oldCurrVersion;
        manager->autoLogin();
        // The phone is sent as a JSON string or as null. info is spliced in as it stands, so it
        // must be JSON object text.
        std::string phoneText = phone ? "\"" + *phone + "\"" : "null";
        reply(200, R"({"id":10001,"access_token":"tok-2","phone_number":)" + phoneText + R"(,"partner_login_info":)" + info + "}");
    }

    std::shared_ptr<VelmoDataModelSingleton> state;
    std::shared_ptr<KDUserVo> user;
    std::shared_ptr<VelmoAutoLoginManager> manager;
};

// Partner accounts renew with their token; a phone account signs in again with the password
// typed in this session, and not at all once no password is held (after a restart): its token
// renews nothing.
TEST_F(AutoLoginTest, PartnersRenewByTokenPhoneAccountsByTheSessionsPassword)
{
    // A phone account sends phone_number and password and no token. A weibo account sends its
    // token with partner_type 0. With both partner entries set, the marketplace account is sent,
    // with type 4. A weibo account renews even without a held password.
    struct Case {
        char const* what;
        bool taobao, weibo, passwordHeld;
        char const* token;
        char const* partnerType;
        char const* phone;
        char const* password;
    } const cases[] = {
        { "phone account", false, false, true, "<none>", "<none>", "13800138000", "hongbao88" },
        { "weibo", false, true, true, "tok-1", "0", "<none>", "<none>" },
        { "marketplace before weibo", true, true, true, "tok-1", "4", "<none>", "<none>" },
        { "weibo after a restart", false, true, false, "tok-1", "0", "<none>", "<none>" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        state->session().taobaoVo = c.taobao ? std::make_shared<VelmoTaobaoVo>() : nullptr;
        state->session().sinaWeiboVo = c.weibo ? std::make_shared<VelmoSinaWeiboVo>() : nullptr;
        user->password = c.passwordHeld ? std::optional<std::string>("hongbao88") : std::nullopt;
        // The session password mirrors user->password, so a case without one has neither, as after
        // a restart.
        state->session().userPassword = user->password;
        auto const sent = transport().requests().size();
        manager->autoLogin();
        ASSERT_EQ(transport().requests().size(), sent + 1);
        EXPECT_EQ(field("mobile_access_token"), c.token);
        EXPECT_EQ(field("partner_type"), c.partnerType);
        EXPECT_EQ(field("phone_number"), c.phone);
        EXPECT_EQ(field("password"), c.password);
        // Each request is failed, so the next autoLogin starts with nothing pending.
        transport().fail(net::FakeTransport::Failure::NoConnection);
        base::RunLoop::main().runUntilIdle();
    }

    // Nothing without a network, for a phone account without the session's password (the
    // stored user's token and password field are still there), or without a session to renew.
    state->setNetworkStatus(0);
    // Three more calls must send nothing: one offline, one for a phone account whose session
    // password is gone though its token remains, and one for a weibo account without a token. The
    // total therefore stays at the four case requests.
    manager->autoLogin();
    state->setNetworkStatus(1);
    state->session().taobaoVo = nullptr;
    state->session().sinaWeiboVo = nullptr;
    user->password = "hongbao88";
    state->session().userPassword.reset();
    ASSERT_TRUE(user->token);
    manager->autoLogin();
    user->token.reset();
    state->session().sinaWeiboVo = std::make_shared<VelmoSinaWeiboVo>();
    manager->autoLogin();
    EXPECT_EQ(transport().requests().size(), 4u);
}

TEST_F(AutoLoginTest, ARenewalIsSilentASignOutAlwaysAnnounced)
{
    // A renewal updates the user and announces nothing: the user was signed in already.
    manager->autoLogin();
    reply(200, R"({"id":10001,"access_token":"tok-2","phone_number":"13800138000","invite_code":"MR8K2Q","active_status":1})");
    EXPECT_EQ(user->token, "tok-2");
    EXPECT_EQ(user->phone, "13800138000");
    // The reply's active_status 1 must give userStatus 2.
    EXPECT_EQ(user->userStatus, 2);
    EXPECT_EQ(posts(VelmoAutoLoginManager::loginNotification), 0);

    // A refused renewal signs out on the passport. Only a confirmed sign-out forgets the user;
    // any sign-out reply is announced, a failed request is not.
    struct Case {
        int http;
        char const* body;
        bool signedOut, announced;
    } const cases[] = {
        { 200, R"({"status":201})", false, true },
        { 500, "", false, false },
        { 200, R"({"status":200})", true, true },
    };
    // Each 401 is followed by a DELETE sign-out. A sign-out reply with status 201 announces a
    // logout but keeps the user, an HTTP 500 does neither, and status 200 does both.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body);
        int const logouts = posts(VelmoAutoLoginManager::logoutNotification);
        manager->autoLogin();
        reply(401, R"({"message":"密码错误"})");
        EXPECT_EQ(field("_method"), "DELETE");
        reply(c.http, c.body);
        EXPECT_EQ(posts(VelmoAutoLoginManager::loginNotification), 0);
        EXPECT_EQ(posts(VelmoAutoLoginManager::logoutNotification) - logouts, c.announced ? 1 : 0);
        EXPECT_EQ(state->session().user == nullptr, c.signedOut);
    }
}

// The user signed out while the renewal was on its way: the reply still goes through the
// marketplace check.
TEST_F(AutoLoginTest, ARenewalAnsweredAfterASignOutStillChecksTheMarketplaceAccount)
{
    state->session().taobaoVo = std::make_shared<VelmoTaobaoVo>();
    state->versions().currentVersion = "2.1";
    state->versions().oldCurrVersion = "2.1";
    manager->autoLogin();
    // The local sign-out happens between send and reply. The reply's token must still reach
    // autoLoginParams, alert 9200 must appear and a DELETE must follow.
    state->session().user = nullptr;
    reply(200, R"({"id":10001,"access_token":"tok-2","partner_login_info":{"partner_api":0}})");
    EXPECT_EQ(manager->autoLoginParams()["access_token"].toText(), "tok-2");
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->tag(), 9200);
    EXPECT_EQ(field("_method"), "DELETE");
}

TEST_F(AutoLoginTest, AMarketplaceAccountThatMustMoveIsSignedOutWithOneAlert)
{
    struct Case {
        char const* info;
        std::optional<std::string> phone;
        // Stays signed in means only the renewal request goes out and no alert shows; otherwise a
        // DELETE follows along with one alert of this tag and message.
        int tag; // 0: stays signed in
        char const* message;
    };
    // With partner_api 1, a merged phone gives 9400, no phone gives 9100 and a bound phone stays
    // signed in. With partner_api 0, no phone gives 9200 and a bound phone gives 9300, whose
    // message names it. The unknown value 7 stays signed in.
    Case const cases[] = {
        { R"({"partner_api":1,"merged_phone_number":"13912345678"})", std::nullopt, 9400,
            "你的账户已经不能登录了，你可以用绑定的手机号 13912345678 进行登录" },
        { R"({"partner_api":1})", std::nullopt, 9100,
            "亲，用淘宝账号登录存在安全隐患，并可能导致积分丢失，去绑定个手机用手机号登录吧。没绑定过手机号的会被强制退出呦~" },
        { R"({"partner_api":1})", "13800138000", 0, nullptr },
        { R"({"partner_api":0})", std::nullopt, 9200, "很遗憾，淘宝已关闭第三方账号，你已经无法用淘宝账号登录请重新注册账号" },
        { R"({"partner_api":0})", "13800138000", 9300, "淘宝已关闭第三方账号，你可以用绑定的手机号 13800138000 进行登录" },
        { R"({"partner_api":7})", std::nullopt, 0, nullptr },
    };
    for (auto const& c : cases) {
        ui::AlertView::resetForTesting();
        auto const sent = transport().requests().size();
        renewTaobao(c.info, c.phone);
        if (!c.tag) {
            EXPECT_EQ(transport().requests().size(), sent + 1) << c.info;
            EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << c.info;
            continue;
        }
        ASSERT_EQ(transport().requests().size(), sent + 2) << c.info;
        EXPECT_EQ(field("_method"), "DELETE") << c.info;
        ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u) << c.info;
        EXPECT_EQ(ui::AlertView::shownAlerts()[0]->tag(), c.tag);
        EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), c.message);
        reply(200, R"({"status":201})");

        // A second forced sign-out before the answer shows no second alert.
        renewTaobao(c.info, c.phone);
        EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u) << c.info;
        reply(200, R"({"status":201})");
        // Tapping the alert's first button brings alertCounter back to 0, after which a third
        // forced sign-out shows a second alert.
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts()[0]->buttonTitleAtIndex(0)));
        EXPECT_EQ(VelmoAutoLoginManager::alertCounter(), 0);
        renewTaobao(c.info, c.phone);
        EXPECT_EQ(ui::AlertView::shownAlerts().size(), 2u) << c.info;
        reply(200, R"({"status":201})");
        // The new alert is answered with its other button, so none is left open for the next case.
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts()[1]->buttonTitleAtIndex(1)));
    }
}

// A manager that goes while its sign-out alert shows: the person's answer still lets the next
// forced sign-out alert.
TEST_F(AutoLoginTest, ASignOutAlertAnsweredAfterItsManagerWentLetsTheNextOneShow)
{
    ui::AlertView::resetForTesting();
    renewTaobao(R"({"partner_api":0})");
    reply(200, R"({"status":201})");
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    // The manager is replaced, and the weak pointer shows the old one is gone while its alert
    // still shows.
    std::weak_ptr<VelmoAutoLoginManager> gone = manager;
    manager = VelmoAutoLoginManager::create();
    ASSERT_TRUE(gone.expired());

    // The tap still clears the counter, so the next forced sign-out shows a new alert; only one is
    // visible because the tapped one closed.
    EXPECT_TRUE(testing_support::tapAlertButton("退出登录"));
    EXPECT_EQ(VelmoAutoLoginManager::alertCounter(), 0);
    renewTaobao(R"({"partner_api":0})");
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), 2u);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

// The shared router's account pages, writing down each page asked for.
struct AccountPages : KarvoForwardPassportInterface
    , KarvoForwardWebInterface {
    // Each page request is recorded as a short string; a user passed under userVo appears as
    // "login" plus its id.
    void openLoginPage(base::Dictionary const& params, std::function<void()> close) override
    {
        EXPECT_TRUE(close);
        auto user = params.get("userVo").objectAs<KDUserVo>();
        opened.push_back("login " + (user ? user->userId.value_or("<no id>") : "<no user>"));
    }
    void openRegisterPage(base::Dictionary const& params, std::function<void()> close) override
    {
        EXPECT_TRUE(close);
        opened.push_back("register" + std::string(params.empty() ? "" : " with parameters"));
    }
    // Web requests must carry sso and isModel set, and are recorded with their title and url.
    void openWebPage(base::Dictionary const& params, std::function<void()> close) override
    {
        EXPECT_TRUE(close);
        EXPECT_TRUE(params.get("sso").toBool());
        EXPECT_TRUE(params.get("isModel").toBool());
        opened.push_back("web " + params.get("title").toText() + " " + params.get("url").toText());
    }
    std::vector<std::string> opened;
};

// The other button of a sign-out alert asks the shared router for the page it names: the merge
// page on the passport host, the registration or the main product's sign-in with the stored
// user. The app fills none of those entries, so in the app nothing opens.
TEST_F(AutoLoginTest, TheOtherButtonOfASignOutAlertAsksTheSharedRouter)
{
    auto pages = std::make_shared<AccountPages>();
    auto router = VelmoForwardSingleton::sharedInstance();
    // One object serves both entries, so every request lands in a single list.
    router->setPassport(pages);
    router->setWeb(pages);
    std::string const mergePage = kd::HostTable::shared().baseUrl("passport") + "/account/wap_merge/bind_info";
    struct Case {
        char const* info;
        std::optional<std::string> phone;
        std::string opened;
    } const cases[] = {
        { R"({"partner_api":1,"merged_phone_number":"13912345678"})", std::nullopt, "login 10001" },
        { R"({"partner_api":1})", std::nullopt, "web 淘宝账户合并 " + mergePage },
        { R"({"partner_api":0})", std::nullopt, "register" },
        { R"({"partner_api":0})", "13800138000", "login 10001" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.info);
        ui::AlertView::resetForTesting();
        pages->opened.clear();
        renewTaobao(c.info, c.phone);
        reply(200, R"({"status":201})");
        ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
        // The second button is tapped. A merged or bound phone leads to sign-in with user 10001,
        // partner_api 1 without a phone leads to the merge page, and partner_api 0 without a phone
        // leads to registration.
        EXPECT_TRUE(testing_support::tapAlertButton(*ui::AlertView::shownAlerts()[0]->buttonTitleAtIndex(1)));
        EXPECT_EQ(pages->opened, std::vector<std::string> { c.opened });
    }
}

} // namespace
