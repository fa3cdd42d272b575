/*
 * Loads a page from an about:, file or http(s) address, parses it into a PageDocument, fetches the
 * resources it names, runs its scripts and then reports the finished load to the client. Every
 * load begins with stop(), which bumps m_generation. Each posted or network callback compares the
 * generation it captured and returns without acting once a newer load or stop has begun. The
 * parsed page waits in m_incoming until m_resourcesLoading reaches zero; then show() moves it into
 * m_document, where a fresh PageScript runs it.
 */
#include "platform/ui/HttpPageEngine.h"

#include "platform/base/BindWeak.h"
#include "platform/base/FileManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Reachability.h"
#include "platform/net/TransportRequest.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/PageScript.h"
#include "platform/ui/WebError.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ui {

namespace {

WebError webErrorFor(net::Error const& error)
{
    // Any code not listed here becomes NetworkConnectionLost.
    switch (static_cast<net::ErrorCode>(error.code)) {
    case net::ErrorCode::TimedOut:
        return WebError::make(WebError::TimedOut);
    case net::ErrorCode::Cancelled:
        return WebError::make(WebError::Cancelled);
    case net::ErrorCode::BadUrl:
        return WebError::make(WebError::BadUrl);
    case net::ErrorCode::ConnectionFailure:
        // The transport tells a name that did not resolve only in its detail text.
        if (base::containsIgnoringCase(error.detail, "resolve"))
            return WebError::make(WebError::CannotFindHost);
        return WebError::make(WebError::CannotConnectToHost);
    case net::ErrorCode::SecureConnectionFailure:
        return WebError::make(WebError::CannotConnectToHost);
    case net::ErrorCode::ReplyTooLarge:
        return WebError::make(WebError::ResourceTooLarge);
    default:
        return WebError::make(WebError::NetworkConnectionLost);
    }
}

std::optional<PageDocument> readFile(net::Url const& url)
{
    auto path = base::percentDecode(url.path());
    // A path that does not percent-decode and a file that cannot be read both give no document,
    // which load() reports as BadUrl.
    if (!path)
        return std::nullopt;
    auto text = base::FileManager::readText(*path);
    if (!text)
        return std::nullopt;
    return PageDocument::parse(*text);
}

} // namespace

HttpPageEngine::HttpPageEngine() = default;

HttpPageEngine::~HttpPageEngine()
{
    // Cancels every transfer still listed and bumps the generation, as any stop does.
    stop();
}

void HttpPageEngine::stop()
{
    // Callbacks already queued for the old load hold the old number, so they return without
    // acting.
    ++m_generation;
    // The list is moved out first, so m_exchanges is already empty while each cancel runs.
    auto exchanges = std::move(m_exchanges);
    m_exchanges.clear();
    for (auto const& exchange : exchanges)
        exchange.transport->cancel(exchange.id);
    m_incoming.reset();
    m_incomingUrl.reset();
    m_scriptTexts.clear();
    // m_document is kept, so the page already shown stays until show() replaces it.
    m_resourcesLoading = 0;
}

void HttpPageEngine::post(std::optional<PageDocument> document, std::optional<WebError> error, std::shared_ptr<net::Url> baseUrl)
{
    // Even results known at once are delivered from the main run loop, so the client hears of them
    // only after load() has returned.
    base::RunLoop::main().post(base::bindWeak(this, [generation = m_generation, document = std::move(document), error = std::move(error), baseUrl = std::move(baseUrl)](auto const& self) mutable {
        if (self->m_generation != generation)
            return;
        self->end(std::move(document), std::move(error), baseUrl);
    }));
}

void HttpPageEngine::end(std::optional<PageDocument> document, std::optional<WebError> error, std::shared_ptr<net::Url> const& baseUrl)
{
    if (error) {
        if (auto listener = client())
            listener->pageDidFailLoad(*error);
        return;
    }
    m_incoming = std::move(document);
    m_incomingUrl = baseUrl;
    loadResources(baseUrl);
}

void HttpPageEngine::loadHtml(std::string const& html, std::shared_ptr<net::Url> const& baseUrl)
{
    stop();
    post(PageDocument::parse(html), std::nullopt, baseUrl);
}

