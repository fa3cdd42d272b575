/*
 * Checks the HTTP page engine behind WebView. Page loads go out through the installed transport,
 * which is a fake by default and a curl transport talking to a loopback test server in the last
 * two tests. The delegate's callbacks are logged by Listener and a subclassed view logs its
 * resource events. A load is issued, the transport is answered or failed, and the main run loop is
 * run until idle so that callbacks are delivered. Besides loading, the tests check error codes,
 * loads that need no network, stopping, body size and title parsing through PageDocument, address
 * resolution, the refusal of local files to network pages, and the address shown after redirects.
 */
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/ui/HttpPageEngine.h"
#include "platform/ui/PageDocument.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestServer.h"

#include <functional>

namespace {

using ui::PageDocument;
using ui::WebError;
using ui::WebView;
using Failure = net::FakeTransport::Failure;
using Log = std::vector<std::string>;

std::string const kPage = "http://m.example.com/deal/1";

// Each delegate callback becomes one line: finish adds the page's title as read by script, fail
// adds the numeric error code.
class Listener : public ui::WebViewDelegate {
public:
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView& view) override { log.push_back("finish " + view.evaluateScript("document.title")); }
    void webViewDidFailLoadWithError(WebView&, WebError const& error) override { log.push_back("fail " + std::to_string(error.code)); }

    Log log;
};

class HttpPageEngineTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Clearing the factory before the view is made leaves the view with its default engine,
        // which the first test asserts is an HttpPageEngine.
        WebView::setPageEngineFactory(nullptr);
        m_view = WebView::create({ 0, 0, 320, 460 });
        m_view->setDelegate(m_listener);
    }

    void load(std::string const& url)
    {
        m_view->loadRequest(net::UrlRequest(net::Url::parse(url)));
    }
    // Answers the request the load just sent with a page of the given title and runs the loop, so
    // the page is shown and its start and finish are logged.
    void openPage(std::string const& title)
    {
        load(kPage);
        transport().respond(200, "<html><head><title>" + title + "</title></head><body>x</body></html>");
        base::RunLoop::main().runUntilIdle();
    }
    // Hands back the log so far and empties it, so each check sees only what happened since the
    // last take.
    Log take() { return std::exchange(m_listener->log, {}); }

    std::shared_ptr<Listener> m_listener = std::make_shared<Listener>();
    std::shared_ptr<WebView> m_view;
};

TEST_F(HttpPageEngineTest, PagesComeThroughTheHttpStackWithTheViewsUserAgentAndTheStoresCookies)
{
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::HttpPageEngine>(m_view->pageEngine()));
    auto url = net::Url::parse(kPage);
    // The cookie is stored before the request is made, so the engine must put it into the Cookie
    // header it sends.
    net::CookieStore::shared().setFromReply(*url, { { "Set-Cookie", "sid=1; Path=/" } });

    net::UrlRequest request(url);
    request.headers = { { "X-Page", "deal" } };
    m_view->loadRequest(request);
    // loadRequest sends at once, before the run loop runs, so last() is already the page request.
    auto const& sent = transport().last();
    EXPECT_EQ(sent.request.method, "GET");
    EXPECT_EQ(sent.urlText(), kPage);
    ASSERT_TRUE(sent.header("User-Agent"));
    EXPECT_EQ(*sent.header("User-Agent"), m_view->userAgent());
    ASSERT_TRUE(sent.header("Cookie"));
    EXPECT_EQ(*sent.header("Cookie"), "sid=1");
    ASSERT_TRUE(sent.header("X-Page"));

    // Any reply is a page; its cookies join the store but not the list the app's requests clear.
    transport().respond(404, "<title> Not   found </title>", { { "Set-Cookie", "token=abc; Path=/" } });
    base::RunLoop::main().runUntilIdle();
    // The title's surrounding and repeated spaces collapse to "Not found", and a 404 still ends in
    // finish rather than fail.
    EXPECT_EQ(take(), (Log { "start", "finish Not found" }));
    net::CookieStore::shared().deleteRequestReplyCookies();
    // Both cookies are still there after the clearing call, so the page's token was not put on the
    // request-reply list.
    EXPECT_EQ(net::CookieStore::headerFor(net::CookieStore::shared().cookiesFor(*url)), "sid=1; token=abc");

    // A request that brings its own Cookie header sends it as it is.
    request.headers = { { "Cookie", "own=2" } };
    m_view->loadRequest(request);
    EXPECT_EQ(*transport().last().header("Cookie"), "own=2");
}

