/*
 * Runs one Weibo API call over a net::FormRequest: create builds the object and starts it at once,
 * returning null when the URL does not parse. The form request's callbacks capture a shared
 * pointer to this object, which keeps it alive while the call is in flight, and route to finished
 * or failed. Those turn the status and reply text into delegate calls. The delegate is held
 * weakly, so one that has gone hears nothing.
 */
#include "platform/sdk/WeiboHttpRequest.h"

#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"

namespace sdk {

WeiboHttpRequest::WeiboHttpRequest(std::string url, std::string method, base::Dictionary params,
    std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string tag)
    : m_url(std::move(url))
    , m_method(base::asciiUpper(method))
    , m_params(std::move(params))
    , m_delegate(std::move(delegate))
    , m_tag(std::move(tag))
{
}

std::shared_ptr<WeiboHttpRequest> WeiboHttpRequest::create(std::string const& url, std::string const& method,
    base::Dictionary const& params, std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string const& tag)
{
    auto request = std::make_shared<WeiboHttpRequest>(url, method, params, std::move(delegate), tag);
    if (!request->start())
        return nullptr;
    return request;
}

bool WeiboHttpRequest::start()
{
    bool isGet = m_method == "GET";
    // For a GET the parameters are appended to the URL's query before parsing; a URL that fails to
    // parse leaves no form request.
    auto url = net::Url::parse(isGet ? base::appendQuery(m_url, m_params) : m_url);
    if (!url)
        return false;
    m_request = net::FormRequest::create(url);
    m_request->setMethod(m_method.empty() ? "GET" : m_method);
    if (!isGet) {
        for (auto const& [key, value] : m_params)
            m_request->setField(key, value);
    }
    // The form request keeps this request alive until it has ended, then lets go.
    auto self = base::sharedFrom(this);
    // start is reached only from create, after make_shared has given this object an owner to
    // share.
    m_request->setCompletionCallback([self](auto const& request) { self->finished(*request); });
    m_request->setFailureCallback([self](auto const& request) { self->failed(*request); });
    m_request->startAsynchronous();
    return true;
}

void WeiboHttpRequest::cancel()
{
    // Does nothing when no form request was made.
    if (m_request)
        m_request->clearDelegatesAndCancel();
}

void WeiboHttpRequest::finished(net::FormRequest const& request)
{
    auto self = base::sharedFrom(this);
    auto status = request.statusCode();
    // The status goes first to a living delegate; the delegate is locked again afterwards, so if
    // it went away during that call nothing more is sent.
    if (auto delegate = m_delegate.lock())
        delegate->requestDidReceiveResponse(self, status);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // E.g. 200 passes the reply text as the result; 404 becomes an error with code 404 and the
    // reply text as its description.
    if (status >= 200 && status < 300) {
        delegate->requestDidFinishLoadingWithResult(self, request.responseText());
        return;
    }
    delegate->requestDidFailWithError(self, net::Error { status, request.responseText(), {} });
}

void WeiboHttpRequest::failed(net::FormRequest const& request)
{
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // A failure that carries no transport error is reported as ErrorCode::Other.
    auto error = request.error().value_or(net::Error::make(net::ErrorCode::Other));
    delegate->requestDidFailWithError(base::sharedFrom(this), error);
}

} // namespace sdk
