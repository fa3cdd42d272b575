/*
 * Runs a plain GET through the current Transport and reports the outcome to a weakly held delegate
 * on the main thread. startAsynchronous moves the request from Ready to Running and registers it
 * in InFlight, so it survives after its caller lets go. onReply or cancel moves it to Ended and
 * releases it from InFlight. A reply that arrives after cancel is ignored by the state check.
 */
#include "platform/net/Request.h"

#include "platform/base/BindWeak.h"
#include "platform/base/RunLoop.h"
#include "platform/net/InFlight.h"
#include "platform/net/TransportRequest.h"
#include "platform/net/Url.h"

namespace net {

Request::Request(std::shared_ptr<Url> url)
    : m_url(std::move(url))
{
}

Request::~Request() = default;

std::shared_ptr<Request> Request::create(std::shared_ptr<Url> url)
{
    return std::make_shared<Request>(std::move(url));
}

base::Value const& Request::userInfo() const
{
    // Returned for every request with no userInfo set, so callers always get a valid reference.
    static base::Value const nil;
    return m_userInfo ? *m_userInfo : nil;
}

void Request::setUserInfo(base::Value info)
{
    m_userInfo = std::make_unique<base::Value>(std::move(info));
}

void Request::startAsynchronous()
{
    if (m_state != State::Ready)
        return;
    m_state = State::Running;
    auto self = base::sharedFrom(this);
    detail::InFlight<Request>::hold(self);
    // Posted rather than called, so the delegate hears of the start only after startAsynchronous
    // returns; a cancel before then suppresses it.
    base::RunLoop::main().post([self] {
        if (self->m_cancelled)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->requestStarted(self);
    });
    TransportRequest request;
    request.method = "GET";
    request.url = m_url;
    request.timeout = kDefaultTimeout;
    // Plain requests fetch pictures, so their replies are capped at the picture limit.
    request.maxReplyBytes = replyLimit(ReplyKind::Picture);
    request.userInfo = userInfo();
    if (!m_url || !m_url->isHttp()) {
        TransportReply reply;
        reply.error = Error::make(ErrorCode::BadUrl);
        // A bad URL still goes through onReply, posted after the started notice, so the delegate
        // gets requestFailed with BadUrl and the request leaves InFlight.
        base::RunLoop::main().post([self, reply = std::move(reply)]() mutable { self->onReply(std::move(reply)); });
        return;
    }
    m_transport = Transport::current();
    // The completion is bound weakly to this request; while the exchange runs, the InFlight entry
    // is what keeps the request alive.
    m_exchange = m_transport->start(request, base::bindWeak(this, [](auto const& self, TransportReply reply) {
        self->onReply(std::move(reply));
    }));
}

void Request::onReply(TransportReply reply)
{
    if (m_state != State::Running)
        return;
    m_state = State::Ended;
    m_exchange = 0;
    m_transport.reset();
    // Taken before release, because release may drop the last other reference while the delegate
    // still has to be told.
    auto self = base::sharedFrom(this);
    detail::InFlight<Request>::release(this);
    m_status = reply.status;
    m_responseHeaders = std::move(reply.headers);
    m_responseData = std::move(reply.body);
    m_error = std::move(reply.error);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // Any HTTP status, 404 included, counts as finished; only a transport error reports failure.
    if (m_error)
        delegate->requestFailed(self);
    else
        delegate->requestFinished(self);
}

void Request::cancel()
{
    if (m_state == State::Ended)
        return;
    // Releasing from InFlight below may drop the last reference, so this keeps the object alive
    // until cancel returns.
    auto protector = base::sharedFrom(this);
    if (m_transport && m_exchange)
        m_transport->cancel(m_exchange);
    m_exchange = 0;
    m_transport.reset();
    m_state = State::Ended;
    m_cancelled = true;
    // The delegate is not told, but error() reports the cancellation.
    m_error = Error::make(ErrorCode::Cancelled);
    detail::InFlight<Request>::release(this);
}

void Request::resetForTesting()
{
    detail::InFlight<Request>::clear();
}

} // namespace net