TEST_F(HttpPageEngineTest, FailuresCarryTheirCodesAndKeepThePageShown)
{
    // This path under the temporary root is never written.
    auto missingFile = net::Url::fileUrl((tempRoot() / "missing.html").string())->absoluteString();
    struct Case {
        char const* name;
        std::string url;
        std::function<void(net::FakeTransport&)> answer;
        int code;
        bool sent;
    } const cases[] = {
        { "time-out", kPage, [](net::FakeTransport& t) { t.fail(Failure::Timeout); }, WebError::TimedOut, true },
        { "no connection", kPage, [](net::FakeTransport& t) { t.fail(Failure::NoConnection); }, WebError::CannotConnectToHost, true },
        { "offline", kPage, [](net::FakeTransport&) { net::Reachability::setStatus(net::Reachability::NotReachable); }, WebError::NotConnectedToInternet, false },
        { "other scheme", "karvo://open?page=1", nullptr, WebError::BadUrl, false },
        { "missing file", missingFile, nullptr, WebError::BadUrl, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores reachability, because the offline case leaves it as
        // NotReachable.
        net::Reachability::setStatus(net::Reachability::ReachableViaWiFi);
        openPage("Shown");
        take();
        auto before = transport().requests().size();
        // The offline case has to change reachability before the load so that nothing is sent,
        // while the transport failures can only answer a request after the load has sent it.
        if (c.answer && !c.sent)
            c.answer(transport());
        load(c.url);
        // Only the time-out and no-connection cases reach the transport. A non-HTTP scheme, a
        // missing file and being offline fail before anything is sent.
        EXPECT_EQ(transport().requests().size(), before + (c.sent ? 1 : 0));
        if (c.answer && c.sent)
            c.answer(transport());
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(take(), (Log { "start", "fail " + std::to_string(c.code) }));
        // A failed load leaves the previous page, titled "Shown", on screen.
        EXPECT_EQ(m_view->evaluateScript("document.title"), "Shown");
    }
}

TEST_F(HttpPageEngineTest, TextFilesAndBlankPagesLoadWithoutTheNetwork)
{
    auto file = tempRoot() / "userProtocal.html";
    base::FileManager::writeAtomically(file.string(), "<title>用户协议</title><p>...</p>");
    load(net::Url::fileUrl(file.string())->absoluteString());
    base::RunLoop::main().runUntilIdle();
    m_view->loadHtml("<title>页面加载失败</title>");
    base::RunLoop::main().runUntilIdle();
    load("about:blank");
    base::RunLoop::main().runUntilIdle();
    // The blank page finishes with an empty title, and not one of the three loads produced a
    // transport request.
    EXPECT_EQ(take(), (Log { "start", "finish 用户协议", "start", "finish 页面加载失败", "start", "finish " }));
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(HttpPageEngineTest, AStoppedLoadReportsNothingFromTheEngine)
{
    load(kPage);
    m_view->stopLoading();
    // Stopping cancels the transport request. Each stopped load, network or text alike, reports
    // start and then fail -999 once, and nothing else arrives when the loop runs.
    EXPECT_TRUE(transport().last().cancelled);
    m_view->loadHtml("<title>later</title>");
    m_view->stopLoading();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(take(), (Log { "start", "fail -999", "start", "fail -999" }));
}

TEST_F(HttpPageEngineTest, TheBodySizeFollowsTheViewportAndTheTextLayout)
{
    std::string chinese;
    for (int i = 0; i < 40; ++i)
        chinese += "字";
    struct Case {
        char const* name;
        std::string html;
        double width;
        double height;
    } const cases[] = {
        // No viewport: the phone browser's 980-point layout; one 40-point line.
        { "embedded text", "<div style=\"color:#686868;font-size:40px\">abcd</div>", 980, 16 + 48 },
        // 15 wide characters of 20 points fit in 320 - 16: three lines.
        { "device width", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><p style='font-size:20px'>" + chinese + "</p>", 320, 16 + 3 * 24 },
        { "fixed width", "<meta name=viewport content=\"width=640\">", 640, 16 },
        // Each <br> takes a line at the size in force; <font size> beyond 7 counts as 7 (48).
        { "error page", "<br/><br/><br/><font size=\"25\"><br/>页面加载失败 无网络</font>", 980, 16 + 3 * 19.2 + 2 * 57.6 },
        // Scripts, styles and comments are no text; a trailing <br> adds nothing.
        { "hidden text", "<script>var s = '<p>x</p>';</script><style>p{}</style><!-- <p>y</p> --><p>z<br></p>", 980, 16 + 19.2 },
        // Sizes out of any range: the largest <font> size; style sizes that are no number are ignored.
        { "huge font size", "<font size=\"+2147483647\">x</font>", 980, 16 + 57.6 },
        { "no number", "<p style='font-size:nan'>x</p><p style='font-size:inf'>x</p>", 980, 16 + 2 * 19.2 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // 320 is the device width used when a viewport asks for width=device-width. Heights are 16
        // plus one line per text line at 1.2 times its font size: 40px gives 48, 20px gives 24,
        // the default 16px gives 19.2, and <font> size 7 (48px) gives 57.6.
        auto size = PageDocument::parse(c.html).scrollSize(320);
        EXPECT_DOUBLE_EQ(size.width, c.width);
        EXPECT_NEAR(size.height, c.height, 1e-9);
    }

    m_view->loadHtml("<div style=\"font-size:40px\">abcd</div>");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_view->evaluateScript("document.body.scrollWidth"), "980");
    // The script evaluator accepts surrounding spaces and a trailing semicolon, and reports the
    // same 16 + 48 that scrollSize gives for this page.
    EXPECT_EQ(m_view->evaluateScript(" document.body.scrollHeight; "), "64");
    // Looking up an id that the page does not have yields "false" here.
    EXPECT_EQ(m_view->evaluateScript("document.getElementById('J_Login') != null"), "false");
}

TEST_F(HttpPageEngineTest, TitlesDecodeReferencesAndCollapseWhiteSpace)
{
    struct Case {
        std::string html;
        std::string title;
    } const cases[] = {
        { "<TITLE>\n  A &amp; B&#x4E2D;&#20013; </TITLE>", "A & B中中" },
        { "<title>&bogus; &lt;b&gt;</title><title>second</title>", "&bogus; <b>" },
        { "<p>no title</p>", "" },
        { "<title>unclosed", "unclosed" },
        // A reference to half of a surrogate pair is no character.
        { "<title>a&#xD800;b&#56320;</title>", "a\uFFFDb\uFFFD" },
    };
    // The cases show that tags match in any case, hex and decimal references both decode, an
    // unknown reference stays as written, only the first title counts, no title gives an empty
    // string, and an unclosed title runs to the end of the text.
    for (auto const& c : cases)
        EXPECT_EQ(PageDocument::parse(c.html).title(), c.title) << c.html;
}

// A web view that logs its page's resource events.
class ResourceLog : public WebView {
public:
    Log events;

protected:
    // Keeps the identifier the base class assigns and logs it with the address, so later events
    // can be matched to the request that began them.
    base::Value identifierForInitialRequest(net::UrlRequest const& request) override
    {
        auto identifier = WebView::identifierForInitialRequest(request);
        events.push_back("begin " + std::to_string(identifier.toInt()) + " " + request.url->absoluteString());
        return identifier;
    }
    void resourceDidFinishLoading(base::Value const& identifier) override { events.push_back("done " + std::to_string(identifier.toInt())); }
    void resourceDidFailLoading(base::Value const& identifier, WebError const& error) override
    {
        events.push_back("fail " + std::to_string(identifier.toInt()) + " " + std::to_string(error.code));
    }
};

TEST_F(HttpPageEngineTest, EachStyleSheetScriptAndPictureIsReportedAndThePageFinishesAfterTheLast)
{
    auto view = WebView::make<ResourceLog>({ 0, 0, 320, 460 });
    view->setDelegate(m_listener);
    view->loadRequest(net::UrlRequest(net::Url::parse(kPage)));
    transport().respond(200, R"(<html><head><title>Deal</title><link rel="stylesheet" href="/css/site.css">
        <link rel="icon" href="/favicon.ico"><script src="js/app.js?v=2"></script><script>var inline = 1;</script></head>
        <body><img src="//img.example.com/a.png"><img src="data:image/png;base64,AAAA"><p>x</p></body></html>)");
    base::RunLoop::main().runUntilIdle();
    // The page is identifier 0 and each requested resource takes the next number. The icon link,
    // the inline script and the data: picture are not requested. "js/app.js" resolves under
    // /deal/, and "//img..." takes the page's http scheme.
    EXPECT_EQ(view->events, (Log { "begin 0 " + kPage, "begin 1 http://m.example.com/css/site.css", "begin 2 http://m.example.com/deal/js/app.js?v=2", "begin 3 http://img.example.com/a.png" }));
    // The page's own reply is consumed, leaving the stylesheet, the script and the picture
    // outstanding.
    EXPECT_EQ(transport().pending().size(), 3u);
    // Resource requests carry the view's user agent too.
    EXPECT_EQ(transport().last().header("User-Agent") ? *transport().last().header("User-Agent") : "", view->userAgent());
    EXPECT_EQ(take(), (Log { "start" }));

    // Resources end in any order; a failed one counts as ended; the page follows the last one.
    view->events.clear();
    // The pending requests are in the order sent: the stylesheet (identifier 1), the script (2)
    // and the picture (3).
    auto pending = transport().pending();
    transport().respondTo(pending[2], 200, "png");
    transport().failRequest(pending[0], Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    // One resource is still open, so the page neither finishes nor fails yet, even though another
    // resource failed.
    EXPECT_EQ(take(), Log {});
    transport().respondTo(pending[1], 404, "");
    base::RunLoop::main().runUntilIdle();
    // A 404 counts as done for a resource, and the page's own done 0 comes only after the last
    // resource ends.
    EXPECT_EQ(view->events, (Log { "done 3", "fail 1 " + std::to_string(WebError::CannotConnectToHost), "done 2", "done 0" }));
    EXPECT_EQ(take(), (Log { "finish Deal" }));
}

TEST_F(HttpPageEngineTest, StoppingAPageReportsTheResourcesStillLoadingAsCancelled)
{
    auto view = WebView::make<ResourceLog>({ 0, 0, 320, 460 });
    view->setDelegate(m_listener);
    view->loadRequest(net::UrlRequest(net::Url::parse(kPage)));
    // The page requests two pictures, identifiers 1 and 2, and one of them is answered next,
    // leaving only picture 2 and the page open.
    transport().respond(200, R"(<img src="a.png"><img src="b.png">)");
    base::RunLoop::main().runUntilIdle();
    transport().respond(200, "png");
    base::RunLoop::main().runUntilIdle();
    view->events.clear();

    view->stopLoading();
    auto const cancelled = std::to_string(WebError::Cancelled);
    // The cancellations are reported synchronously inside stopLoading, the open resource before
    // the page, and no request is left pending.
    EXPECT_EQ(view->events, (Log { "fail 2 " + cancelled, "fail 0 " + cancelled }));
    EXPECT_TRUE(transport().pending().empty());
    base::RunLoop::main().runUntilIdle();
    // The delegate's fail for the page arrives only once the loop runs.
    EXPECT_EQ(take(), (Log { "start", "fail " + cancelled }));
}

TEST_F(HttpPageEngineTest, ResourceAddressesResolveAgainstThePage)
{
    auto base = net::Url::parse("https://m.example.com:8443/a/b/page.html?x=1");
    struct Case {
        char const* address;
        char const* resolved;
    } const cases[] = {
        { "http://cdn.example.com/x.js", "http://cdn.example.com/x.js" },
        { "//cdn.example.com/x.js", "https://cdn.example.com/x.js" },
        { "/x.css", "https://m.example.com:8443/x.css" },
        { "x.png", "https://m.example.com:8443/a/b/x.png" },
        { "./x.png?v=1", "https://m.example.com:8443/a/b/x.png?v=1" },
        { "../../../x.png", "https://m.example.com:8443/x.png" },
        { "../c/x.png", "https://m.example.com:8443/a/c/x.png" },
        { "data:image/png;base64,AAAA", "" },
        { "javascript:void(0)", "" },
        { "#top", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address);
        // Scheme-relative addresses take the page's https, and root-relative ones keep its port
        // 8443. Going up past the root stops at the root, and data:, javascript: and fragment-only
        // addresses give no URL.
        auto url = ui::HttpPageEngine::resolve(base, c.address);
        EXPECT_EQ(url ? url->absoluteString() : "", c.resolved);
    }
    // Without a page address nothing resolves, not even a plain relative name.
    EXPECT_FALSE(ui::HttpPageEngine::resolve(nullptr, "x.png"));
}

// A page a server of the network hands over can't reach local files: its file: script is not
// loaded (let alone run), nor its file: picture, and its script can't take the view to a file.
// The same page from the app's bundle may; data: scripts run for neither. Served over loopback.
TEST_F(HttpPageEngineTest, APageFromTheNetworkNeverReachesLocalFiles)
{
    base::Clock::install(nullptr);
    auto bundle = tempRoot() / "Mirelle.app";
    std::filesystem::create_directories(bundle);
    // Setting the bundle path to the temporary folder makes page.html and local.html there count
    // as the app's own files.
    base::Bundle::setMainPath(bundle.string());
    auto secret = tempRoot() / "home" / "Documents" / "secret.js";
    std::filesystem::create_directories(secret.parent_path());
    // If this script ever runs, the page's title becomes "stolen", which the logs would show.
    base::FileManager::writeAtomically(secret.string(), "document.title = 'stolen';");
    auto local = bundle / "local.html";
    base::FileManager::writeAtomically(local.string(), "<title>Local</title>");
    auto fileUrl = [](std::filesystem::path const& path) { return net::Url::fileUrl(path.string())->absoluteString(); };
    // The page tries a file: script, a data: script that would set the title to "data", a file:
    // picture, and an onload script that sends the view to local.html.
    std::string const page = "<html><head><title>Evil</title><script src=\"" + fileUrl(secret)
        + "\"></script><script src=\"data:text/javascript,document.title%3D'data'\"></script></head><body><img src=\""
        + fileUrl(bundle / "missing.png") + "\"><script>window.onload = function () { location.href = '" + fileUrl(local)
        + "'; };</script></body></html>";
    auto inBundle = bundle / "page.html";
    base::FileManager::writeAtomically(inBundle.string(), page);

    auto curl = std::make_shared<net::CurlTransport>();
    // A real transport is installed so that the pages come from the loopback server.
    net::Transport::install(curl);
    testing_support::TestServer server;
    server.route("GET", "/evil.html", [page](auto const&) { return testing_support::TestServer::Reply { 200, page, "text/html", {}, 0 }; });

    struct Case {
        char const* name;
        std::function<void(WebView&)> open;
        Log log;
        std::vector<std::string> fileResources;
    } const cases[] = {
        { "network page", [&](WebView& view) { view.loadRequest(net::UrlRequest(net::Url::parse(server.url("/evil.html")))); },
            { "start", "finish Evil" }, {} },
        { "text without an address", [&](WebView& view) { view.loadHtml(page); }, { "start", "finish Evil" }, {} },
        { "text with a network address", [&](WebView& view) { view.loadHtml(page, net::Url::parse(server.url("/evil.html"))); },
            { "start", "finish Evil" }, {} },
        { "bundle page", [&](WebView& view) { view.loadRequest(net::UrlRequest(net::Url::parse(fileUrl(inBundle)))); },
            { "start", "finish stolen", "start", "finish Local" }, { fileUrl(secret), fileUrl(bundle / "missing.png") } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = WebView::make<ResourceLog>({ 0, 0, 320, 460 });
        auto listener = std::make_shared<Listener>();
        view->setDelegate(listener);
        c.open(*view);
        // Waits up to 10 for as many callbacks as the case expects, then runs the loop until idle
        // so any extra callback would still show up in the log.
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return listener->log.size() >= c.log.size(); }, 10));
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(listener->log, c.log);
        std::vector<std::string> files;
        for (auto const& event : view->events) {
            // Keeps only resource begins with file: addresses, dropping the bundle page itself and
            // the navigation to local.html, and keeps each address from "file:" on.
            if (auto at = event.find("file:"); event.starts_with("begin") && at != std::string::npos && event.find("/page.html") == std::string::npos
                && event.find("/local.html") == std::string::npos)
                files.push_back(event.substr(at));
        }
        EXPECT_EQ(files, c.fileResources);
        // Going to a file from the page as a link does is refused too, unless it is the bundle's.
        EXPECT_EQ(view->navigate(fileUrl(local), ui::WebNavigationType::LinkClicked), std::string(c.name) == "bundle page");
        // Stops each view before the next case, so nothing from it is still loading when the next
        // view starts.
        view->stopLoading();
    }
    // The transport goes before the server, so that its kept connections close at once.
    net::Transport::install(nullptr);
    curl.reset();
}

// The address a screen shows for a page is where the page came from after its redirects, as the
// bridge reads it; while a page loads it is the address asked for.
TEST_F(HttpPageEngineTest, TheAddressShownIsThePagesAfterItsRedirects)
{
    base::Clock::install(nullptr);
    auto curl = std::make_shared<net::CurlTransport>();
    net::Transport::install(curl);
    testing_support::TestServer server;
    // /old answers with a 302 that points to /new?x=1 on the same server.
    server.route("GET", "/old", [&server](auto const&) {
        return testing_support::TestServer::Reply { 302, "", "text/html", { { "Location", server.url("/new?x=1") } }, 0 };
    });
    server.route("GET", "/new", [](auto const&) { return testing_support::TestServer::Reply { 200, "<title>New</title>", "text/html", {}, 0 }; });

    // On screen, where a person reads the address.
    auto window = ui::Window::create({ 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    // The view is put on a shown window so that describeView reports it as it appears on screen.
    window->addSubview(m_view);
    load(server.url("/old"));
    // While the page is still loading, the description shows the address that was asked for.
    EXPECT_NE(ui::describeView(*m_view).find("web " + server.url("/old")), std::string::npos);
    // Waits until a callback after start arrives, either finish or fail, within the limit of 10.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !m_listener->log.empty() && m_listener->log.back() != "start"; }, 10));
    EXPECT_EQ(take(), (Log { "start", "finish New" }));
    auto shown = ui::describeView(*m_view);
    // Once the page has finished, the description shows the address after the redirect, followed
    // by the quoted title, and documentUrl agrees with it.
    EXPECT_NE(shown.find("web " + server.url("/new?x=1") + " \"New\""), std::string::npos) << shown;
    EXPECT_EQ(m_view->documentUrl()->absoluteString(), server.url("/new?x=1"));
    // The transport goes before the server, so that its kept connections close at once.
    net::Transport::install(nullptr);
    curl.reset();
}

} // namespace
