/*
 * Drives a web view through a scripted page engine the test controls, checking the order of
 * delegate callbacks and resource events for loads, cancels, vetoes and history moves.
 * LoggingWebView and WebViewListener both append to the fixture's one log, so a single vector
 * shows how the view's resource events and the delegate's calls interleave. makeView rebuilds the
 * view, listener and engine together and clears the log; take() drains it, so each check sees only
 * what happened since the last drain.
 */
#include "platform/base/DeviceProfile.h"
#include "platform/net/Url.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/WebView.h"
#include "tests/support/TestFixture.h"

#include <functional>

namespace {

using ui::ScriptedPageEngine;
using ui::WebError;
using ui::WebNavigationType;
using ui::WebView;
using Log = std::vector<std::string>;

// Compared as text with what urlOf and currentUrl produce, so they must match the URL's
// absoluteString exactly.
std::string const kHome = "http://m.example.com/home";
std::string const kDeal = "http://m.example.com/deal";
std::string const kShop = "http://m.example.com/shop";

// Yields "(none)" for a request without a URL, so a log line is still written instead of
// dereferencing an empty url.
std::string urlOf(net::UrlRequest const& request)
{
    return request.url ? request.url->absoluteString() : "(none)";
}

// Short word used in "should-start" lines; any type not named here falls to the default and prints
// as "form".
char const* typeName(WebNavigationType type)
{
    switch (type) {
    case WebNavigationType::LinkClicked:
        return "link";
    case WebNavigationType::BackForward:
        return "back-forward";
    case WebNavigationType::Reload:
        return "reload";
    case WebNavigationType::Other:
        return "other";
    default:
        return "form";
    }
}

// A web view that logs its resource events, as a progress-counting subclass sees them.
class LoggingWebView : public WebView {
public:
    // Set by makeView right after the view is made; every override writes through it, so it must
    // be set before the first load.
    Log* log = nullptr;

protected:
    // The base class picks the identifier and this override only logs it; the expected logs show
    // identifiers counting up across loads on one view, the main document taking the first of each
    // load.
    base::Value identifierForInitialRequest(net::UrlRequest const& request) override
    {
        auto identifier = WebView::identifierForInitialRequest(request);
        log->push_back("resource " + identifier.toText() + " " + urlOf(request));
        return identifier;
    }
    void resourceDidFinishLoading(base::Value const& identifier) override
    {
        log->push_back("resource " + identifier.toText() + " done");
    }
    // The code lands in the log as a number, e.g. -999 for a cancelled load and -1004 for a failed
    // connection.
    void resourceDidFailLoading(base::Value const& identifier, WebError const& error) override
    {
        log->push_back("resource " + identifier.toText() + " failed " + std::to_string(error.code));
    }
};

class WebViewListener : public ui::WebViewDelegate {
public:
    explicit WebViewListener(Log& log)
        : m_log(log)
    {
    }

    // Every ask is logged, vetoed or not; with no veto set every request is allowed, otherwise
    // only those for which veto returns false.
    bool webViewShouldStartLoadWithRequest(WebView&, net::UrlRequest const& request, WebNavigationType type) override
    {
        m_log.push_back("should-start " + urlOf(request) + " " + typeName(type));
        return !veto || !veto(request);
    }
    void webViewDidStartLoad(WebView&) override { m_log.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { m_log.push_back("finish"); }
    // Each reported failure must carry a description; onFail runs after the log line, so anything
    // it starts logs after "fail".
    void webViewDidFailLoadWithError(WebView&, WebError const& error) override
    {
        m_log.push_back("fail " + std::to_string(error.code));
        EXPECT_FALSE(error.description.empty());
        if (onFail)
            onFail(error);
    }

    // Both are empty by default and set by individual tests.
    std::function<bool(net::UrlRequest const&)> veto;
    std::function<void(WebError const&)> onFail;

private:
    // A reference to the fixture's log, so the listener must not outlive the fixture.
    Log& m_log;
};

class WebViewTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        makeView();
    }

