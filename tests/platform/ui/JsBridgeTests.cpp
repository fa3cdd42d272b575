/*
 * Tests the bridge between page scripts and the app. A WebView loads a page from a local test
 * server, the page calls named handlers or the default one through the bridge, and the app's
 * replies are written into the page's document, where the test reads them with evaluateScript.
 * SetUp registers an echo handler and a default handler that log what they get, and it allows only
 * the test server's origin, so tests that load from another host or port can check that nothing is
 * heard. The last test checks the origin rules directly through isAllowedPage.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/WebView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestServer.h"

namespace {

using testing_support::TestServer;
using ui::JsBridge;
using ui::WebView;

// Counts finished loads, which openAndWait waits on.
class Forwarded : public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    int finished = 0;
};

// A page that talks to the app once the bridge is in, writing each reply into the document.
std::string const kBridgePage = R"(<html><head><title>桥</title></head><body>
<p id=echo></p><p id=ack></p><p id=unknown>none</p>
<script>
window.onMirelleBridgeReady = function (bridge) {
    bridge.callHandler('echo', JSON.stringify({ text: '你好 "x"' }), function (r) { document.getElementById('echo').textContent += r; });
    bridge.send(null, function (r) { document.getElementById('ack').textContent = r; });
    bridge.callHandler('nobody', '{"secret":"s3"}', function () { document.getElementById('unknown').textContent = 'replied'; });
    bridge.callHandler('echo', '{}');
};
</script></body></html>)";

class JsBridgeTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Clock::install(nullptr);
        // Pages come over real HTTP from the local TestServer, so a network transport is installed
        // here and removed in TearDown.
        net::Transport::install(std::make_shared<net::CurlTransport>());
        WebView::setPageEngineFactory(nullptr);
        m_server.route("GET", "/page", [](auto const&) {
            TestServer::Reply reply;
            reply.body = kBridgePage;
            reply.contentType = "text/html";
            return reply;
        });
        m_view = WebView::create({ 0, 0, 320, 460 });
        // Gets every message sent without a handler name, logs its description and replies once.
        m_bridge = JsBridge::bridgeForWebView(m_view, m_forwarded, [this](base::Value const& data, JsBridge::Reply const& reply) {
            m_log.push_back("default " + data.description());
            reply("ack");
        });
        // Replies twice, but the page's callback appends and its text ends with the first reply,
        // so only that reply reached the page.
        m_bridge->registerHandler("echo", [this](base::Value const& data, JsBridge::Reply const& reply) {
            m_log.push_back("echo " + data.toText());
            reply("got " + data.toText());
            reply("again");
        });
        // Only the test server's own origin may talk; a page from anywhere else still loads, but
        // its messages are refused.
        JsBridge::setAllowedOrigins({ m_server.url("/") });
    }

    void TearDown() override
    {
        // The view goes before the transport it may still be using.
        m_view.reset();
        net::Transport::install(nullptr);
        MirelleTest::TearDown();
    }

    void openAndWait(std::string const& url)
    {
        int before = m_forwarded->finished;
        m_view->loadRequest(net::UrlRequest(net::Url::parse(url)));
        // Waits, up to a limit of 10, for one more finished load than before, then drains the run
        // loop so the messages the page sent on load are handled before the test looks.
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return m_forwarded->finished > before; }, 10));
        base::RunLoop::main().runUntilIdle();
    }
    std::string text(std::string const& id) { return m_view->evaluateScript("document.getElementById('" + id + "').textContent"); }

    TestServer m_server;
    std::shared_ptr<Forwarded> m_forwarded = std::make_shared<Forwarded>();
    std::shared_ptr<WebView> m_view;
    std::shared_ptr<JsBridge> m_bridge;
    std::vector<std::string> m_log;
};

TEST_F(JsBridgeTest, MessagesReachTheirHandlersAndOneReplyReachesEachCallback)
{
    LogCapture log;
    openAndWait(m_server.url("/page"));
    EXPECT_EQ(m_forwarded->finished, 1);
    // Handlers run in the page's call order, and the nobody call has no entry; the last echo has
    // no callback, so it is logged but nothing is written back.
    EXPECT_EQ(m_log, (std::vector<std::string> { "echo {\"text\":\"你好 \\\"x\\\"\"}", "default {\n}", "echo {}" }));
    EXPECT_EQ(text("echo"), "got {\"text\":\"你好 \\\"x\\\"\"}");
    EXPECT_EQ(text("ack"), "ack");
    // An unknown name gets no reply, and its payload stays out of the log.
    EXPECT_EQ(text("unknown"), "none");
    EXPECT_TRUE(log.contains("no handler for \"nobody\""));
    EXPECT_FALSE(log.contains("s3"));
}

TEST_F(JsBridgeTest, APageOnAForeignHostIsNotHeard)
{
    LogCapture log;
    // Same server and port, but under the name localhost, which the allowed origin doesn't name;
    // the page loads, yet none of its messages are handled.
    openAndWait("http://localhost:" + std::to_string(m_server.port()) + "/page");
    EXPECT_TRUE(m_log.empty());
    // The send got no reply, so the ack paragraph keeps its empty text.
    EXPECT_EQ(text("ack"), "");
    EXPECT_TRUE(log.contains("refused"));
}

// A page on a host of the app under a port no role uses is another server's: it is not heard.
TEST_F(JsBridgeTest, APageOnAnotherPortOfAnAllowedHostIsNotHeard)
{
    TestServer foreign;
    foreign.route("GET", "/page", [](auto const&) { return TestServer::Reply { 200, kBridgePage, "text/html", {}, 0 }; });
    LogCapture log;
    openAndWait(foreign.url("/page"));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(text("ack"), "");
    EXPECT_TRUE(log.contains("refused"));
    // The transport goes before the server, so that its kept connections close at once.
    m_view.reset();
    net::Transport::install(nullptr);
}

TEST_F(JsBridgeTest, OnlyTheAllowedOriginsOverHttpsOrOnLoopbackMayTalk)
{
    // A listed entry that isn't a URL, or one on a scheme other than http or https, lets no page
    // through.
    JsBridge::setAllowedOrigins({ "https://m.example.com", "http://127.0.0.1:18080/m", "not a url", "ftp://127.0.0.1:21" });
    // Hosts match regardless of case, while scheme and port must match, with 443 counting the same
    // as no port for https. A host that only ends with or mentions the allowed one fails. The path
    // in an origin restricts nothing, so /other passes on the allowed loopback port, but a
    // loopback URL without that port fails.
    struct Case {
        char const* url;
        bool allowed;
    } const cases[] = {
        { "https://m.example.com/a", true },
        { "https://M.Example.com/a", true },
        { "http://m.example.com/a", false },
        { "https://m.example.com.evil.cn/a", false },
        { "https://evil.cn/?m.example.com", false },
        { "https://m.example.com:443/a", true },
        { "https://m.example.com:8443/a", false },
        { "http://127.0.0.1:18080/m", true },
        { "http://127.0.0.1:18080/other", true },
        { "http://127.0.0.1:18081/m", false },
        { "http://127.0.0.1/m", false },
        { "https://127.0.0.1:18080/m", false },
        { "ftp://127.0.0.1:21/m", false },
        { "http://localhost:18080/m", false },
        { "file:///m.example.com/a", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(JsBridge::isAllowedPage(*net::Url::parse(c.url)), c.allowed);
    }
}

} // namespace
