/*
 * Builds the version-check URL from the base URL and the caller's parameters, each turned into
 * text for the query. It sends a GET whose callbacks answer only while the service still lives. A
 * body that parses as JSON goes to the completion as it is; any other finished reply is wrapped as
 * an error under "kd_error", so the completion must look for that key.
 */
#include "app/startup/update/KDUserManualService.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Json.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app {

void KDUserManualService::getLatestVersion(base::Value const& params, Completion completion, Failure failure)
{
    std::string target = baseUrlString() + "/api/checkconfig/v3/soft";
    // A non-dictionary or empty params adds no query string.
    if (params.isDictionary() && !params.dictionary().empty()) {
        base::Dictionary query;
        for (auto const& [key, value] : params.dictionary())
            query.set(key, value.toText());
        target += "?" + base::queryString(query);
    }
    auto url = net::Url::parse(target);
    // An unparsable URL returns without calling either callback.
    if (!url)
        return;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setDelegate(base::weakFrom(this));
    std::weak_ptr<KDUserManualService> weakSelf = std::static_pointer_cast<KDUserManualService>(shared_from_this());
    request->setCompletionCallback([weakSelf, completion = std::move(completion)](auto const& ended) {
        if (!weakSelf.lock() || !completion)
            return;
        if (auto parsed = base::parseJson(ended->responseData()))
            return completion(*parsed);
        auto error = getErrorDescription(ended);
        // When the reply carries no error, one is made from the HTTP status, so the completion
        // always gets a description.
        if (!error) {
            error = std::make_shared<kd::KDErrorDescription>();
            error->errorCode = ended->statusCode();
            error->errorMessage = "reply is not JSON";
        }
        completion(base::Value(base::Dictionary { { "kd_error", base::Value(error) } }));
    });
    request->setFailureCallback([weakSelf, failure = std::move(failure)](auto const& ended) {
        if (weakSelf.lock() && failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

} // namespace app