    // The log is cleared before the new view exists so nothing from an earlier view leaks in;
    // ASSERT_TRUE here returns only from this helper, not from the calling test.
    void makeView()
    {
        m_log.clear();
        m_view = WebView::make<LoggingWebView>({ 0, 0, 320, 460 });
        m_view->log = &m_log;
        m_listener = std::make_shared<WebViewListener>(m_log);
        m_view->setDelegate(m_listener);
        m_engine = ScriptedPageEngine::of(*m_view);
        ASSERT_TRUE(m_engine);
    }

    // Finishing at once makes the load complete, which is what adds a history entry.
    void open(std::string const& url)
    {
        m_view->loadRequest(net::UrlRequest(net::Url::parse(url)));
        m_engine->finish();
    }
    // The log since the last call.
    Log take() { return std::exchange(m_log, {}); }
    // Reads the view's current request, so a failed or cancelled navigation shows the page that
    // was already shown.
    std::string currentUrl() const
    {
        auto request = m_view->request();
        return request ? urlOf(*request) : "(none)";
    }

    Log m_log;
    std::shared_ptr<LoggingWebView> m_view;
    std::shared_ptr<WebViewListener> m_listener;
    std::shared_ptr<ScriptedPageEngine> m_engine;
};

TEST_F(WebViewTest, ANavigationAsksStartsAndEndsWithTheMainDocumentAsFirstResource)
{
    // The custom headers and cache policy must reach the engine unchanged, checked below.
    net::UrlRequest request(net::Url::parse(kHome), net::UrlRequest::CachePolicy::IgnoreLocalCache, 60.0);
    request.headers = { { "Cookie", "a=1" } };
    m_view->loadRequest(request);
    EXPECT_TRUE(m_view->isLoading());
    EXPECT_EQ(currentUrl(), kHome);
    ASSERT_EQ(m_engine->loads().size(), 1u);
    EXPECT_EQ(m_engine->loads()[0].request.headers, request.headers);
    EXPECT_EQ(m_engine->loads()[0].request.cachePolicy, net::UrlRequest::CachePolicy::IgnoreLocalCache);

    auto picture = m_engine->beginResource("http://m.example.com/logo.png");
    auto script = m_engine->beginResource("http://m.example.com/app.js");
    m_engine->failResource(script, WebError::CannotConnectToHost);
    m_engine->finishResource(picture);
    m_engine->finish();
    EXPECT_FALSE(m_view->isLoading());
    // Order traced: the delegate is asked before resource 0 (the main document) begins, start
    // follows, sub-resources finish in any order, and the main document's "done" comes last, just
    // before "finish".
    EXPECT_EQ(take(), (Log { "should-start " + kHome + " other", "resource 0 " + kHome, "start", "resource 1 http://m.example.com/logo.png", "resource 2 http://m.example.com/app.js", "resource 2 failed -1004", "resource 1 done", "resource 0 done", "finish" }));

    // The page's own navigation passes its type; a failed one keeps the page shown in the history.
    EXPECT_TRUE(m_view->navigate(kDeal, WebNavigationType::LinkClicked));
    // The identifier count continues at 3 on the same view; the failure logs the main document's
    // failed resource before the delegate's "fail".
    m_engine->fail(WebError::NotConnectedToInternet);
    EXPECT_EQ(take(), (Log { "should-start " + kDeal + " link", "resource 3 " + kDeal, "start", "resource 3 failed -1009", "fail -1009" }));
    EXPECT_EQ(currentUrl(), kHome);
    EXPECT_FALSE(m_view->canGoBack());
}

