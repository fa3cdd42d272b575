/*
 * Exercises the OAuth2 sign-in page end to end against scripted web and network fakes. Each test
 * presents a KDOAuth2Controller over a root controller and drives its web view with a navigation.
 * It then answers the request the page sends through the shared fake transport, and reads back
 * what the delegate heard and what the engine stored. The fixture's fixed clock makes stored
 * expiry times exact. Each open() replaces both engine and page, so the random state must be read
 * after the open it belongs to, and a page is dismissed or left to close itself before the next
 * case opens another.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDAuthAccessResultViewCTL.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Clock.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/framework/share/ShareTest.h"
#include "tests/support/ScreenTaps.h"

#include <vector>

namespace {

using kd::KDOAuth2Controller;
using kd::KDOAuth2Engine;

// Records each delegate call as its kind and network type, in order, so a case compares the whole
// sequence and catches a second or missing callback.
struct Outcomes : kd::KDOAuth2ControllerDelegate {
    std::vector<std::string> log;
    void oAuth2Success(int type) override { log.push_back("success " + std::to_string(type)); }
    void oAuth2Fail(int type) override { log.push_back("fail " + std::to_string(type)); }
    void oAuth2Canceled(int type) override { log.push_back("cancel " + std::to_string(type)); }
};

// Registered redirect given to each engine here; the redirect cases below vary its scheme, host
// and path to show that only the exact address is taken.
constexpr char const* callBack = "https://app.test/oauth/cb";

class KDOAuth2ControllerTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        // The quarter second shows that stored expiry times come out as whole seconds:
        // 1700000000.25 plus a 3600-second lifetime is stored as 1700003600.
        clock().setNow(1700000000.25);
        window = ui::Window::create(ui::Screen::main().bounds());
        // A key, visible window under the root lets presented pages reach a window, which the
        // stacking test checks through view()->window().
        window->makeKeyAndVisible();
        root = kd::KDBaseViewCTL::create();
        window->setRootViewController(root);
        outcomes = std::make_shared<Outcomes>();
    }

    // Presents the page for a network; its authorize page starts loading.
    void open(int type)
    {
        // A new engine each call, so a new state; any state read before this call no longer
        // matches the page.
        engine = KDOAuth2Engine::create(type, "app-key", "app-secret", callBack);
        page = KDOAuth2Controller::create(engine, outcomes);
        root->presentViewController(page, /*animated=*/false);
    }

    // Whether the web view lets the navigation load.
    bool navigate(std::string const& url)
    {
        // False means the page kept the URL for itself as a redirect it judged; true means the web
        // view goes on to load it.
        return page->webView()->navigate(url, ui::WebNavigationType::Other);
    }

    // Refers into the current engine, which the next open() replaces.
    std::string const& state() const { return engine->state(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDBaseViewCTL> root;
    std::shared_ptr<Outcomes> outcomes;
    std::shared_ptr<KDOAuth2Engine> engine;
    std::shared_ptr<KDOAuth2Controller> page;
};

TEST_F(KDOAuth2ControllerTest, PageLoadsTheAuthorizePageUnderItsTitle)
{
    open(KDOAuth2Engine::sina);
    auto scripted = ui::ScriptedPageEngine::of(*page->webView());
    ASSERT_TRUE(scripted);
    // Exactly one load, the authorize page, fetched past the local cache.
    ASSERT_EQ(scripted->loads().size(), 1u);
    EXPECT_EQ(scripted->loads()[0].request.url, engine->authorizeURL());
    EXPECT_EQ(scripted->loads()[0].request.cachePolicy, net::UrlRequest::CachePolicy::IgnoreLocalCache);
    // Titles are looked up by the network's type number, 1 for sina and 5 for qzone.
    EXPECT_EQ(KDOAuth2Controller::titleForType(1), "新浪微博-用户授权");
    EXPECT_EQ(KDOAuth2Controller::titleForType(5), "QQ空间-用户授权");
}

TEST_F(KDOAuth2ControllerTest, OnlyTheRegisteredRedirectWithItsStateIsTaken)
{
    struct Case {
        char const* name;
        std::string url;
        bool loads;
        bool exchanges;
        std::vector<std::string> outcome;
    };
    // STATE is a placeholder, because the real state is random per engine and is only known after
    // open().
    auto const withState = [&](std::string url) { return url + "&state=" + "STATE"; };
    // A host, path or scheme that differs from the registered redirect is left to load and sends
    // nothing. The right address with a missing or wrong state, or with the code only in the
    // fragment, is blocked and fails. An error answer loads and counts as a cancel.
    Case const cases[] {
        { "good redirect", withState(std::string(callBack) + "?code=abc%2B1"), false, true, {} },
        { "the network's own page", "https://weibo.test/oauth2/authorize/login?code=x", true, false, {} },
        { "wrong host", withState("https://evil.test/oauth/cb?code=abc"), true, false, {} },
        { "other path", withState("https://app.test/oauth/cb2?code=abc"), true, false, {} },
        { "plain http", withState("http://app.test/oauth/cb?code=abc"), true, false, {} },
        { "missing state", std::string(callBack) + "?code=abc", false, false, { "fail 1" } },
        { "wrong state", std::string(callBack) + "?code=abc&state=guess", false, false, { "fail 1" } },
        { "code in a fragment", withState(std::string(callBack) + "?x=1#code=abc"), false, false, { "fail 1" } },
        { "refused", std::string(callBack) + "?error=access_denied&error_code=21330", true, false, { "cancel 1" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the request count covers only this case's exchange.
        transport().reset();
        outcomes->log.clear();
        open(KDOAuth2Engine::sina);
        std::string url = c.url;
        // The swap happens after open(), so it uses the state of the engine this case navigates.
        if (auto at = url.find("STATE"); at != std::string::npos)
            url.replace(at, 5, state());
        EXPECT_EQ(navigate(url), c.loads);
        EXPECT_EQ(transport().requests().size(), c.exchanges ? 1u : 0u);
        if (c.exchanges) {
            auto const& sent = transport().last();
            // The code goes to the token endpoint as a form body, still reading abc%2B1 as in the
            // redirect, next to the key, secret and encoded redirect.
            EXPECT_EQ(sent.urlText(), "https://weibo.test/oauth2/access_token");
            EXPECT_EQ(sent.bodyText(),
                "client_id=app-key&client_secret=app-secret&redirect_uri=https%3A%2F%2Fapp.test%2Foauth%2Fcb"
                "&grant_type=authorization_code&code=abc%2B1");
        }
        EXPECT_EQ(outcomes->log, c.outcome);
        // Dismissed without animation so the next open() presents on a free root.
        root->dismissViewController(/*animated=*/false);
    }
}

TEST_F(KDOAuth2ControllerTest, TokenReplyIsSavedOrTheAuthorisationFails)
{
    struct Case {
        char const* name;
        int status;
        std::string reply;
        std::vector<std::string> outcome;
        bool saved;
    };
    Case const cases[] {
        { "token", 200, R"({"access_token":"T-1","expires_in":3600,"uid":"42"})", { "success 1" }, true },
        { "error", 200, R"({"error":"invalid_grant","error_code":21325})", { "fail 1" }, false },
        { "no token", 200, R"({"uid":"42"})", { "fail 1" }, false },
        { "not JSON", 200, "<html>busy</html>", { "fail 1" }, false },
        { "server error", 500, R"({"access_token":"T-1"})", { "fail 1" }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears type 1's record so the saved check reflects this case alone.
        KDOAuth2Engine::deleteAuthorizeData(1);
        outcomes->log.clear();
        open(KDOAuth2Engine::sina);
        EXPECT_FALSE(navigate(std::string(callBack) + "?code=abc&state=" + state()));
        // answer() replies to the exchange the blocked redirect started, with the case's status
        // and body.
        answer(c.status, c.reply);
        EXPECT_EQ(outcomes->log, c.outcome);
        auto record = KDOAuth2Engine::readAuthorizeData(1);
        // Only the 200 reply carrying an access_token is stored; an error field, a missing token,
        // a body that is not JSON and a 500 status each fail and store nothing.
        EXPECT_EQ(!record.isNil(), c.saved);
        if (c.saved) {
            EXPECT_EQ(record["access_token"].toText(), "T-1");
            EXPECT_EQ(record["uid"].toText(), "42");
            EXPECT_EQ(record["expireTime"].toInt64(), 1700003600);
        }
        // The outcome is reported while the page is still up; it closes itself after a half-second
        // pause and then the presentation time, as the two advances show.
        EXPECT_EQ(root->presentedViewController(), page);
        clock().advance(0.5);
        clock().advance(ui::ViewController::presentationDuration);
        EXPECT_FALSE(root->presentedViewController());
    }
    // The most recent alert carries this message once the loop ends; the last case run is the 500
    // reply.
    ASSERT_FALSE(ui::AlertView::shownAlerts().empty());
    EXPECT_EQ(ui::AlertView::shownAlerts().back()->message(), "网络错误");
}

TEST_F(KDOAuth2ControllerTest, TencentTakesOpenidFromTheRedirectAndAFormReply)
{
    open(KDOAuth2Engine::tencent);
    // Tencent's redirect carries openid and openkey beside the code, and both land in the stored
    // record.
    EXPECT_FALSE(navigate(std::string(callBack) + "?code=c4&openid=OID&openkey=OKEY&state=" + state()));
    EXPECT_EQ(transport().last().urlText(), "https://tencent.test/cgi-bin/oauth2/access_token");
    // The token reply is a form body, not JSON; 60 seconds from 1700000000.25 stores 1700000060.
    answer(200, "access_token=T4&expires_in=60&refresh_token=R4");
    auto record = KDOAuth2Engine::readAuthorizeData(4);
    EXPECT_EQ(record["access_token"].toText(), "T4");
    EXPECT_EQ(record["refresh_token"].toText(), "R4");
    EXPECT_EQ(record["openid"].toText(), "OID");
    EXPECT_EQ(record["openkey"].toText(), "OKEY");
    EXPECT_EQ(record["expireTime"].toInt64(), 1700000060);
    EXPECT_EQ(outcomes->log, std::vector<std::string> { "success 4" });
}

// The empty query before the fragment is part of the matched address; the cases below leave the
// same page to load over https, without the empty query, or on another host or path.
constexpr char const* qzoneSuccess = "http://redirect.qzone.test/moc2/success.jsp?#access_token=";

// QZone ends a grant on its own success page, the token and its lifetime in the fragment; the
// page takes them (and a state, where the answer carries one, must be its own), then looks the
// openid up. Its registered redirect address is no answer of QZone's.
TEST_F(KDOAuth2ControllerTest, QZoneTakesTheTokenFromItsSuccessPage)
{
    struct Case {
        char const* name;
        std::string url;
        bool loads;
        std::vector<std::string> outcome;
    };
    std::string const success = qzoneSuccess;
    // A state in the fragment must be this engine's. The token and a numeric expires_in are
    // required, and a state placed before the lifetime fails. The registered redirect carrying a
    // fragment is not taken here.
    Case const cases[] {
        { "no state", success + "T5&expires_in=7776000", false, {} },
        { "its state", success + "T5&expires_in=7776000&state=STATE", false, {} },
        { "another state", success + "T5&expires_in=7776000&state=guess", false, { "fail 5" } },
        { "no lifetime", success + "T5", false, { "fail 5" } },
        { "a lifetime that is no number", success + "T5&expires_in=soon", false, { "fail 5" } },
        { "no token", success + "&expires_in=7776000", false, { "fail 5" } },
        { "the state before the lifetime", success + "T5&state=STATE&expires_in=7776000", false, { "fail 5" } },
        { "the registered redirect", std::string(callBack) + "#access_token=T5&expires_in=7776000&state=STATE", true, {} },
        { "over https", "https://redirect.qzone.test/moc2/success.jsp?#access_token=T5&expires_in=7776000", true, {} },
        { "without the empty query", "http://redirect.qzone.test/moc2/success.jsp#access_token=T5&expires_in=7776000", true, {} },
        { "another host", "http://evil.test/moc2/success.jsp?#access_token=T5&expires_in=7776000", true, {} },
        { "under another path", "http://redirect.qzone.test/x/moc2/success.jsp?#access_token=T5&expires_in=7776000", true, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        transport().reset();
        outcomes->log.clear();
        // Cleared so the isLoggedIn check reflects this case alone.
        KDOAuth2Engine::deleteAuthorizeData(5);
        open(KDOAuth2Engine::qzone);
        std::string url = c.url;
        if (auto at = url.find("STATE"); at != std::string::npos)
            url.replace(at, 5, state());
        EXPECT_EQ(navigate(url), c.loads);
        EXPECT_EQ(outcomes->log, c.outcome);
        // Taken means blocked with no outcome yet; such a case sends exactly one request, the
        // openid lookup.
        bool const taken = !c.loads && c.outcome.empty();
        ASSERT_EQ(transport().requests().size(), taken ? 1u : 0u);
        if (taken) {
            EXPECT_EQ(transport().last().urlText(), "https://openid.qzone.test/moc2/me?access_token=T5");
            // A view tagged loadingTag covers the page while the lookup runs and is removed once
            // the reply is handled.
            EXPECT_TRUE(page->view()->viewWithTag(KDOAuth2Controller::loadingTag));
            answer(200, "openid=Q-OPENID&client_id=app-key");
            EXPECT_FALSE(page->view()->viewWithTag(KDOAuth2Controller::loadingTag));
            auto record = KDOAuth2Engine::readAuthorizeData(5);
            EXPECT_EQ(record["access_token"].toText(), "T5");
            EXPECT_EQ(record["openid"].toText(), "Q-OPENID");
            // 1700000000.25 plus 7776000 seconds stores 1707776000.
            EXPECT_EQ(record["expireTime"].toInt64(), 1707776000);
            EXPECT_EQ(outcomes->log, std::vector<std::string> { "success 5" });
        } else {
            EXPECT_FALSE(KDOAuth2Engine::isLoggedIn(5));
        }
        root->dismissViewController(/*animated=*/false);
    }
}

TEST_F(KDOAuth2ControllerTest, BackButtonCancelsAtOnceAndTimeOutsSaySo)
{
    open(KDOAuth2Engine::renren);
    // cancel() reports straight away, before the dismissal has run.
    page->cancel();
    EXPECT_EQ(outcomes->log, std::vector<std::string> { "cancel 3" });
    clock().advance(ui::ViewController::presentationDuration);
    EXPECT_FALSE(root->presentedViewController());

    outcomes->log.clear();
    open(KDOAuth2Engine::renren);
    EXPECT_FALSE(navigate(std::string(callBack) + "?code=r&state=" + state()));
    // The timeout reaches the page through the main run loop, hence runUntilIdle before the
    // checks.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    // A timeout gets its own alert text, apart from the general network error of the token test,
    // and still ends as a fail.
    EXPECT_EQ(ui::AlertView::shownAlerts().back()->message(), "网络连接超时");
    EXPECT_EQ(outcomes->log, std::vector<std::string> { "fail 3" });
}

// Each page closes once, with its outcome: a page that ends while another network's page is open
// over it leaves that one up and closes when it is on top again.
TEST_F(KDOAuth2ControllerTest, APageClosesItselfOnlyAndOnceWhateverOpensOverIt)
{
    open(KDOAuth2Engine::qzone);
    // Kept so the QZone page can be checked after the Tencent page is created directly, without
    // open().
    auto qzone = page;
    EXPECT_FALSE(navigate(std::string(qzoneSuccess) + "T5&expires_in=7776000&state=" + state()));
    answer(200, "openid=Q-OPENID&client_id=app-key");
    EXPECT_EQ(outcomes->log, std::vector<std::string> { "success 5" });

    // Before the QZone page has gone, the Tencent page opens over it.
    auto tencent = KDOAuth2Controller::create(KDOAuth2Engine::create(KDOAuth2Engine::tencent, "app-key", "app-secret", callBack), outcomes);
    // Presented from the QZone page itself, so it sits over a page that has reported success and
    // is waiting to close.
    qzone->presentViewController(tencent, /*animated=*/false);
    // Two seconds is past the QZone page's half-second pause plus its presentation time, yet it
    // must stay while the Tencent page is over it.
    clock().advance(2);
    EXPECT_EQ(qzone->presentedViewController(), tencent);
    EXPECT_TRUE(tencent->view()->window());

    // Its back button, tapped where a finger lands, cancels it; then both have gone.
    EXPECT_TRUE(testing_support::tapText("返回"));
    clock().advance(2);
    // QZone's success is not reported a second time when that page finally closes.
    EXPECT_EQ(outcomes->log, (std::vector<std::string> { "success 5", "cancel 4" }));
    EXPECT_FALSE(tencent->view()->window());
    EXPECT_FALSE(qzone->view()->window());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(KDOAuth2ControllerTest, ResultPageHandsTheLookupToTheAuthorisationPage)
{
    open(KDOAuth2Engine::qzone);
    // The result page gets the lookup URL and the sign-in page as its parent; presenting it sends
    // the lookup at once, and the reply is stored and reported through the parent's engine and
    // delegate.
    auto result = kd::KDAuthAccessResultViewCTL::create();
    result->setUrlString("https://openid.qzone.test/moc2/me?access_token=T5");
    result->setPController(page);
    page->presentViewController(result, /*animated=*/false);
    EXPECT_EQ(transport().last().urlText(), "https://openid.qzone.test/moc2/me?access_token=T5");
    answer(200, "openid=O5");
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(5)["openid"].toText(), "O5");
    EXPECT_EQ(outcomes->log, std::vector<std::string> { "success 5" });
}

} // namespace
