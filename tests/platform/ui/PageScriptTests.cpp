/*
 * Tests the scripts a WebView's page engine runs: inline and fetched scripts, the navigations a
 * script asks for, timers on the test clock, and the limits that stop a runaway or failing script.
 * Pages come from a fake transport. open starts a load of a fixed URL, answers it with the given
 * HTML, then answers each script request in turn with its text, draining the run loop after each
 * answer. Results come back as text; runScript also carries an error.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/HttpPageEngine.h"
#include "platform/ui/PageDocument.h"
#include "platform/ui/PageScript.h"
#include "platform/ui/WebView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

namespace {

using ui::WebView;

// Records the navigations a page asks for and lets them through unless told otherwise.
class Navigations : public ui::WebViewDelegate {
public:
    // Records each URL asked for, or an empty string for a request without one, and answers from
    // allow.
    bool webViewShouldStartLoadWithRequest(WebView&, net::UrlRequest const& request, ui::WebNavigationType) override
    {
        urls.push_back(request.url ? request.url->absoluteString() : "");
        return allow;
    }
    std::vector<std::string> urls;
    bool allow = true;
};

class PageScriptTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        WebView::setPageEngineFactory(nullptr);
        m_view = WebView::create({ 0, 0, 320, 460 });
        m_view->setDelegate(m_navigations);
    }

    // Loads `html` as the page at `url` and the scripts it names from `scripts`.
    void open(std::string const& html, std::vector<std::pair<std::string, std::string>> const& scripts = {})
    {
        // Always this URL, so relative script and link URLs resolve against /a/.
        m_view->loadRequest(net::UrlRequest(net::Url::parse("http://m.example.com/a/page.html")));
        transport().respond(200, html);
        base::RunLoop::main().runUntilIdle();
        for (auto const& [url, text] : scripts) {
            // Each script must be the next request sent, so scripts are fetched one at a time in
            // the order the page names them.
            ASSERT_EQ(transport().last().urlText(), url);
            transport().respond(200, text);
            base::RunLoop::main().runUntilIdle();
        }
    }
    std::string run(std::string const& script) { return m_view->evaluateScript(script); }

    std::shared_ptr<Navigations> m_navigations = std::make_shared<Navigations>();
    std::shared_ptr<WebView> m_view;
};

TEST_F(PageScriptTest, PageScriptsRunInDocumentOrderAgainstTheDocument)
{
    // n starts as 0; the first script adds 1, lib.js adds 2 and the third puts the result in the
    // title, so the title ends in 012 only if lib.js ran between the other two.
    open("<title>旧</title><p id=n>0</p><script>document.getElementById('n').textContent += '1';</script>"
         "<script src='lib.js'></script><script>document.title = '新 ' + document.getElementById('n').textContent;"
         "window.onload = function () { document.getElementById('n').setAttribute('data-x', 'loaded'); };</script>",
        { { "http://m.example.com/a/lib.js", "document.getElementById('n').textContent += '2';" } });

    EXPECT_EQ(run("document.title"), "新 012");
    EXPECT_EQ(run("document.getElementById('n').getAttribute('data-x')"), "loaded");
    // A null result comes back as an empty string.
    EXPECT_EQ(run("document.getElementById('missing')"), "");
    EXPECT_EQ(run("document.getElementsByTagName('p').length + ':' + document.body.tagName"), "1:BODY");
    EXPECT_EQ(run("location.href"), "http://m.example.com/a/page.html");
    auto engine = std::dynamic_pointer_cast<ui::HttpPageEngine>(m_view->pageEngine());
    ASSERT_TRUE(engine && engine->document());
    EXPECT_EQ(engine->document()->elementById("n")->textContent(), "012");
}

TEST_F(PageScriptTest, NavigationsGoThroughTheDelegateAfterTheScriptEnds)
{
    open("<p>x</p>");
    m_navigations->urls.clear();
    m_navigations->allow = false;
    // Three navigations in one script, and the delegate hears none of them until the run loop
    // runs; the javascript: one never reaches it, and next.html resolves against the page's
    // directory.
    run("location.href = 'next.html'; window.location = 'mailto:a@b.c'; location.assign('javascript:void(0)');");
    EXPECT_TRUE(m_navigations->urls.empty());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(m_navigations->urls, (std::vector<std::string> { "http://m.example.com/a/next.html", "mailto:a@b.c" }));
    // The delegate refused both, so no load started.
    EXPECT_FALSE(m_view->isLoading());
}

TEST_F(PageScriptTest, TimersRunOnTheClockAndDieWithTheirPage)
{
    open("<p id=n></p><script>setTimeout(function () { document.title = 'late'; }, 500);"
         "var t = setTimeout(function () { document.title = 'never'; }, 100); clearTimeout(t);</script>");
    // 400 ms is short of the 500 ms timeout, and 200 ms more passes it; the cleared 100 ms timer
    // never fires.
    clock().advance(0.4);
    EXPECT_EQ(run("document.title"), "");
    clock().advance(0.2);
    EXPECT_EQ(run("document.title"), "late");

    // A new page has a fresh interpreter: nothing of the last one survives.
    run("var kept = 1; setTimeout(function () { document.title = 'stale'; }, 100);");
    open("<title>second</title>");
    EXPECT_EQ(run("typeof kept"), "undefined");
    // The 100 ms timer set on the old page would be due by now, yet the title stays.
    clock().advance(1);
    EXPECT_EQ(run("document.title"), "second");
}

TEST_F(PageScriptTest, ARunawayOrFailingScriptIsStoppedAndLogged)
{
    // The budget is tiny, so the endless loop is stopped almost at once.
    ui::PageScript::setInstructionBudget(4);
    LogCapture log;
    open("<title>t</title><script>for (;;) {}</script><script>document.title = 'after';</script>");
    EXPECT_TRUE(log.contains("Page script stopped: RangeError"));
    // The page still loaded and later scripts ran.
    EXPECT_EQ(run("document.title"), "after");
    // A catch inside the loop can't swallow the stop, and the script gives an empty result.
    EXPECT_EQ(run("while (true) { try { for (;;) {} } catch (e) {} }"), "");
    EXPECT_EQ(run("undefinedFunction()"), "");
    EXPECT_TRUE(log.contains("ReferenceError"));
    // The interpreter still works after a script was stopped.
    EXPECT_EQ(run("1 + 1"), "2");
}

// runScript says what stopped a script, where evaluateScript answers "" as the app expects.
TEST_F(PageScriptTest, RunScriptSaysWhatStoppedTheScript)
{
    // Before any load, runScript says so instead of running.
    EXPECT_EQ(m_view->runScript("1 + 1").error, "no page has loaded");
    open("<title>t</title>");
    // Set after open, so only the scripts below run under this budget.
    ui::PageScript::setInstructionBudget(4);
    struct Case {
        char const* script;
        char const* error;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "throw new Error('x')", "Error: x" },
             { "(", "SyntaxError" },
             { "while (true) { try { for (;;) {} } catch (e) {} }", "RangeError" },
         }) {
        auto outcome = m_view->runScript(c.script);
        ASSERT_TRUE(outcome.error) << c.script;
        // rfind from 0 equals 0 only when the error starts with the expected text, so whatever
        // detail follows it doesn't matter.
        EXPECT_EQ(outcome.error->rfind(c.error, 0), 0u) << c.script << ": " << *outcome.error;
        EXPECT_EQ(outcome.result, "") << c.script;
    }
    auto fine = m_view->runScript("document.title + 1");
    EXPECT_EQ(fine.result, "t1");
    EXPECT_FALSE(fine.error);
}

} // namespace