TEST_F(WebViewTest, AVetoedNavigationChangesNothing)
{
    open(kHome);
    m_view->loadRequest(net::UrlRequest(net::Url::parse(kDeal)));
    take();
    m_listener->veto = [](net::UrlRequest const& request) { return request.url->scheme() == "karvo"; };

    // A vetoed request is only asked about: no load, no stop, and the earlier load of kDeal keeps
    // running, so loads() still holds two entries.
    EXPECT_FALSE(m_view->navigate("karvo://bridge/message", WebNavigationType::Other));
    EXPECT_EQ(take(), Log { "should-start karvo://bridge/message other" });
    EXPECT_TRUE(m_view->isLoading());
    EXPECT_EQ(currentUrl(), kDeal);
    EXPECT_EQ(m_engine->loads().size(), 2u);
    EXPECT_EQ(m_engine->stopCount(), 0);
    m_engine->finish();
    EXPECT_EQ(take(), (Log { "resource 1 done", "finish" }));
}

TEST_F(WebViewTest, AReplacedOrStoppedLoadEndsAsCancelled)
{
    struct Case {
        char const* name;
        std::function<void(WebView&)> interrupt;
        Log log;
        bool loading;
    } const cases[] = {
        { "new page", [](WebView& v) { v.loadRequest(net::UrlRequest(net::Url::parse(kShop))); },
            { "should-start " + kShop + " other", "resource 1 failed -999", "fail -999", "resource 2 " + kShop, "start" }, true },
        { "reload", [](WebView& v) { v.reload(); },
            { "should-start " + kDeal + " reload", "resource 1 failed -999", "fail -999", "resource 2 " + kDeal, "start" }, true },
        { "stop", [](WebView& v) { v.stopLoading(); }, { "resource 1 failed -999", "fail -999" }, false },
    };
    // A fresh view per case restarts the identifier count, so kDeal's main document is always
    // resource 1.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        makeView();
        open(kHome);
        m_view->loadRequest(net::UrlRequest(net::Url::parse(kDeal)));
        take();
        c.interrupt(*m_view);
        EXPECT_EQ(take(), c.log);
        EXPECT_EQ(m_view->isLoading(), c.loading);
        EXPECT_EQ(m_engine->isLoading(), c.loading);
        // Nothing of the dropped load arrives later, and the history holds only the page shown.
        m_engine->finish();
        // A back entry exists only when a new load replaced kDeal and then finished; after a plain
        // stop the history holds kHome alone.
        EXPECT_EQ(m_view->canGoBack(), c.loading);
    }
}

TEST_F(WebViewTest, ALoadTheDelegateStartsOnHearingOfACancelStandsOverTheOneThatCancelled)
{
    m_view->loadRequest(net::UrlRequest(net::Url::parse(kHome)));
    // Captures a raw pointer; the view outlives the listener's use within this test.
    m_listener->onFail = [view = m_view.get()](WebError const&) { view->loadRequest(net::UrlRequest(net::Url::parse(kShop))); };
    take();
    m_view->loadRequest(net::UrlRequest(net::Url::parse(kDeal)));
    // The cancel of kHome is reported inside the kDeal call, and the kShop load started from
    // onFail replaces kDeal, which never logs a resource or start.
    EXPECT_EQ(take(), (Log { "should-start " + kDeal + " other", "resource 0 failed -999", "fail -999", "should-start " + kShop + " other", "resource 1 " + kShop, "start" }));
    EXPECT_EQ(currentUrl(), kShop);
}

