#include "app/core/AppSecrets.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/Network/HostTable.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Bundle.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinTest.h"

#include <vector>

namespace {

using kd::KDOAuth2Controller;
using kd::KDOAuth2Engine;

// The app's ids with each network: the settings of its key, secret and callback address.
struct Ids {
    std::optional<std::string> key;
    std::optional<std::string> secret;
    std::optional<std::string> callback;
};

// Finds the row for type in a fixed table, then reads key and secret from AppSecrets and the
// callback from the main bundle's application config. An unknown type returns Ids with all three
// empty. For KDOAuth2Engine::qzone, the key slot holds the qqAppId setting and the secret slot
// holds qqAppKey.
Ids idsFor(int type)
{
    struct Names {
        int type;
        char const* key;
        char const* secret;
        char const* callback;
    };
    static Names const names[] = {
        { KDOAuth2Engine::sina, "weiboAppKey", "weiboAppSecret", "weiboRedirectUrl" },
        { KDOAuth2Engine::renren, "renrenAppKey", "renrenAppSecret", "renrenRedirectUrl" },
        { KDOAuth2Engine::tencent, "tencentWeiboAppKey", "tencentWeiboAppSecret", "tencentWeiboRedirectUrl" },
        { KDOAuth2Engine::qzone, "qqAppId", "qqAppKey", "qzoneRedirectUrl" },
    };
    for (auto const& name : names) {
        if (name.type == type) {
            auto& secrets = app::AppSecrets::shared();
            return { secrets.value(name.key), secrets.value(name.secret), base::Bundle::main()->applicationConfig()[name.callback].toText() };
        }
    }
    return {};
}

// Records each delegate call with the type number, so a test can compare the whole sequence. For
// example, one success for a type valued 3 leaves exactly {"success 3"}.
struct Outcomes : kd::KDOAuth2ControllerDelegate {
    std::vector<std::string> log;
    void oAuth2Success(int type) override { log.push_back("success " + std::to_string(type)); }
    void oAuth2Fail(int type) override { log.push_back("fail " + std::to_string(type)); }
};

// The web authorisation against the stand-in's networks over HTTPS: the user answers on the
// network's page, the browser is sent to the app's redirect address, the page exchanges the
// code and keeps the token.
class OAuthStandinTest : public StandinTest {
protected:
    // Each test gets a new key window sized to the main screen with a base controller as root, so
    // presentViewController has somewhere to present. It also gets an empty Outcomes log shared by
    // every controller made in the test.
    void SetUp() override
    {
        StandinTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = kd::KDBaseViewCTL::create();
        window->setRootViewController(root);
        outcomes = std::make_shared<Outcomes>();
    }

    // Opens the page, answers on the network's page and follows where it sends the browser.
    // Returns whether the web view would load that address itself.
    bool authorize(int type, char const* answer, Ids const& ids)
    {
        // The engine takes the given ids rather than idsFor(type), so a test can hand a network
        // mismatched ids.
        auto engine = KDOAuth2Engine::create(type, ids.key, ids.secret, ids.callback);
        EXPECT_TRUE(engine->authorizeURL());
        page = KDOAuth2Controller::create(engine, outcomes);
        root->presentViewController(page, /*animated=*/false);

        auto authorizeUrl = engine->authorizeURL()->absoluteString();
        auto at = authorizeUrl.find('?');
        auto request = net::FormRequest::create(net::Url::parse(authorizeUrl.substr(0, at) + "/" + answer + authorizeUrl.substr(at)));
        request->setMethod("GET");
        // The fetch runs synchronously on the test thread, outside the web view, so status and
        // body are known before the page is told anything.
        request->startSynchronous();
        lastStatus = request->statusCode();
        // A non-200 reply, such as the 400 for wrong ids, returns before the web view sees
        // anything, so no delegate call can follow.
        if (lastStatus != 200)
            return false;
        lastAnswer = request->responseText();
        // The body is treated as the address the network sends the browser to. The approve case
        // expects false here and the refuse case expects true.
        return page->webView()->navigate(lastAnswer, ui::WebNavigationType::LinkClicked);
    }

