/*
 * Tests the Renren sign-in and request wrappers. Login reply URLs turn into login delegate events
 * and set the logged-in state, and asynchronous requests need a signed-in user and receive
 * scripted answers through the main run loop. Before each test the fixture configures the library
 * with an app id, keys and permissions.
 */
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/sdk/Renren.h"
#include "platform/ui/Application.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

// Each callback is logged as one line; requestSucceeded names the request kind by the variant
// alternative the request holds.
class RenrenRecorder : public RenrenLoginDelegate
    , public RenrenServiceDelegate {
public:
    void loginSucceeded() override { log.push_back("login"); }
    void logoutSucceeded() override { log.push_back("logout"); }
    void loginCancelled() override { log.push_back("cancelled"); }
    void loginFailed(std::string const& error) override { log.push_back("failed " + error); }
    void accessTokenInvalidOrExpired(std::string const& error) override { log.push_back("token " + error); }
    void requestSucceeded(RenrenRequest const& request, base::Value const& response) override
    {
        log.push_back(std::string(std::holds_alternative<RenrenGetUser>(request) ? "user " : "blog ") + response.get("name").text());
    }
    void requestFailed(RenrenRequest const&, std::string const& error) override { log.push_back("request failed " + error); }
    std::vector<std::string> log;
};

class RenrenTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        Renren::setUp({ "168802", "api-key", "secret", "publish_feed publish_blog", "mac" });
    }
    std::shared_ptr<RenrenRecorder> recorder = std::make_shared<RenrenRecorder>();
};

TEST_F(RenrenTest, SignInReturnsBecomeTheirEvents)
{
    struct Case {
        std::string url;
        std::string logged;
        bool loggedIn;
    };
    // access_denied and a reply with no parameters both count as cancelled, the two token errors
    // go to accessTokenInvalidOrExpired with their text, any other error is a login failure, and
    // only an access token with a user id logs in.
    std::vector<Case> const cases {
        { Renren::loginErrorReplyUrl("access_denied"), "cancelled", false },
        { "rm168802://login", "cancelled", false },
        { Renren::loginErrorReplyUrl("expired_token"), "token expired_token", false },
        { Renren::loginErrorReplyUrl("invalid_token"), "token invalid_token", false },
        { Renren::loginErrorReplyUrl("server_error"), "failed server_error", false },
        { Renren::loginReplyUrl("mac-token", "228049511"), "login", true },
    };
    // login is called with recorder before the replies are handled, and the log shows each reply
    // reaching it.
    Renren::login(recorder);
    for (auto const& c : cases) {
        recorder->log.clear();
        EXPECT_TRUE(Renren::handleOpenUrl(net::Url::parse(c.url))) << c.url;
        EXPECT_EQ(recorder->log, std::vector<std::string> { c.logged }) << c.url;
        EXPECT_EQ(Renren::isLoggedIn(), c.loggedIn) << c.url;
    }
    EXPECT_EQ(Renren::userId(), "228049511");
    // A scheme for another app id is refused even though it carries a token.
    EXPECT_FALSE(Renren::handleOpenUrl(net::Url::parse("rm1://login?access_token=t")));

    Renren::logout(recorder);
    EXPECT_FALSE(Renren::isLoggedIn());
    EXPECT_EQ(recorder->log.back(), "logout");
}

TEST_F(RenrenTest, RequestsNeedASignedInUserAndTakeTheScriptedAnswers)
{
    // A request made before sign-in is refused.
    EXPECT_FALSE(Renren::sendAsyncRequest(RenrenPutBlog { "Dostra", "好,点击 http://m.example.com 去看看" }, recorder));

    // The scripted reply comes back from login as an incoming URL once the loop runs, and handing
    // that URL to handleOpenUrl completes the sign-in.
    Renren::scriptLoginReply(Renren::loginReplyUrl("t", "228049511"));
    Renren::login(recorder);
    base::RunLoop::main().runUntilIdle();
    auto const& incoming = ui::Application::shared().incomingUrls();
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_TRUE(Renren::isExpectedSender(incoming[0].sourceApplication));
    Renren::handleOpenUrl(net::Url::parse(incoming[0].url));
    ASSERT_TRUE(Renren::isLoggedIn());

    recorder->log.clear();
    ASSERT_TRUE(Renren::sendAsyncRequest(RenrenGetUser { Renren::userId() }, recorder));
    ASSERT_TRUE(Renren::sendAsyncRequest(RenrenPutBlog { "Dostra", "好" }, recorder));
    // Answers go to the two requests in order: the first succeeds with a name, the second fails
    // with its error text, and nothing is delivered before the loop runs.
    Renren::scriptAnswer({ true, base::Dictionary { { "name", "小明" } }, {} });
    Renren::scriptAnswer({ false, {}, "10302" });
    EXPECT_TRUE(recorder->log.empty());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "user 小明", "request failed 10302" }));
    EXPECT_EQ(Renren::requests().size(), 2u);
}

} // namespace