void HttpPageEngine::load(net::UrlRequest const& request)
{
    stop();
    auto const& url = request.url;
    // about: addresses load an empty document with no base URL, so its scripts later see
    // about:blank as their location.
    if (url && url->isScheme("about")) {
        post(PageDocument::parse(""), std::nullopt, nullptr);
        return;
    }
    if (url && url->isFileUrl()) {
        auto document = readFile(*url);
        post(document, document ? std::nullopt : std::optional(WebError::make(WebError::BadUrl)), url);
        return;
    }
    if (!url || !url->isHttp()) {
        post(std::nullopt, WebError::make(WebError::BadUrl), nullptr);
        return;
    }
    fetch(request, base::bindWeak(this, [url](auto const& self, std::optional<net::TransportReply> reply, std::optional<WebError> error) {
        if (error)
            return self->end(std::nullopt, error, nullptr);
        self->onReply(std::move(*reply), url);
    }));
}

void HttpPageEngine::fetch(net::UrlRequest const& request, Done done)
{
    auto const& url = request.url;
    // When offline, the request is never started, and the failure is posted like any other reply.
    if (net::Reachability::forInternet()->status() == net::Reachability::NotReachable) {
        base::RunLoop::main().post(base::bindWeak(this, [generation = m_generation, done = std::move(done)](auto const& self) {
            if (self->m_generation == generation)
                done(std::nullopt, WebError::make(WebError::NotConnectedToInternet));
        }));
        return;
    }
    net::TransportRequest sent;
    sent.method = request.method;
    sent.url = url;
    sent.headers = request.headers;
    sent.body = request.body;
    sent.timeout = request.timeout;
    sent.maxReplyBytes = net::replyLimit(net::ReplyKind::Page);
    // NOTE: cookies are handled here rather than by the transport, so that page cookies stay out
    // of the list of cookies the app's own requests collected.
    sent.useCookies = false;
    // A User-Agent from the client and cookies from the store are added only when the caller set
    // neither header.
    auto listener = client();
    if (listener && !net::findHeader(sent.headers, "User-Agent"))
        net::setHeader(sent.headers, "User-Agent", listener->pageUserAgent());
    if (!net::findHeader(sent.headers, "Cookie")) {
        auto cookies = net::CookieStore::shared().cookiesFor(*url);
        if (!cookies.empty())
            net::setHeader(sent.headers, "Cookie", net::CookieStore::headerFor(cookies));
    }
    auto transport = net::Transport::current();
    // The id lives in a shared cell because the reply callback is built before start() returns it.
    // The callback reads it later to remove this exchange from the list.
    auto id = std::make_shared<net::Transport::Id>(0);
    *id = transport->start(sent, base::bindWeak(this, [generation = m_generation, url, id, done = std::move(done)](auto const& self, net::TransportReply reply) {
        if (self->m_generation != generation)
            return;
        auto& exchanges = self->m_exchanges;
        exchanges.erase(std::remove_if(exchanges.begin(), exchanges.end(), [&](Exchange const& e) { return e.id == *id; }), exchanges.end());
        if (reply.error)
            return done(std::nullopt, webErrorFor(*reply.error));
        // FIXME: cookies set by the replies of redirects on the way are not seen here.
        auto replyUrl = reply.finalUrl.empty() ? url : net::Url::parse(reply.finalUrl);
        // Cookies are stored against the final URL after redirects when that URL parses, and
        // otherwise against the requested URL.
        net::CookieStore::shared().setFromReply(replyUrl ? *replyUrl : *url, reply.headers);
        done(std::move(reply), std::nullopt);
    }));
    m_exchanges.push_back({ transport, *id });
}

void HttpPageEngine::onReply(net::TransportReply reply, std::shared_ptr<net::Url> const& url)
{
    auto replyUrl = reply.finalUrl.empty() ? url : net::Url::parse(reply.finalUrl);
    // The body bytes are read as text as they are. Relative addresses in the page then resolve
    // against the redirected URL when it parses.
    end(PageDocument::parse(std::string_view(reinterpret_cast<char const*>(reply.body.data()), reply.body.size())), std::nullopt, replyUrl ? replyUrl : url);
}

