#include "app/core/VelmoBaseService.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

void VelmoBaseService::sendSecureForm(std::string const& url, bool post, base::Dictionary const& fields, char const* what,
    ReplyHandler done, ErrorHandler failure)
{
    if (!base::hasPrefix(base::lowercase(url), "https://")) {
        // The parameters carry the user's access token: it never goes out in the clear.
        kd::KDErrorDescription error;
        error.errorCode = insecureHostCode;
        error.errorMessage = std::string("the ") + what + " host is not HTTPS";
        if (failure)
            failure(error);
        return;
    }
    std::shared_ptr<kd::KDASIFormDataRequest> request;
    if (post) {
        request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
        wrapperPostRequest(fields, request);
        request->setMethod("POST");
    } else {
        request = kd::KDASIFormDataRequest::create(wrapperUrlForRequestMethodGet(url, fields));
        request->setMethod("GET");
    }
    request->setAllowsCompressedResponse(true);
    request->setDelegate(base::weakFrom(this));
    std::weak_ptr<kd::KDASIFormDataRequest> weakRequest = request;
    request->setCompletionCallback([weak = base::weakFrom(this), weakRequest, done = std::move(done), failure](auto const&) {
        auto self = weak.lock();
        auto ended = weakRequest.lock();
        if (!self || !ended)
            return;
        auto reply = self->getResponseJsonResult(ended);
        if (reply.isNil()) {
            if (failure)
                failure(*getErrorDescription(ended));
            return;
        }
        done(reply);
    });
    request->setFailureCallback([weakRequest, failure](auto const&) {
        if (failure)
            failure(*getErrorDescription(weakRequest.lock()));
    });
    send(request);
}

} // namespace app
