#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/net/Http.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kd {
class KDASIFormDataRequest;
struct KDErrorDescription;
} // namespace kd

namespace net {
class Certificate;
}

namespace app {

// The base of the app's services: their requests carry the app's User-Agent, and every request
// is described by one `Call` and built in one place. A service answers either through the
// callbacks handed to perform() or, for calls sent with start(), through its delegate
// operations, told apart by the call's serviceMethodFlag.
//
// Requests are built and sent on the main thread only; perform() carries a call made on another
// thread over to the main thread first.
class VelmoBaseService : public kd::KDBaseNetworkApi {
    BASE_CLASS(VelmoBaseService)
public:
    using Completion = std::function<void(base::Value const& result)>;
    using Failure = std::function<void(kd::KDErrorDescription const& error)>;
    // Reads the parsed reply, which it may take apart.
    using Reading = std::function<base::Value(base::Value& reply)>;
    // Whether a parsed reply is one to complete with; when not, it fills in the error the
    // failure hears.
    using Check = std::function<bool(base::Value const& reply, kd::KDErrorDescription& error)>;

    void send(RequestPtr const& request) override { KDBaseNetworkApi::send(request); }
    // JSON null becomes nil; anything else is returned as it is.
    static base::Value convertNSNullClass(base::Value const& object) { return object.isNull() ? base::Value() : object; }

    // The error code of a request that was not sent because the host is not HTTPS.
    static constexpr int insecureHostCode = -1;
    // The tag of the error a reply the service refuses ends with: the server answered, and the
    // error carries its code and message.
    static constexpr char const* refusedTag = "refused";
    // Whether the failure is the server's refusal rather than a request that got no usable reply
    // (no connection, an HTTP error, an insecure host, a cancel).
    static bool isRefusal(kd::KDErrorDescription const& error);

    // One request of an operation: the URL is the role's base URL followed by the path, then the
    // query (when it is a non-empty dictionary). The form's entries make a POST body.
    struct Call {
        Call(std::string role, std::string path, std::string method = "GET")
            : role(std::move(role))
            , path(std::move(path))
            , method(std::move(method))
        {
        }

        std::string role;
        std::string path;
        std::string method = "GET";
        base::Value query;
        base::Value form;
        // The code the delegate operations tell the service's requests apart by.
        int serviceMethodFlag = 0;
        bool compressed = true;
        // The shared cookie store's cookies go out and come back.
        bool usesCookies = false;
        // The app's platform in the "X-Dostra-Platform" header.
        bool platformHeader = false;
        bool continuesInBackground = false;
        // An HTTP 409 reply completes (the favourites' "already done").
        bool conflictCompletes = false;
        // When set, the call carries the user's access token: it goes out only to an HTTPS host,
        // and otherwise fails at once with insecureHostCode and "the <secureHost> host is not
        // HTTPS".
        char const* secureHost = nullptr;
        // Extra request headers.
        base::Dictionary headers;
        // When positive, the reply is kept this long in the shared download cache, across
        // launches, and used as the policy says.
        double secondsToCache = 0;
        net::CachePolicy cachePolicy = net::CachePolicy::AskServerFallBackToStored;
        std::vector<std::shared_ptr<net::Certificate>> clientCertificates;
        // The request's user information.
        base::Value userInfo;
        // What the delegate operations get back with the reply (the request's service data).
        base::Value serviceData;
        // Every JSON reply completes when none is given.
        Check check;
        // The reply as it came when none is given.
        Reading reading;
    };

protected:
    // Sends the call and answers through its reading: exactly one of the callbacks runs, once,
    // on the main thread. A failed request, or a reply with a status outside 2xx, reaches
    // `failure` with the request stack's error. A 2xx reply that is not JSON reads as an empty
    // dictionary and goes on like any other: to the check, which may refuse it (it has none of
    // the keys a check looks for), else to `completion`. A reply the check refuses reaches
    // `failure` with the check's error; when the service is gone before the reply, `failure`
    // hears a cancelled error.
    void perform(Call call, Completion completion, Failure failure);
    // Sends the call with the service as the request's delegate only: the reply, or the failure
    // (a URL that can't be read among them), reaches the delegate operations.
    void start(Call call);
    // A copy of params (a new dictionary when it is none) with the fixed entries set over the
    // caller's.
    static base::Value withFixed(base::Value const& params, base::Dictionary const& fixed);
    // A reply of the flag's request that the service can't read reaches the delegate's failure
    // path, with "unexpected reply" as the error's message.
    void reportUnreadableReply(std::shared_ptr<net::FormRequest> const& request, int flag);

private:
    std::shared_ptr<kd::KDASIFormDataRequest> requestFor(Call& call);
};

} // namespace app
