#pragma once

#include "platform/base/Value.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/PageEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/WebError.h"
#include "platform/ui/WebViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class Url;
}

namespace ui {

class ScrollView;
class WebView;

// A view showing one web page at a time. The page is fetched, held and scripted by its page
// engine (made by the installed factory: pages through the HTTP stack in the program, a scripted
// engine in tests). The view keeps the history: each finished main-document navigation joins the
// back list, going back or forward moves along it, and a new page clears the forward list. The
// main document is also reported as the page's first resource; a load that ends early reports
// the resources still loading as failed (cancelled) before its main document.
//
// The page is shown by a document view inside the view's own scroll view, both as large as the
// web view to begin with; an owner may put views of its own into the scroll view and move the
// document view to make room for them.
//
// Owned by its superview; main thread only. The delegate is weak: once it is cleared (or gone)
// the view tells nobody anything. The view's own user agent goes with every page request.
class WebView
    : public View
    , private PageEngineClient {
    BASE_CLASS(WebView)
public:
    using EngineFactory = std::function<std::shared_ptr<PageEngine>()>;

    static std::shared_ptr<WebView> create(Rect frame = {}) { return make<WebView>(frame); }
    void initWithFrame(Rect frame) override;
    ~WebView() override;

    // The engine web views made from now on get; null brings back HttpPageEngine.
    static void setPageEngineFactory(EngineFactory factory);
    std::shared_ptr<PageEngine> const& pageEngine() const { return m_engine; }
    // Drops the load in progress without a report and hosts the page in `engine` from now on.
    void setPageEngine(std::shared_ptr<PageEngine> engine);

    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    void loadRequest(net::UrlRequest request);
    // A document given as text; without a base URL its address is "about:blank".
    void loadHtml(std::string html, std::shared_ptr<net::Url> baseUrl = nullptr);
    void stopLoading();
    // Loads the page shown (or the one loading, or the last one tried) again.
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const { return !m_back.empty(); }
    bool canGoForward() const { return !m_forward.empty(); }
    bool isLoading() const { return m_pending.has_value(); }
    // The navigation loading, else the page shown, else the last one tried; none before any.
    std::optional<net::UrlRequest> request() const;

    // A navigation of the page's own (a link, a form) to `request`: should-start, then the load.
    // True when it started. A file URL is refused unless the page shown is the bundle's own
    // (PageEngine::mayReachFiles).
    bool navigate(net::UrlRequest request, WebNavigationType type);
    bool navigate(std::string const& url, WebNavigationType type);

    std::string evaluateScript(std::string const& script);
    // As evaluateScript, saying what stopped the script (see PageEngine::runScript).
    PageEngine::ScriptOutcome runScript(std::string const& script);
    // The address of the main document shown (after redirects when the engine knows them); null
    // before any page has loaded.
    std::shared_ptr<net::Url> documentUrl() const;

    std::shared_ptr<ScrollView> const& scrollView() const { return m_scrollView; }
    std::shared_ptr<View> const& documentView() const { return m_documentView; }

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool on) { m_scalesPageToFit = on; }
    std::string const& userAgent() const { return m_userAgent; }
    void setUserAgent(std::string agent) { m_userAgent = std::move(agent); }
    // A phone browser's, naming the device profile's system version.
    static std::string defaultUserAgent();

protected:
    // Per-resource events, for subclasses that follow a page's progress. The identifier of a
    // resource is what this answers for it; by default its 0-based number on this view.
    virtual base::Value identifierForInitialRequest(net::UrlRequest const& request);
    virtual void resourceDidFinishLoading(base::Value const&) { }
    virtual void resourceDidFailLoading(base::Value const&, WebError const&) { }

private:
    struct Entry {
        net::UrlRequest request;
        std::optional<std::string> html;
        std::shared_ptr<net::Url> baseUrl;
    };
    enum class Move { New,
        Back,
        Forward,
        Reload };
    struct Pending {
        Entry entry;
        Move move;
        base::Value resource;
    };

    bool startNavigation(Entry entry, WebNavigationType type, Move move);
    void cancelPending();
    void commit(Pending const& pending);
    void attachEngine();
    void closeResource(base::Value const& identifier);

    void pageDidFinishLoad() override;
    void pageDidFailLoad(WebError const& error) override;
    base::Value pageWillLoadResource(net::UrlRequest const& request) override;
    void pageDidFinishLoadingResource(base::Value const& identifier) override;
    void pageDidFailLoadingResource(base::Value const& identifier, WebError const& error) override;
    bool pageNavigate(net::UrlRequest const& request, WebNavigationType type) override;
    Size pageViewportSize() const override { return bounds().size; }
    std::string pageUserAgent() const override { return m_userAgent; }

    std::shared_ptr<PageEngine> m_engine;
    std::weak_ptr<WebViewDelegate> m_delegate;
    std::optional<Pending> m_pending;
    std::optional<Entry> m_current;
    std::optional<Entry> m_lastAttempt;
    std::vector<Entry> m_back;
    std::vector<Entry> m_forward;
    bool m_scalesPageToFit = false;
    std::string m_userAgent;
    std::int64_t m_nextResource = 0;
    // The identifiers of the page's resources still loading.
    std::vector<base::Value> m_openResources;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<View> m_documentView;
};

} // namespace ui
