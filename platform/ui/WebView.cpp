/*
 * Runs a web view's navigations through its page engine and keeps its history. Every load goes
 * through startNavigation: it asks the delegate, cancels any load in progress, records the attempt
 * as pending and hands it to the engine. The engine answers through the private PageEngineClient
 * side, where pageDidFinishLoad commits the pending entry into the back and forward lists and
 * pageDidFailLoad drops it. Resource identifiers come from a per-view counter by default, and the
 * ones still open are failed as cancelled when a load is cancelled. Delegate calls may re-enter
 * the view, so paths that call out first take a strong reference to it.
 */
#include "platform/ui/WebView.h"

#include "platform/base/DeviceProfile.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/HttpPageEngine.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace ui {

namespace {

WebView::EngineFactory& engineFactory()
{
    static WebView::EngineFactory factory;
    return factory;
}

std::shared_ptr<PageEngine> makeEngine()
{
    // An empty factory, the default or one reset through setPageEngineFactory({}), falls through
    // to HttpPageEngine.
    if (auto const& factory = engineFactory())
        return factory();
    return std::make_shared<HttpPageEngine>();
}

} // namespace

void WebView::setPageEngineFactory(EngineFactory factory)
{
    engineFactory() = std::move(factory);
}

std::string WebView::defaultUserAgent()
{
    auto profile = base::DeviceProfile::current();
    // Any model other than exactly "iPad" counts as a phone. For example, system version 9.3 gives
    // "(iPhone; CPU iPhone OS 9_3 like Mac OS X)".
    std::string device = profile->model == "iPad" ? "iPad" : "iPhone";
    std::string system = device == "iPad" ? "OS " : "iPhone OS ";
    return "Mozilla/5.0 (" + device + "; CPU " + system + base::replaceAll(profile->systemVersion, ".", "_")
        + " like Mac OS X) AppleWebKit (KHTML, like Gecko) Mobile";
}

void WebView::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    m_scrollView = ScrollView::create(bounds());
    m_scrollView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // The content size starts equal to the bounds, so there is nothing to scroll until an owner
    // enlarges it.
    m_scrollView->setContentSize(bounds().size);
    m_documentView = View::create(bounds());
    m_documentView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    m_scrollView->addSubview(m_documentView);
    addSubview(m_scrollView);
    m_userAgent = defaultUserAgent();
    m_engine = makeEngine();
    attachEngine();
}

WebView::~WebView()
{
    if (m_engine)
        m_engine->stop();
}

void WebView::attachEngine()
{
    if (!m_engine)
        return;
    // The client is a private side of this view, so the pointer is made by hand.
    auto self = base::sharedFrom(this);
    // The aliasing constructor shares ownership with self, the whole view, but points at the
    // private PageEngineClient base.
    m_engine->setClient(std::shared_ptr<PageEngineClient>(self, static_cast<PageEngineClient*>(this)));
}

void WebView::setPageEngine(std::shared_ptr<PageEngine> engine)
{
    if (m_engine) {
        m_engine->stop();
        m_engine->setClient({});
    }
    // Unlike stopLoading, the pending load is dropped without cancel reports to resources or the
    // delegate.
    m_pending.reset();
    m_engine = std::move(engine);
    attachEngine();
}

std::optional<net::UrlRequest> WebView::request() const
{
    if (m_pending)
        return m_pending->entry.request;
    if (m_current)
        return m_current->request;
    if (m_lastAttempt)
        return m_lastAttempt->request;
    return std::nullopt;
}

void WebView::loadRequest(net::UrlRequest request)
{
    startNavigation({ std::move(request), std::nullopt, nullptr }, WebNavigationType::Other, Move::New);
}

void WebView::loadHtml(std::string html, std::shared_ptr<net::Url> baseUrl)
{
    // The request carries the base URL, or about:blank, so request() and history have an address;
    // the HTML text itself travels in the Entry and is what the engine loads.
    net::UrlRequest request(baseUrl ? baseUrl : net::Url::parse("about:blank"));
    startNavigation({ std::move(request), std::move(html), std::move(baseUrl) }, WebNavigationType::Other, Move::New);
}

