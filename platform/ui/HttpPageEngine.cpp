#include "platform/ui/HttpPageEngine.h"

#include "platform/base/FileManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/WebError.h"

#include <cmath>

namespace ui {

namespace {

WebError webErrorFor(net::Error const& error)
{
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
    default:
        return WebError::make(WebError::NetworkConnectionLost);
    }
}

std::optional<PageDocument> readFile(net::Url const& url)
{
    auto path = base::percentDecode(url.path());
    if (!path)
        return std::nullopt;
    auto text = base::FileManager::readText(*path);
    if (!text)
        return std::nullopt;
    return PageDocument::parse(*text);
}

std::string integerText(double value)
{
    return std::to_string(std::lround(value));
}

} // namespace

HttpPageEngine::~HttpPageEngine()
{
    stop();
}

void HttpPageEngine::stop()
{
    ++m_generation;
    if (m_transport && m_exchange)
        m_transport->cancel(m_exchange);
    m_transport.reset();
    m_exchange = 0;
}

void HttpPageEngine::post(std::optional<PageDocument> document, std::optional<WebError> error)
{
    base::RunLoop::main().post([weak = base::weakFrom(this), generation = m_generation, document = std::move(document), error = std::move(error)]() mutable {
        auto self = weak.lock();
        if (!self || self->m_generation != generation)
            return;
        self->end(std::move(document), std::move(error));
    });
}

void HttpPageEngine::end(std::optional<PageDocument> document, std::optional<WebError> error)
{
    auto listener = client();
    if (error) {
        if (listener)
            listener->pageDidFailLoad(*error);
        return;
    }
    m_document = std::move(document);
    if (listener)
        listener->pageDidFinishLoad();
}

void HttpPageEngine::loadHtml(std::string const& html, std::shared_ptr<net::Url> const&)
{
    stop();
    post(PageDocument::parse(html), std::nullopt);
}

void HttpPageEngine::load(net::UrlRequest const& request)
{
    stop();
    auto const& url = request.url;
    if (url && url->isScheme("about")) {
        post(PageDocument::parse(""), std::nullopt);
        return;
    }
    if (url && url->isFileUrl()) {
        auto document = readFile(*url);
        post(document, document ? std::nullopt : std::optional(WebError::make(WebError::BadUrl)));
        return;
    }
    if (!url || !url->isHttp()) {
        post(std::nullopt, WebError::make(WebError::BadUrl));
        return;
    }
    if (net::Reachability::forInternet()->status() == net::Reachability::NotReachable) {
        post(std::nullopt, WebError::make(WebError::NotConnectedToInternet));
        return;
    }

    net::TransportRequest sent;
    sent.method = request.method;
    sent.url = url;
    sent.headers = request.headers;
    sent.body = request.body;
    sent.timeout = request.timeout;
    // NOTE: cookies are handled here rather than by the transport, so that page cookies stay out
    // of the list of cookies the app's own requests collected.
    sent.useCookies = false;
    auto listener = client();
    if (listener && !net::findHeader(sent.headers, "User-Agent"))
        net::setHeader(sent.headers, "User-Agent", listener->pageUserAgent());
    if (!net::findHeader(sent.headers, "Cookie")) {
        auto cookies = net::CookieStore::shared().cookiesFor(*url);
        if (!cookies.empty())
            net::setHeader(sent.headers, "Cookie", net::CookieStore::headerFor(cookies));
    }
    m_transport = net::Transport::current();
    m_exchange = m_transport->start(sent, [weak = base::weakFrom(this), generation = m_generation, url](net::TransportReply reply) {
        auto self = weak.lock();
        if (!self || self->m_generation != generation)
            return;
        self->onReply(std::move(reply), url);
    });
}

void HttpPageEngine::onReply(net::TransportReply reply, std::shared_ptr<net::Url> const& url)
{
    m_transport.reset();
    m_exchange = 0;
    if (reply.error) {
        end(std::nullopt, webErrorFor(*reply.error));
        return;
    }
    // FIXME: cookies set by the replies of redirects on the way are not seen here.
    auto replyUrl = reply.finalUrl.empty() ? url : net::Url::parse(reply.finalUrl);
    net::CookieStore::shared().setFromReply(replyUrl ? *replyUrl : *url, reply.headers);
    end(PageDocument::parse(std::string_view(reinterpret_cast<char const*>(reply.body.data()), reply.body.size())), std::nullopt);
}

std::string HttpPageEngine::evaluateScript(std::string const& script)
{
    if (!m_document)
        return {};
    auto statement = base::trim(base::trim(base::trim(script), ";"));
    if (statement == "document.title")
        return m_document->title();
    auto listener = client();
    double viewWidth = listener ? listener->pageViewportSize().width : 0;
    if (statement == "document.body.scrollWidth")
        return integerText(m_document->scrollSize(viewWidth).width);
    if (statement == "document.body.scrollHeight")
        return integerText(m_document->scrollSize(viewWidth).height);
    // FIXME: any other script needs a script interpreter in the engine.
    return {};
}

} // namespace ui
