/*
 * Builds and sends the form requests of the points-shop clients. host and part assemble URL text,
 * and send turns a Call into a KDASIFormDataRequest and makes the service its weak delegate. send
 * then wires the completion and failure callbacks so that each outcome reaches the caller's
 * completion or failure, and hands the request to the service. The callbacks hold the service
 * weakly, so a reply that arrives after the service is gone is reported as a failure.
 */
#include "app/orders/services/PointsCall.h"

#include "app/core/VelmoBaseService.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app::points_call {

std::string host(char const* role)
{
    return kd::HostTable::shared().baseUrl(role);
}

std::string part(base::Value const& value)
{
    // Nil and null become an empty string, so a missing parameter is sent as an empty value; with
    // the unreserved set kept, the text "a b/c" becomes "a%20b%2Fc".
    return base::percentEncode(value.isNilOrNull() ? std::string() : value.toText(), base::UrlKeepSet::unreserved());
}

void send(VelmoBaseService& service, Call call, Completion completion, Failure failure)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(call.url));
    // A URL that does not parse leaves the request without one. The failure then runs at once,
    // before send returns, and nothing is sent.
    if (!request->url()) {
        if (failure)
            failure(kd::KDBaseNetworkApi::getErrorDescription(request));
        return;
    }
    request->setMethod(call.method);
    request->setAllowsCompressedResponse(true);
    request->setUsesCookiePersistence(true);
    if (call.code)
        request->setServiceMethodFlag(call.code);
    for (auto const& [key, value] : call.form)
        request->setField(key, value);
    request->setDelegate(base::weakFrom(&service));
    auto weakService = base::weakFrom(&service);
    request->setCompletionCallback(
        [weakService, reading = std::move(call.reading), completion, failure](auto const& ended) {
            auto self = weakService.lock();
            // If the service is already gone, the reply stays nil and the failure path runs with
            // the request's error.
            auto reply = self ? self->getResponseJsonResult(ended) : base::Value();
            if (reply.isNil()) {
                if (failure)
                    failure(kd::KDBaseNetworkApi::getErrorDescription(ended));
                return;
            }
            if (completion)
                completion(reading ? reading(reply) : reply);
        });
    request->setFailureCallback([failure](auto const& ended) {
        if (failure)
            failure(kd::KDBaseNetworkApi::getErrorDescription(ended));
    });
    service.send(request);
}

} // namespace app::points_call