bool WebView::navigate(net::UrlRequest request, WebNavigationType type)
{
    // A page from the network never takes the view to a local file.
    if (request.url && request.url->isFileUrl() && !PageEngine::mayReachFiles(documentUrl().get()))
        return false;
    return startNavigation({ std::move(request), std::nullopt, nullptr }, type, Move::New);
}

bool WebView::navigate(std::string const& url, WebNavigationType type)
{
    return navigate(net::UrlRequest(net::Url::parse(url)), type);
}

void WebView::stopLoading()
{
    if (!m_pending)
        return;
    // cancelPending calls the delegate, which could release this view's last owner; the protector
    // keeps it alive until the method returns.
    auto protector = base::sharedFrom(this);
    cancelPending();
}

void WebView::reload()
{
    // A reload during a load keeps that load's move, so a pending back step still moves along the
    // lists when it finishes.
    if (m_pending) {
        auto pending = *m_pending;
        startNavigation(std::move(pending.entry), WebNavigationType::Reload, pending.move);
        return;
    }
    if (m_current) {
        // Move::Reload leaves both lists untouched on commit.
        startNavigation(*m_current, WebNavigationType::Reload, Move::Reload);
        return;
    }
    // Reached only with no current page, so on commit Move::New pushes nothing onto the back list
    // and only clears the forward list.
    if (m_lastAttempt)
        startNavigation(*m_lastAttempt, WebNavigationType::Reload, Move::New);
}

void WebView::goBack()
{
    // The top back entry loads now but leaves the list only on commit, so a failed or cancelled
    // back step leaves history as it was.
    if (!m_back.empty())
        startNavigation(m_back.back(), WebNavigationType::BackForward, Move::Back);
}

void WebView::goForward()
{
    if (!m_forward.empty())
        startNavigation(m_forward.back(), WebNavigationType::BackForward, Move::Forward);
}

std::string WebView::evaluateScript(std::string const& script)
{
    return m_engine ? m_engine->evaluateScript(script) : std::string();
}

PageEngine::ScriptOutcome WebView::runScript(std::string const& script)
{
    return m_engine ? m_engine->runScript(script) : PageEngine::ScriptOutcome { {}, "no page has loaded" };
}

std::shared_ptr<net::Url> WebView::documentUrl() const
{
    // Null until a load has committed, whatever the engine reports for a load still pending.
    if (!m_current)
        return nullptr;
    if (auto url = m_engine ? m_engine->documentUrl() : nullptr)
        return url;
    return m_current->request.url;
}

bool WebView::startNavigation(Entry entry, WebNavigationType type, Move move)
{
    auto protector = base::sharedFrom(this);
    // A veto returns before anything changes; a load already pending keeps going.
    if (auto listener = delegate(); listener && !listener->webViewShouldStartLoadWithRequest(*this, entry.request, type))
        return false;
    // The load this one replaces ends as cancelled. Should the delegate start yet another one on
    // hearing that, the delegate's stands and this one is dropped.
    if (m_pending) {
        cancelPending();
        if (m_pending)
            return false;
    }
    // Set before the load can fail, so reload() can retry an attempt that never committed.
    m_lastAttempt = entry;
    m_pending = Pending { entry, move, base::Value() };
    // Taken before the engine starts, so with the default counter a new view's first document is 0
    // and its resources follow as 1, 2 and so on.
    m_pending->resource = identifierForInitialRequest(entry.request);
    // Without an engine the load stays pending until it is stopped or replaced.
    if (m_engine) {
        if (entry.html)
            m_engine->loadHtml(*entry.html, entry.baseUrl);
        else
            m_engine->load(entry.request);
    }
    if (auto listener = delegate())
        listener->webViewDidStartLoad(*this);
    return true;
}

