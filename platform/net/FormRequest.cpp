/*
 * Runs one form request from start to its delivered end. startAsynchronous builds the
 * TransportRequest once into m_sent, then either answers from the download cache or sends through
 * Transport::current(). onReply retries time-outs, revalidates against or falls back to the cache,
 * stores 200 replies, and ends the request. Every end passes through deliver, which m_delivered
 * guards so that delegate and callbacks run at most once, and which releases the InFlight hold
 * taken at start. State only moves forward: Ready, Running, Ended.
 */
#include "platform/net/FormRequest.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/FormBody.h"
#include "platform/net/InFlight.h"
#include "platform/net/Url.h"

#include <algorithm>

namespace net {

namespace {

// The reply's "Cache-Control: max-age=N", if any.
std::optional<double> maxAge(Headers const& headers)
{
    auto const* control = findHeader(headers, "Cache-Control");
    if (!control)
        return std::nullopt;
    auto at = control->find("max-age=");
    if (at == std::string::npos)
        return std::nullopt;
    double seconds = 0;
    // Only the digits right after "max-age=" count: "max-age=60, public" gives 60, and "max-age="
    // followed by no digit gives 0.
    for (auto i = at + 8; i < control->size() && (*control)[i] >= '0' && (*control)[i] <= '9'; ++i)
        seconds = seconds * 10 + ((*control)[i] - '0');
    return seconds;
}

bool forbidsStoring(Headers const& headers)
{
    auto const* control = findHeader(headers, "Cache-Control");
    // A substring test, so "no-store" anywhere in the header value forbids storing.
    return control && control->find("no-store") != std::string::npos;
}

} // namespace

FormRequest::FormRequest(std::shared_ptr<Url> url)
    : m_url(std::move(url))
{
}

FormRequest::~FormRequest() = default;

std::shared_ptr<FormRequest> FormRequest::create(std::shared_ptr<Url> url)
{
    return std::make_shared<FormRequest>(std::move(url));
}

std::string FormRequest::sentMethod() const
{
    if (m_method.empty())
        return "POST";
    bool hasBody = !m_fields.empty() || !m_parts.empty() || !m_body.empty();
    // Example: setMethod("GET") plus one field sends POST; GET with no fields, files or body stays
    // GET.
    if (hasBody && (m_method == "GET" || m_method == "HEAD" || m_method == "DELETE"))
        return "POST";
    return m_method;
}

void FormRequest::setField(std::string const& key, base::Value const& value)
{
    if (value.isNil())
        return;
    auto text = value.isText() ? value.text() : value.description();
    // A linear search, so a repeated key keeps its first position and only its value changes.
    auto existing = std::find_if(m_fields.begin(), m_fields.end(), [&](auto const& field) { return field.first == key; });
    if (existing != m_fields.end()) {
        existing->second = std::move(text);
        return;
    }
    m_fields.emplace_back(key, std::move(text));
}

void FormRequest::addData(base::Data bytes, std::string fileName, std::string contentType, std::string key)
{
    m_parts.push_back({ std::move(key), std::move(fileName), std::move(contentType), std::move(bytes) });
}

void FormRequest::setHeader(std::string const& name, std::string const& value)
{
    net::setHeader(m_headers, name, value);
}

bool FormRequest::usesCache() const
{
    // The test uses the sent method, so a GET turned into POST by its fields never reads or writes
    // the cache.
    return m_cache && sentMethod() == "GET" && m_url;
}

TransportRequest FormRequest::buildTransportRequest() const
{
    TransportRequest request;
    request.method = sentMethod();
    request.url = m_url;
    request.headers = m_headers;
    request.fields = m_fields;
    request.parts = m_parts;
    // Files take precedence: once a part exists, fields go into the multipart body. m_body is used
    // only when there are neither fields nor parts.
    if (!m_parts.empty()) {
        // A fresh boundary is made on each build; the body and the Content-Type header must carry
        // the same one.
        auto boundary = formBody::makeBoundary();
        request.body = formBody::multipart(m_fields, m_parts, boundary);
        net::setHeader(request.headers, "Content-Type", "multipart/form-data; boundary=" + boundary);
    } else if (!m_fields.empty()) {
        request.body = formBody::urlEncoded(m_fields);
        net::setHeader(request.headers, "Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    } else {
        request.body = m_body;
    }
    request.timeout = m_timeout;
    request.retriesOnTimeout = m_retriesOnTimeout;
    request.allowCompressedResponse = m_allowsCompressedResponse;
    request.maxReplyBytes = replyLimit(m_replyKind);
    request.useCookies = m_usesCookiePersistence;
    request.certificates = m_certificates;
    request.identity = m_identity;
    request.validatesSecureCertificate = m_validatesSecureCertificate;
    request.continueInBackground = m_continuesInBackground;
    if (m_cache)
        request.cachePolicy = m_cachePolicy;
    request.userInfo = m_userInfo;
    if (usesCache()) {
        // Conditional headers from the stored entry let the server answer 304, which onReply turns
        // into a cached reply.
        if (auto stored = m_cache->stored(m_url->absoluteString())) {
            if (auto const* tag = findHeader(stored->headers, "ETag"))
                net::setHeader(request.headers, "If-None-Match", *tag);
            if (auto const* modified = findHeader(stored->headers, "Last-Modified"))
                net::setHeader(request.headers, "If-Modified-Since", *modified);
        }
    }
    return request;
}

void FormRequest::startAsynchronous()
{
    if (m_state != State::Ready)
        return;
    m_state = State::Running;
    // The hold keeps the request alive until deliver releases it, even when the caller drops its
    // pointer.
    auto self = base::sharedFrom(this);
    detail::InFlight<FormRequest>::hold(self);
    m_originalUrl = m_url;
    // A negative retry count is treated as zero.
    m_retriesLeft = std::max(0, m_retriesOnTimeout);
    // The started notice is posted before anything else, so it is queued ahead of the failure that
    // a bad URL posts next.
    base::RunLoop::main().post([self] { self->deliverStarted(); });
    if (!m_url || !m_url->isHttp()) {
        endWithError(Error::make(ErrorCode::BadUrl));
        return;
    }
    // Built once here; a retry on time-out sends the same m_sent again, boundary included.
    m_sent = buildTransportRequest();
    if (usesCache() && m_cachePolicy == CachePolicy::UseStoredWhileFresh) {
        auto stored = m_cache->stored(m_url->absoluteString());
        if (stored && m_cache->isFresh(*stored)) {
            // The cache answer goes through the loop, so no end is delivered inside
            // startAsynchronous. The state check skips it if the request was cancelled meanwhile.
            // If the entry is gone by then, the request is sent instead.
            base::RunLoop::main().post([self] {
                if (self->m_state == State::Running && !self->completeFromCache())
                    self->send();
            });
            return;
        }
    }
    send();
}

void FormRequest::send()
{
    m_transport = Transport::current();
    // The transport's Id is kept in m_exchange so cancel can reach the exchange.
    m_exchange = m_transport->start(m_sent, base::bindWeak(this, [](auto const& self, TransportReply reply) {
        self->onReply(std::move(reply));
    }));
}

void FormRequest::startSynchronous()
{
    auto protector = base::sharedFrom(this);
    startAsynchronous();
    // m_retriesLeft was just set by startAsynchronous. Example: a 10 s timeout with 2 retries
    // waits 10·3+5 = 35 s; a 0.5 s timeout with none waits 1·1+5 = 6 s.
    double limit = std::max(1.0, m_timeout) * (m_retriesLeft + 1) + 5.0;
    base::RunLoop::main().runUntil([this] { return m_delivered; }, limit);
    // Still running past the limit: the exchange is cancelled and the request ends as TimedOut.
    // The loop then runs up to one more second so the posted failure is delivered.
    if (m_state == State::Running) {
        if (m_transport)
            m_transport->cancel(m_exchange);
        endWithError(Error::make(ErrorCode::TimedOut));
        base::RunLoop::main().runUntil([this] { return m_delivered; }, 1.0);
    }
}

void FormRequest::onReply(TransportReply reply)
{
    // Replies arriving after a cancel or an earlier end are ignored.
    if (m_state != State::Running)
        return;
    m_exchange = 0;
    m_finalUrlText = reply.finalUrl;
    if (reply.error) {
        // With 2 retries, up to three attempts go out before the time-out is reported.
        if (reply.error->code == static_cast<int>(ErrorCode::TimedOut) && m_retriesLeft > 0) {
            --m_retriesLeft;
            send();
            return;
        }
        // Under this policy any transport error is answered from a stored entry when one exists.
        if (usesCache() && m_cachePolicy == CachePolicy::AskServerFallBackToStored && completeFromCache())
            return;
        endWithError(std::move(*reply.error));
        return;
    }
    // A 304 pushes the expiry out only when secondsToCache is set. If no stored entry is found,
    // the 304 itself ends the request below.
    if (reply.status == 304 && usesCache()) {
        auto urlText = m_url->absoluteString();
        if (m_secondsToCache > 0)
            m_cache->setExpires(urlText, base::Clock::nowSeconds() + m_secondsToCache);
        if (completeFromCache())
            return;
    }
    // Only 200 replies are stored.
    if (usesCache() && reply.status == 200)
        storeInCache(reply);
    endWithReply(reply.status, std::move(reply.headers), std::move(reply.body), false);
}

bool FormRequest::completeFromCache()
{
    auto stored = m_cache->stored(m_url->absoluteString());
    if (!stored)
        return false;
    // A reply served from the cache without a transport reply reports the request URL as final.
    if (m_finalUrlText.empty())
        m_finalUrlText = m_url->absoluteString();
    endWithReply(stored->status, std::move(stored->headers), std::move(stored->body), true);
    return true;
}

void FormRequest::storeInCache(TransportReply const& reply) const
{
    if (forbidsStoring(reply.headers))
        return;
    double now = base::Clock::nowSeconds();
    DownloadCache::Entry entry;
    entry.status = reply.status;
    entry.headers = reply.headers;
    entry.body = reply.body;
    entry.storedAt = now;
    // Example: secondsToCache 0 with "max-age=60" expires at now+60; with neither, the entry
    // expires at now.
    entry.expires = now + (m_secondsToCache > 0 ? m_secondsToCache : maxAge(reply.headers).value_or(0));
    entry.storage = m_cacheStorage;
    m_cache->store(m_url->absoluteString(), std::move(entry));
}

void FormRequest::endWithReply(int status, Headers headers, base::Data body, bool fromCache)
{
    m_state = State::Ended;
    m_transport.reset();
    m_status = status;
    m_responseHeaders = std::move(headers);
    m_responseData = std::move(body);
    m_usedCache = fromCache;
    // Delivered directly: this runs from a transport reply or a posted task, never inside start or
    // cancel.
    deliver(Outcome::Finished);
}

void FormRequest::endWithError(Error error)
{
    m_state = State::Ended;
    m_transport.reset();
    m_error = std::move(error);
    // Delivered through the loop: the caller may be in the middle of starting or cancelling.
    base::RunLoop::main().post([self = base::sharedFrom(this)] { self->deliver(Outcome::Failed); });
}

void FormRequest::deliverStarted()
{
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    auto self = base::sharedFrom(this);
    if (m_startedOperation)
        m_startedOperation(*delegate, self);
    else
        delegate->requestStarted(self);
}

void FormRequest::deliver(Outcome outcome)
{
    if (m_delivered)
        return;
    m_delivered = true;
    auto self = base::sharedFrom(this);
    // self is taken first, so releasing the InFlight hold cannot destroy the request while it
    // calls out.
    detail::InFlight<FormRequest>::release(this);
    bool finished = outcome == Outcome::Finished;
    if (auto delegate = m_delegate.lock()) {
        auto const& operation = finished ? m_finishedOperation : m_failedOperation;
        if (operation)
            operation(*delegate, self);
        else if (finished)
            delegate->requestFinished(self);
        else
            delegate->requestFailed(self);
    }
    // Taken out first: the callback may hold the request, and nothing calls it again.
    auto callback = std::move(finished ? m_completion : m_failure);
    // Dropping every operation and callback also lets go of whatever they capture.
    m_completion = nullptr;
    m_failure = nullptr;
    m_startedOperation = nullptr;
    m_finishedOperation = nullptr;
    m_failedOperation = nullptr;
    if (callback)
        callback(self);
}

void FormRequest::cancel()
{
    if (m_state == State::Ended)
        return;
    // Only a live exchange is cancelled at the transport; a request waiting on a cache answer has
    // none.
    if (m_transport && m_exchange)
        m_transport->cancel(m_exchange);
    m_exchange = 0;
    m_cancelled = true;
    endWithError(Error::make(ErrorCode::Cancelled));
}

void FormRequest::clearDelegatesAndCancel()
{
    auto protector = base::sharedFrom(this);
    m_delegate.reset();
    m_startedOperation = nullptr;
    m_finishedOperation = nullptr;
    m_failedOperation = nullptr;
    m_completion = nullptr;
    m_failure = nullptr;
    if (m_state == State::Ended)
        return;
    if (m_transport && m_exchange)
        m_transport->cancel(m_exchange);
    m_exchange = 0;
    m_transport.reset();
    m_state = State::Ended;
    m_cancelled = true;
    m_error = Error::make(ErrorCode::Cancelled);
    // Marking it delivered without delivering makes any later deliver return at once. The delegate
    // is already gone, so a queued started notice does nothing.
    m_delivered = true;
    detail::InFlight<FormRequest>::release(this);
}

void FormRequest::resetForTesting()
{
    detail::InFlight<FormRequest>::clear();
}

void FormRequest::clearSessionCookies()
{
    // Forwards to the shared cookie store, affecting every request, not only this one.
    CookieStore::shared().deleteRequestReplyCookies();
}

} // namespace net
