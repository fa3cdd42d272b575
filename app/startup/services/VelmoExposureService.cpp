/*
 * Sends exposure and start-up beacons as GET requests whose query comes from the caller's
 * dictionary. All three public calls pass through sendBeacon(), each with its host role and path.
 * Completion is always called with an empty value, whatever the reply holds. Only
 * sendSaveDealLogs() forwards a failure callback; the two init beacons drop theirs.
 */
#include "app/startup/services/VelmoExposureService.h"

#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Format.h"

namespace app {

void VelmoExposureService::sendSaveDealLogs(base::Value const& params, Completion completion, Failure failure)
{
    sendBeacon(kd::HostTable::shared().baseUrl(beaconRole) + dealLogPath, params, std::move(completion), std::move(failure));
}

void VelmoExposureService::sendInitLogs(base::Value const& params, Completion completion, Failure)
{
    sendBeacon(base::format("%@%@", kd::HostTable::shared().baseUrl(initRole), initLogPath), params, std::move(completion), {});
}

void VelmoExposureService::sendInitThreeMinuteLogs(base::Value const& params, Completion completion, Failure)
{
    sendBeacon(base::format("%@%@", kd::HostTable::shared().baseUrl(initRole), threeMinuteLogPath), params, std::move(completion), {});
}

void VelmoExposureService::sendBeacon(std::string const& url, base::Value const& params, Completion completion, Failure failure)
{
    // Parameters that are not a dictionary are sent as an empty query.
    base::Value query = params.isDictionary() ? params : base::Value::emptyDictionary();
    auto address = wrapperUrlForRequestMethodGet(url, query);
    // With no usable address, the method returns without calling either callback.
    if (!address)
        return;
    auto request = kd::KDASIFormDataRequest::create(address);
    request->setMethod("GET");
    request->setAllowsCompressedResponse(true);
    request->setUserInfo(query);
    request->setDelegate(base::weakFrom(this));
    // The failure callback holds the request weakly, so the request does not keep itself alive
    // through its own callback.
    std::weak_ptr<kd::KDASIFormDataRequest> weakRequest = request;
    request->setCompletionCallback([completion = std::move(completion)](auto const&) {
        if (completion)
            completion(base::Value());
    });
    request->setFailureCallback([weakRequest, failure = std::move(failure)](auto const&) {
        if (failure)
            failure(*getErrorDescription(weakRequest.lock()));
    });
    send(request);
}

} // namespace app