    void waitForOutcome()
    {
        // Spins the main run loop until the first delegate call is logged, and fails the
        // expectation after 10 seconds.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !outcomes->log.empty(); }, 10.0));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDBaseViewCTL> root;
    std::shared_ptr<Outcomes> outcomes;
    std::shared_ptr<KDOAuth2Controller> page;
    // Status and body of the last authorise fetch, kept so tests can check them after authorize
    // returns.
    int lastStatus = 0;
    std::string lastAnswer;
};

TEST_F(OAuthStandinTest, ApprovedCodeBecomesAStoredToken)
{
    // All four networks run in one test, so each round clears the log and dismisses the page to
    // keep results from carrying over.
    for (int type : { KDOAuth2Engine::sina, KDOAuth2Engine::renren, KDOAuth2Engine::tencent, KDOAuth2Engine::qzone }) {
        SCOPED_TRACE(type);
        outcomes->log.clear();
        EXPECT_FALSE(authorize(type, "approve", idsFor(type)));
        EXPECT_EQ(lastStatus, 200);
        waitForOutcome();
        EXPECT_EQ(outcomes->log, std::vector<std::string> { "success " + std::to_string(type) });
        EXPECT_TRUE(KDOAuth2Engine::isLoggedIn(type));
        EXPECT_FALSE(KDOAuth2Engine::isAuthorizeExpired(type));
        auto record = KDOAuth2Engine::readAuthorizeData(type);
        if (type == KDOAuth2Engine::tencent || type == KDOAuth2Engine::qzone) {
            EXPECT_FALSE(record["openid"].toText().empty());
        }
        // QZone's grant ends on its own success page on its redirect host, which the stand-in
        // serves too.
        if (type == KDOAuth2Engine::qzone) {
            // The redirect must be the success page carrying the token in a fragment after an
            // empty query, and that page itself must answer 200.
            auto const success = kd::HostTable::shared().baseUrl("qzoneRedirect") + "/moc2/success.jsp";
            EXPECT_TRUE(lastAnswer.starts_with(success + "?#access_token=")) << lastAnswer;
            auto shown = net::FormRequest::create(net::Url::parse(success));
            shown->setMethod("GET");
            shown->startSynchronous();
            EXPECT_EQ(shown->statusCode(), 200);
        }
        root->dismissViewController(/*animated=*/false);
    }
}

TEST_F(OAuthStandinTest, RefusalClosesThePageWithoutAToken)
{
    // After a refusal no delegate call is logged at all, neither success nor fail, and no login is
    // kept.
    EXPECT_TRUE(authorize(KDOAuth2Engine::sina, "refuse", idsFor(KDOAuth2Engine::sina)));
    EXPECT_TRUE(outcomes->log.empty());
    EXPECT_FALSE(KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::sina));
}

// Each network knows the app by its own ids: another network's key or callback is refused on
// its page.
TEST_F(OAuthStandinTest, ANetworkRefusesAnotherNetworksIds)
{
    auto sina = idsFor(KDOAuth2Engine::sina);
    auto renren = idsFor(KDOAuth2Engine::renren);
    struct Case {
        char const* name;
        Ids ids;
    };
    // Each case gives the second network at least one of the first network's ids: all three, only
    // the key, or only the callback. Every case must be refused with 400 at the authorise fetch
    // and leave no login.
    Case const cases[] = {
        { "Weibo's ids", sina },
        { "Weibo's key", { sina.key, renren.secret, renren.callback } },
        { "Weibo's callback", { renren.key, renren.secret, sina.callback } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(authorize(KDOAuth2Engine::renren, "approve", c.ids));
        EXPECT_EQ(lastStatus, 400);
        EXPECT_FALSE(KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::renren));
        root->dismissViewController(/*animated=*/false);
    }
}

} // namespace