TEST_F(WebViewTest, FinishedNavigationsMakeTheHistory)
{
    open(kHome);
    // An HTML load counts as a history entry with the address about:blank.
    m_view->loadHtml("<p>error</p>");
    m_engine->finish();
    open(kDeal);
    EXPECT_TRUE(m_view->canGoBack());
    EXPECT_FALSE(m_view->canGoForward());
    take();

    // Going back: a failure moves nothing, a finished load moves one step.
    m_view->goBack();
    // A failed back move leaves the view on kDeal, so the next goBack still targets the HTML
    // entry.
    m_engine->fail(WebError::TimedOut);
    EXPECT_EQ(currentUrl(), kDeal);
    m_view->goBack();
    EXPECT_EQ(take().front(), "should-start about:blank back-forward");
    // Going back to an HTML entry loads its stored markup again rather than a URL.
    ASSERT_TRUE(m_engine->loads().back().html);
    EXPECT_EQ(*m_engine->loads().back().html, "<p>error</p>");
    m_engine->finish();
    EXPECT_EQ(currentUrl(), "about:blank");
    EXPECT_TRUE(m_view->canGoForward());

    m_view->goBack();
    m_engine->finish();
    EXPECT_EQ(currentUrl(), kHome);
    EXPECT_FALSE(m_view->canGoBack());
    m_view->goForward();
    m_engine->finish();
    EXPECT_EQ(currentUrl(), "about:blank");

    // A new page clears what lay ahead; a reload changes nothing.
    open(kShop);
    EXPECT_FALSE(m_view->canGoForward());
    m_view->reload();
    m_engine->finish();
    m_view->goBack();
    m_engine->finish();
    EXPECT_EQ(currentUrl(), "about:blank");
    m_view->goBack();
    m_engine->finish();
    EXPECT_EQ(currentUrl(), kHome);
    EXPECT_FALSE(m_view->canGoBack());

    // At either end nothing is asked.
    take();
    // At the start of the history goBack neither asks the delegate nor logs anything.
    m_view->goBack();
    EXPECT_TRUE(take().empty());
}

TEST_F(WebViewTest, AViewWithoutItsDelegateTellsNobody)
{
    m_view->loadRequest(net::UrlRequest(net::Url::parse(kHome)));
    take();
    // Once the fixture drops its reference to the listener, the expected log holds no delegate
    // lines at all.
    m_listener.reset();
    m_engine->finish();
    m_view->loadRequest(net::UrlRequest(net::Url::parse(kDeal)));
    m_view->stopLoading();
    // Only the view's own resource events remain.
    EXPECT_EQ(take(), (Log { "resource 0 done", "resource 1 " + kDeal, "resource 1 failed -999" }));
}

TEST_F(WebViewTest, ScriptsAreRecordedInOrderAndAnsweredFromTheTable)
{
    open(kHome);
    m_engine->setScriptResult("document.title", "今日特卖");
    EXPECT_EQ(m_view->evaluateScript("document.title"), "今日特卖");
    // A script with no entry in the table answers with an empty string, yet is still recorded.
    EXPECT_EQ(m_view->evaluateScript("document.body.scrollHeight"), "");
    EXPECT_EQ(m_engine->scripts(), (std::vector<std::string> { "document.title", "document.body.scrollHeight" }));
}

TEST_F(WebViewTest, HtmlLoadsAndTheDefaultUserAgent)
{
    m_view->loadHtml("<b>hi</b>", net::Url::parse(kShop));
    m_view->loadHtml("<i>no base</i>");
    ASSERT_EQ(m_engine->loads().size(), 2u);
    // The base URL becomes the request's URL in the engine, while currentUrl still reads
    // about:blank.
    EXPECT_EQ(urlOf(m_engine->loads()[0].request), kShop);
    EXPECT_FALSE(m_engine->loads()[1].baseUrl);
    EXPECT_EQ(currentUrl(), "about:blank");

    EXPECT_FALSE(m_view->scalesPageToFit());
    EXPECT_EQ(m_view->userAgent(), "Mozilla/5.0 (iPhone; CPU iPhone OS 8_0 like Mac OS X) AppleWebKit (KHTML, like Gecko) Mobile");
    // The default user agent is built from the current device profile, so changing the profile
    // changes the device name and OS version in it.
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet("7.0"));
    EXPECT_EQ(WebView::defaultUserAgent(), "Mozilla/5.0 (iPad; CPU OS 7_0 like Mac OS X) AppleWebKit (KHTML, like Gecko) Mobile");
}

} // namespace