void WebView::cancelPending()
{
    // The pending state is moved out and cleared before any report. A delegate that starts a new
    // load from didFail then meets no pending load, and the recheck in startNavigation sees that
    // new one.
    auto pending = std::move(*m_pending);
    m_pending.reset();
    if (m_engine)
        m_engine->stop();
    auto error = WebError::make(WebError::Cancelled);
    // Open resources are taken out and reported first, then the main document.
    auto open = std::move(m_openResources);
    m_openResources.clear();
    for (auto const& identifier : open)
        resourceDidFailLoading(identifier, error);
    resourceDidFailLoading(pending.resource, error);
    if (auto listener = delegate())
        listener->webViewDidFailLoadWithError(*this, error);
}

void WebView::commit(Pending const& pending)
{
    // For example, with back [A], current B and forward [], a Back to A gives back [], forward [B]
    // and current A. A New C then gives back [A], forward [] and current C.
    switch (pending.move) {
    case Move::New:
        if (m_current)
            m_back.push_back(std::move(*m_current));
        m_forward.clear();
        break;
    case Move::Back:
        if (m_current)
            m_forward.push_back(std::move(*m_current));
        if (!m_back.empty())
            m_back.pop_back();
        break;
    case Move::Forward:
        if (m_current)
            m_back.push_back(std::move(*m_current));
        if (!m_forward.empty())
            m_forward.pop_back();
        break;
    case Move::Reload:
        break;
    }
    m_current = pending.entry;
}

void WebView::pageDidFinishLoad()
{
    if (!m_pending)
        return;
    auto protector = base::sharedFrom(this);
    // Cleared before commit and the delegate call, so isLoading() is false inside
    // webViewDidFinishLoad and a load started there stays pending.
    auto pending = std::move(*m_pending);
    m_pending.reset();
    commit(pending);
    resourceDidFinishLoading(pending.resource);
    if (auto listener = delegate())
        listener->webViewDidFinishLoad(*this);
}

void WebView::pageDidFailLoad(WebError const& error)
{
    // Late reports with nothing pending, as after stopLoading or setPageEngine, are ignored.
    if (!m_pending)
        return;
    auto protector = base::sharedFrom(this);
    auto pending = std::move(*m_pending);
    m_pending.reset();
    // A failed load is not committed: m_current and both lists stay as they were.
    resourceDidFailLoading(pending.resource, error);
    if (auto listener = delegate())
        listener->webViewDidFailLoadWithError(*this, error);
}

base::Value WebView::identifierForInitialRequest(net::UrlRequest const&)
{
    // Post-increment, so the first call answers 0.
    return base::Value(m_nextResource++);
}

base::Value WebView::pageWillLoadResource(net::UrlRequest const& request)
{
    auto protector = base::sharedFrom(this);
    auto identifier = identifierForInitialRequest(request);
    // Only resources are tracked as open; the main document's identifier lives in Pending.
    m_openResources.push_back(identifier);
    return identifier;
}

void WebView::closeResource(base::Value const& identifier)
{
    // Removes the first match only. An identifier that is not open is left alone here, but its
    // finish or fail event is still passed on.
    auto found = std::find(m_openResources.begin(), m_openResources.end(), identifier);
    if (found != m_openResources.end())
        m_openResources.erase(found);
}

void WebView::pageDidFinishLoadingResource(base::Value const& identifier)
{
    auto protector = base::sharedFrom(this);
    closeResource(identifier);
    resourceDidFinishLoading(identifier);
}

void WebView::pageDidFailLoadingResource(base::Value const& identifier, WebError const& error)
{
    auto protector = base::sharedFrom(this);
    closeResource(identifier);
    resourceDidFailLoading(identifier, error);
}

bool WebView::pageNavigate(net::UrlRequest const& request, WebNavigationType type)
{
    // A page's own navigation goes through the same file-URL check and delegate veto as a
    // caller's.
    return navigate(request, type);
}

} // namespace ui
