#pragma once

#include "framework/Network/KDBaseNetworkApi.h"

#include <functional>

namespace app {

// The base of the app's callback-style services (deals, envelopes, points, addresses, orders):
// their requests carry the app's User-Agent.
class VelmoBaseService : public kd::KDBaseNetworkApi {
    BASE_CLASS(VelmoBaseService)
public:
    void send(RequestPtr const& request) override { KDBaseNetworkApi::send(request); }
    // JSON null becomes nil; anything else is returned as it is.
    static base::Value convertNSNullClass(base::Value const& object) { return object.isNull() ? base::Value() : object; }

    // The error code of a request that was not sent because the host is not HTTPS.
    static constexpr int insecureHostCode = -1;

protected:
    using ReplyHandler = std::function<void(base::Value const& reply)>;
    using ErrorHandler = std::function<void(kd::KDErrorDescription const& error)>;

    // A form request that carries the user's access token, to `url`: the fields in the query
    // (GET) or as the form (POST), compressed replies allowed. While the service lives, the
    // JSON reply goes to `done`; a request that fails, or ends without JSON, reaches `failure`
    // with the request stack's error. A host that is not HTTPS gets nothing sent: `failure`
    // hears at once, with insecureHostCode and "the <what> host is not HTTPS".
    void sendSecureForm(std::string const& url, bool post, base::Dictionary const& fields, char const* what, ReplyHandler done,
        ErrorHandler failure);
};

} // namespace app
