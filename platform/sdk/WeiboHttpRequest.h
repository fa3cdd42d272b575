#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/net/Http.h"

#include <memory>
#include <string>

namespace net {
class FormRequest;
}

namespace sdk {

class WeiboHttpRequest;

// What a Weibo HTTP request tells its delegate, on the main thread: the reply's status, then
// the reply text (status 2xx) or the failure: for another status an error whose code is the
// status and whose description is the reply text; with no reply, the transport's error.
class WeiboHttpRequestDelegate {
public:
    virtual ~WeiboHttpRequestDelegate() = default;
    virtual void requestDidReceiveResponse(std::shared_ptr<WeiboHttpRequest> const&, int /*statusCode*/) { }
    virtual void requestDidFinishLoadingWithResult(std::shared_ptr<WeiboHttpRequest> const&, std::string const& /*result*/) { }
    virtual void requestDidFailWithError(std::shared_ptr<WeiboHttpRequest> const&, net::Error const&) { }
};

// A call of the Weibo API made through the Weibo library, told apart by its tag. The parameters
// go in the query of a GET and as form fields otherwise. It goes out through net::FormRequest
// as soon as it is made, keeps itself alive until it has told its delegate (held weakly) how it
// ended. Main thread only.
class WeiboHttpRequest : public base::Object {
    BASE_CLASS(WeiboHttpRequest)
public:
    WeiboHttpRequest(std::string url, std::string method, base::Dictionary params,
        std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string tag);

    // Null for a URL that does not parse; nothing is sent then.
    static std::shared_ptr<WeiboHttpRequest> create(std::string const& url, std::string const& method,
        base::Dictionary const& params, std::weak_ptr<WeiboHttpRequestDelegate> delegate, std::string const& tag);

    std::string const& url() const { return m_url; }
    std::string const& method() const { return m_method; }
    base::Dictionary const& params() const { return m_params; }
    std::string const& tag() const { return m_tag; }
    std::shared_ptr<WeiboHttpRequestDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WeiboHttpRequestDelegate> delegate) { m_delegate = std::move(delegate); }
    // Ends the request without a word to the delegate.
    void cancel();

private:
    bool start();
    void finished(net::FormRequest const& request);
    void failed(net::FormRequest const& request);

    std::string m_url;
    std::string m_method;
    base::Dictionary m_params;
    std::weak_ptr<WeiboHttpRequestDelegate> m_delegate;
    std::string m_tag;
    std::shared_ptr<net::FormRequest> m_request;
};

} // namespace sdk