void HttpPageEngine::loadResources(std::shared_ptr<net::Url> const& baseUrl)
{
    auto generation = m_generation;
    std::set<std::string> scripts;
    // Script URLs are kept as absolute strings, so a resource can be matched as a script whatever
    // form its address took in the page.
    for (auto const& script : m_incoming->scripts()) {
        if (auto url = resolve(baseUrl, script.src); url && !script.src.empty())
            scripts.insert(url->absoluteString());
    }
    // File resources only for the app's own pages; a network page's are not loaded at all.
    bool const filesAllowed = mayReachFiles(baseUrl.get());
    std::vector<std::shared_ptr<net::Url>> urls;
    for (auto const& address : m_incoming->resources()) {
        if (auto url = resolve(baseUrl, address); url && (filesAllowed || !url->isFileUrl()))
            urls.push_back(std::move(url));
    }
    // The count covers every resource before any starts. Duplicate addresses are not merged, so
    // each one is requested and counted separately.
    m_resourcesLoading = static_cast<int>(urls.size());
    for (auto const& url : urls) {
        auto listener = client();
        net::UrlRequest request(url);
        auto identifier = listener ? listener->pageWillLoadResource(request) : base::Value();
        // The client may have stopped or replaced the load on hearing of it.
        if (m_generation != generation)
            return;
        // Files are checked and read here, but their end is posted, so for files resourceEnded
        // does not run inside this loop.
        if (url->isFileUrl()) {
            auto path = base::percentDecode(url->path());
            bool found = path && base::FileManager::exists(*path);
            if (found && scripts.contains(url->absoluteString()))
                m_scriptTexts[url->absoluteString()] = base::FileManager::readText(*path).value_or("");
            base::RunLoop::main().post(base::bindWeak(this, [generation, identifier, found](auto const& self) {
                if (self->m_generation == generation)
                    self->resourceEnded(identifier, found ? std::nullopt : std::optional(WebError::make(WebError::BadUrl)));
            }));
            continue;
        }
        bool isScript = scripts.contains(url->absoluteString());
        fetch(request, base::bindWeak(this, [identifier, isScript, key = url->absoluteString()](auto const& self, std::optional<net::TransportReply> reply, std::optional<WebError> error) {
            // Only a 2xx reply supplies script text. Other statuses still end the resource with no
            // error unless the fetch itself failed.
            if (reply && isScript && reply->status >= 200 && reply->status < 300)
                self->m_scriptTexts[key] = std::string(reply->body.begin(), reply->body.end());
            self->resourceEnded(identifier, error);
        }));
    }
    // With nothing to load, the page shows at once, inside the same end() call.
    if (urls.empty())
        show();
}

void HttpPageEngine::resourceEnded(base::Value const& identifier, std::optional<WebError> const& error)
{
    auto generation = m_generation;
    --m_resourcesLoading;
    if (auto listener = client()) {
        if (error)
            listener->pageDidFailLoadingResource(identifier, *error);
        else
            listener->pageDidFinishLoadingResource(identifier);
    }
    // The client callback may stop the load or start another. The generation and m_incoming checks
    // keep show() from running for a replaced page or one already shown.
    if (m_generation == generation && m_resourcesLoading == 0 && m_incoming)
        show();
}

void HttpPageEngine::show()
{
    m_document = std::make_shared<PageDocument>(std::move(*m_incoming));
    m_documentUrl = std::move(m_incomingUrl);
    m_incoming.reset();
    m_incomingUrl.reset();
    runScripts();
    // The fetched script texts are needed only by runScripts, so they are dropped right after it.
    m_scriptTexts.clear();
    if (auto listener = client())
        listener->pageDidFinishLoad();
}

void HttpPageEngine::runScripts()
{
    PageScript::Host host;
    // A page loaded without a URL reports about:blank as its location.
    host.location = m_documentUrl ? m_documentUrl->absoluteString() : "about:blank";
    // The viewport is asked of the client on each call, and it is a zero size once the engine or
    // its client is gone.
    host.viewport = [weak = base::weakFrom(this)] {
        auto self = weak.lock();
        auto listener = self ? self->client() : nullptr;
        return listener ? listener->pageViewportSize() : Size();
    };
    host.navigate = base::bindWeak(this, [](auto const& self, std::string const& address) {
        self->scriptNavigate(address);
    });
    m_script = std::make_unique<PageScript>(m_document, std::move(host));
    // Scripts run in document order. An external script whose text was not fetched is skipped
    // without error.
    for (auto const& script : m_document->scripts()) {
        if (script.src.empty()) {
            m_script->evaluate(script.text);
            continue;
        }
        auto url = resolve(m_documentUrl, script.src);
        auto found = url ? m_scriptTexts.find(url->absoluteString()) : m_scriptTexts.end();
        if (found != m_scriptTexts.end())
            m_script->evaluate(found->second);
    }
    m_script->evaluate("if (typeof window.onload === 'function') window.onload();");
}

