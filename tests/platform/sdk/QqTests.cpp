/*
 * Tests the QQ share and sign-in wrappers against one recorder that logs every callback as a line.
 * Reply URLs, built by the library or written by hand, go through handleOpenUrl, which by scheme
 * and path decides whether they belong to the share API or to authorization. Scripted send
 * results, sign-in replies and API answers are returned directly or delivered through the main run
 * loop. Before each test the fixture creates an authorization for one app id and marks QQ as
 * installed.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/ui/Application.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

// One object takes every delegate role, so a single log shows the order of session, share and API
// callbacks across both classes.
class SessionRecorder : public QqSessionDelegate
    , public QqApiDelegate
    , public QqApiRequestTarget {
public:
    void didLogin() override { log.push_back("login"); }
    void didNotLogin(bool cancelled) override { log.push_back(cancelled ? "not login, cancelled" : "not login"); }
    void didNotNetwork() override { log.push_back("no network"); }
    void didLogout() override { log.push_back("logout"); }
    void userInfoResponse(QqApiResponse const& response) override
    {
        // The user info line holds the return code and the nickname from the JSON body.
        log.push_back("user " + std::to_string(response.retCode) + " " + response.jsonResponse.get("nickname").text());
    }
    void onResp(QqSendMessageResponse const& response) override
    {
        log.push_back("share " + response.result + " '" + response.errorDescription + "'");
    }
    void apiRequestDidRespond(QqApiResponse const& response) override
    {
        log.push_back("api " + std::to_string(response.retCode) + "/" + std::to_string(response.detailRetCode) + " " + response.errorMsg);
    }
    std::vector<std::string> log;
};

class QqTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The authorization is created with recorder, and the sign-in replies handled by the
        // static QqAuthorization::handleOpenUrl below are reported to it.
        authorization = QqAuthorization::create("100424468", recorder);
        QqApi::setQqInstalled(true);
    }

    std::shared_ptr<SessionRecorder> recorder = std::make_shared<SessionRecorder>();
    std::shared_ptr<QqAuthorization> authorization;
};

TEST_F(QqTest, ShareRepliesBecomeTheirResults)
{
    struct Case {
        std::string url;
        bool handled;
        std::string logged;
    };
    // A reply with no error value logs an empty result, scheme case is ignored, and a reserved
    // character in the description survives the round trip; another app id's scheme and a sign-in
    // reply are not taken by the share handler.
    std::vector<Case> const cases {
        { QqApi::shareReplyUrl("0"), true, "share 0 ''" },
        { QqApi::shareReplyUrl("-4", "用户取消"), true, "share -4 '用户取消'" },
        { QqApi::shareReplyUrl("-1", "a&b=c"), true, "share -1 'a&b=c'" },
        { "tencent100424468://response_from_qq?source=qq", true, "share  ''" },
        { "TENCENT100424468://response_from_qq?error=0", true, "share 0 ''" },
        { "tencent999://response_from_qq?error=0", false, "" },
        { authorization->loginReplyUrl("t", "o", 100), false, "" },
    };
    for (auto const& c : cases) {
        recorder->log.clear();
        EXPECT_EQ(QqApi::handleOpenUrl(net::Url::parse(c.url), recorder), c.handled) << c.url;
        // An unhandled URL must leave the log empty, and a handled one adds exactly one line.
        EXPECT_EQ(recorder->log, c.handled ? std::vector<std::string> { c.logged } : std::vector<std::string> {}) << c.url;
    }
}

TEST_F(QqTest, SignInReturnsSetTheSessionAndTellTheDelegate)
{
    // A fixed clock lets the expiration date, now plus the lifetime, be checked exactly:
    // 1'400'000'000 + 7'776'000 = 1'407'776'000.
    clock().setNow(1'400'000'000);
    struct Case {
        std::string url;
        std::string logged;
        bool valid;
    };
    // error=0 without an access token counts as cancelled, a non-zero error is a plain failure,
    // and only a full reply makes the session valid; the '+' in the token must be kept as it is
    // rather than read as a space.
    std::vector<Case> const cases {
        { authorization->cancelledLoginReplyUrl(), "not login, cancelled", false },
        { "tencent100424468://qzapp/mqzone/0?error=0&openid=o", "not login, cancelled", false },
        { "tencent100424468://qzapp/mqzone/0?error=100044&access_token=t", "not login", false },
        { authorization->loginReplyUrl("ACCESS+TOKEN", "OPENID", 7776000), "login", true },
    };
    for (auto const& c : cases) {
        recorder->log.clear();
        auto url = net::Url::parse(c.url);
        ASSERT_TRUE(QqAuthorization::canHandleOpenUrl(url)) << c.url;
        EXPECT_TRUE(QqAuthorization::handleOpenUrl(url));
        EXPECT_EQ(recorder->log, std::vector<std::string> { c.logged }) << c.url;
        EXPECT_EQ(authorization->isSessionValid(), c.valid) << c.url;
    }
    EXPECT_EQ(authorization->accessToken(), "ACCESS+TOKEN");
    EXPECT_EQ(authorization->openId(), "OPENID");
    EXPECT_EQ(authorization->expirationDate(), base::Date { 1'400'000'000 + 7776000.0 });

    // Advancing by exactly the lifetime makes the session invalid, so it expires at the expiration
    // instant itself.
    clock().advance(7776000);
    EXPECT_FALSE(authorization->isSessionValid()) << "expired on the clock";

    EXPECT_FALSE(QqAuthorization::canHandleOpenUrl(net::Url::parse(QqApi::shareReplyUrl("0"))));
    EXPECT_FALSE(QqAuthorization::canHandleOpenUrl(net::Url::parse("tencent1://qzapp/mqzone/0?error=0")));
}

TEST_F(QqTest, SendResultsAreScriptedAndOnlyMessagesHandedOverAreKept)
{
    QqSendMessageRequest text { QqTextObject { "好东西 点击查看:http://m.example.com/d/1" } };
    QqSendMessageRequest news { QqNewsObject { "http://m.example.com/d/1", "Dostra", "描述", {}, "http://img.example.com/1.jpg" } };

    // Scripted results are used one per send in the order they were queued; once they run out a
    // send returns sent. Only sends that reach QQ are kept, so the contentNull send and the one
    // refused as not installed are missing, leaving the QZone share and the last plain send.
    QqApi::scriptResult(QqSendResult::contentNull);
    QqApi::scriptResult(QqSendResult::sharedAsynchronously);
    EXPECT_EQ(QqApi::sendToQq(text), QqSendResult::contentNull);
    EXPECT_EQ(QqApi::sendToQZone(news), QqSendResult::sharedAsynchronously);
    EXPECT_EQ(QqApi::sendToQq(text), QqSendResult::sent);
    QqApi::setQqInstalled(false);
    EXPECT_EQ(QqApi::sendToQZone(news), QqSendResult::qqNotInstalled);

    ASSERT_EQ(QqApi::sent().size(), 2u);
    EXPECT_TRUE(QqApi::sent()[0].toQZone);
    EXPECT_EQ(std::get<QqNewsObject>(QqApi::sent()[0].request.message).previewImageUrl, "http://img.example.com/1.jpg");
    EXPECT_FALSE(QqApi::sent()[1].toQZone);
}

TEST_F(QqTest, AnswersArriveThroughTheMainLoop)
{
    auto& app = ui::Application::shared();
    // authorize opens QQ, and the scripted cancelled reply comes back as an incoming URL from an
    // expected sender once the loop runs; getUserInfo and sendApiRequest refuse while there is no
    // session.
    authorization->scriptAuthorizeReply(authorization->cancelledLoginReplyUrl());
    EXPECT_TRUE(authorization->authorize({ "all" }));
    EXPECT_FALSE(authorization->getUserInfo()) << "no session yet";
    EXPECT_FALSE(authorization->sendApiRequest({}, recorder));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(app.incomingUrls().size(), 1u);
    EXPECT_EQ(app.incomingUrls()[0].url, "tencent100424468://qzapp/mqzone/0");
    EXPECT_TRUE(QqApi::isExpectedSender(app.incomingUrls()[0].sourceApplication));
    EXPECT_EQ(authorization->authorizeCalls(), std::vector<std::vector<std::string>> { { "all" } });

    // With no network authorize refuses and QQ is not opened, and the no network callback has been
    // logged by the time the loop has run.
    net::Reachability::setStatus(net::Reachability::NotReachable);
    EXPECT_FALSE(authorization->authorize({ "all" }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, std::vector<std::string> { "no network" });
    EXPECT_EQ(app.incomingUrls().size(), 1u) << "QQ was not opened";

    // A handled login reply makes the session valid, so both calls below are accepted; the login
    // line it logs is cleared first.
    QqAuthorization::handleOpenUrl(net::Url::parse(authorization->loginReplyUrl("t", "o", 3600)));
    recorder->log.clear();
    ASSERT_TRUE(authorization->getUserInfo());
    QqAddPictureRequest post;
    post.content = "好东西";
    post.compatibleFlag = "0x2|0x4|0x8|0x20";
    ASSERT_TRUE(authorization->sendApiRequest(post, recorder));
    // Answers scripted after the calls still reach them, and only when the loop runs; the expected
    // log has the API answer before the user info, the order in which the answers are scripted
    // here.
    authorization->scriptApiResponse({ 100030, 1, "no permission", {}, {} });
    authorization->scriptUserInfo({ 0, 0, {}, base::Dictionary { { "nickname", "小明" } }, {} });
    EXPECT_TRUE(recorder->log.empty());

    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "api 100030/1 no permission", "user 0 小明" }));
    EXPECT_EQ(authorization->apiRequests().at(0).compatibleFlag, "0x2|0x4|0x8|0x20");

    // logout ends the session at once and logs logout.
    authorization->logout(recorder);
    EXPECT_FALSE(authorization->isSessionValid());
    EXPECT_EQ(recorder->log.back(), "logout");
}

} // namespace
