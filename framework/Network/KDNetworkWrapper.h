#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/net/FormRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class Url;
}

namespace kd {

class KDASIFormDataRequest;
class KDBaseNetworkDelegate;

// The base of every HTTP client. It builds GET URLs and POST forms, lists each request it sends
// until the request ends, gives every request the adapter's time-out with no retries, and turns
// failed requests and non-2xx replies into didNetworkError of its delegate.
//
// Made with std::make_shared (requests hold it weakly as their delegate) and used on the main
// thread. For each request the transport calls requestFinished or requestFailed first, then the
// request's completion or failure callback. Destroying a client cancels what it has in flight.
class KDNetworkWrapper : public base::Object
    , public net::FormRequestDelegate {
    BASE_CLASS(KDNetworkWrapper)
public:
    using RequestPtr = std::shared_ptr<KDASIFormDataRequest>;

    KDNetworkWrapper();
    ~KDNetworkWrapper() override;

    // The adapter's request key when this client was made. Sending doesn't read it: requests
    // carry the adapter's key of the moment (appendRequestKeyWithUrl).
    std::optional<std::string> const& requestKey() const { return m_requestKey; }
    void setRequestKey(std::optional<std::string> key) { m_requestKey = std::move(key); }
    bool syn() const { return m_syn; }
    void setSyn(bool syn) { m_syn = syn; }
    std::vector<RequestPtr> const& requestArray() const { return m_requestArray; }
    std::shared_ptr<KDBaseNetworkDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDBaseNetworkDelegate> delegate) { m_delegate = std::move(delegate); }

    // Sets one property of a record by key when the record declares a setter for it; JSON null
    // sets nil. The setter is found as "set" + the key with its first letter capitalised, so
    // "Msg" and "msg" both set the property `msg`.
    static void setObjectPropertyValue(std::shared_ptr<base::Object> const& object, base::Value const& value,
        std::string const& key);

    // The URL with the adapter's request key as the "requestKey" parameter, encoded like any
    // query value; unchanged without a key or when the URL already names one.
    std::string appendRequestKeyWithUrl(std::string const& url) const;
    virtual void send(RequestPtr const& request);
    void sendWithRequestKey(RequestPtr const& request, bool withRequestKey);
    // Bypasses every send override, so the request carries no User-Agent of the app's own.
    void sendWithoutRequestKey(RequestPtr const& request);
    void removeRequestFromArray(std::shared_ptr<net::FormRequest> const& request);
    void removeAllRequestFromArray();
    void destroyRequestWithErrorCallback(std::shared_ptr<net::FormRequest> const& request);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;
    void requestFailed(std::shared_ptr<net::FormRequest> const& request) override;

    static bool isHttpStatusOk(std::shared_ptr<net::FormRequest> const& request);
    bool isResponseDidNetworkError(std::shared_ptr<net::FormRequest> const& request);

    // The download cache's stored reply for the URL as UTF-8 text; none when nothing is stored or
    // the stored bytes are not UTF-8.
    std::optional<std::string> cachedResponseJSonStringForURL(std::shared_ptr<net::Url> const& url) const;
    void sendRequest(std::string const& url, base::Value const& params, int methodFlag, bool needAppendParams,
        std::string const& requestMethod, std::function<void(RequestPtr const&)> const& setRequestProperty);

    // The URL with the parameters appended as a query ("&" when the URL already has a "?").
    // Each key and value is encoded on its own; the caller's text is never decoded.
    static std::shared_ptr<net::Url> wrapperUrlForRequestMethodGet(std::string const& url, base::Value const& params);
    static void wrapperPostRequest(base::Value const& params, RequestPtr const& request);
    // The parsed reply: nil for a non-2xx status (after reporting it), else the JSON object or
    // array, or an empty dictionary when the body is empty, not JSON or a bare value ("5").
    base::Value getResponseJsonResult(std::shared_ptr<net::FormRequest> const& request);
    // The JSON object or array of a reply body with white space around it (Unicode's too), or an
    // empty dictionary when it is empty, not JSON or a bare value.
    static base::Value responseJsonValue(base::Data const& body);

private:
    void reportNetworkError(std::shared_ptr<net::FormRequest> const& request);
    std::size_t listedCount(std::shared_ptr<net::FormRequest> const& request) const;

    std::optional<std::string> m_requestKey;
    bool m_syn = false;
    std::vector<RequestPtr> m_requestArray;
    std::weak_ptr<KDBaseNetworkDelegate> m_delegate;
};

} // namespace kd