void HttpPageEngine::scriptNavigate(std::string const& address)
{
    auto trimmed = base::trim(address);
    auto colon = trimmed.find(':');
    // The address counts as absolute only if a colon comes before any /, ? or #. For example,
    // "mailto:a" is absolute, while "a/b:c" is a relative path.
    bool absolute = colon != std::string::npos && trimmed.find_first_of("/?#") > colon;
    auto url = absolute ? net::Url::parse(trimmed) : resolve(m_documentUrl, trimmed);
    // Unparseable and javascript: addresses are dropped. A relative address must also resolve to
    // http or file.
    if (!url || url->isScheme("javascript"))
        return;
    if (url->isFileUrl() && !mayReachFiles(m_documentUrl.get()))
        return;
    // Pages navigate after the script that asked has ended, and only while they are shown.
    base::RunLoop::main().post(base::bindWeak(this, [page = m_document, url](auto const& self) {
        if (self->m_document != page)
            return;
        if (auto listener = self->client())
            listener->pageNavigate(net::UrlRequest(url), WebNavigationType::Other);
    }));
}

std::shared_ptr<net::Url> HttpPageEngine::resolve(std::shared_ptr<net::Url> const& base, std::string const& address)
{
    auto loadable = [](std::shared_ptr<net::Url> url) -> std::shared_ptr<net::Url> {
        return url && (url->isHttp() || url->isFileUrl()) ? url : nullptr;
    };
    auto colon = address.find(':');
    // This is the same colon test as in scriptNavigate. An absolute address is parsed as it is and
    // kept only if it is http or file.
    if (colon != std::string::npos && address.find_first_of("/?#") > colon)
        return loadable(net::Url::parse(address));
    // A bare fragment, or a relative address with no base, resolves to nothing.
    if (!base || address.starts_with("#"))
        return nullptr;
    std::string origin = base->scheme() + "://" + base->host();
    if (auto port = base->port())
        origin += ":" + std::to_string(*port);
    if (address.starts_with("//"))
        return loadable(net::Url::parse(base->scheme() + ":" + address));
    if (address.starts_with("/"))
        return loadable(net::Url::parse(origin + address));
    std::string path = base->path().empty() ? "/" : base->path();
    // A query-only address keeps the base path, or "/" when the base has none.
    if (address.starts_with("?"))
        return loadable(net::Url::parse(origin + path + address));
    // Relative to the document's folder, with "." and ".." segments worked out.
    std::vector<std::string> segments = base::split(path.substr(0, path.rfind('/')), "/");
    auto query = address.find_first_of("?#");
    auto relative = base::split(address.substr(0, query), "/");
    // A ".." drops one folder but never the last remaining segment, and a trailing "." or ".."
    // leaves a trailing slash. For example, "../d/e.js" from /a/b/c.html gives /a/d/e.js.
    for (std::size_t i = 0; i < relative.size(); ++i) {
        auto const& segment = relative[i];
        bool last = i + 1 == relative.size();
        if (segment == "..") {
            if (segments.size() > 1)
                segments.pop_back();
            if (last)
                segments.emplace_back();
        } else if (segment == ".") {
            if (last)
                segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < segments.size(); ++i)
        joined += (i == 0 ? "" : "/") + segments[i];
    if (!joined.starts_with("/"))
        joined.insert(0, "/");
    return loadable(net::Url::parse(origin + joined + (query == std::string::npos ? "" : address.substr(query))));
}

std::string HttpPageEngine::documentTitle() const
{
    return m_document ? m_document->title() : std::string();
}

std::string HttpPageEngine::evaluateScript(std::string const& script)
{
    return runScript(script).result;
}

PageEngine::ScriptOutcome HttpPageEngine::runScript(std::string const& script)
{
    if (!m_script)
        return { {}, "no page has loaded" };
    // The interpreter stays alive for the call, should the script's effects replace the page.
    auto protector = base::sharedFrom(this);
    ScriptOutcome outcome;
    outcome.result = m_script->evaluate(script, &outcome.error);
    return outcome;
}

} // namespace ui
