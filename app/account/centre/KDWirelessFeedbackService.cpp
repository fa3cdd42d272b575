/*
 * Sends feedback through callbacks instead of a listener. It reuses KDFeedBackApi's static form
 * and JSON helpers, so the bodies and the key match feedbackV2. Each operation builds a request
 * against this service's base URL and hands it to sendWithCallbacks, which sets the delegate,
 * wires the completion and failure callbacks, and sends.
 */
#include "app/account/centre/KDWirelessFeedbackService.h"

#include "app/account/centre/KDFeedBackApi.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/net/Url.h"

namespace app {

void KDWirelessFeedbackService::sendWithCallbacks(std::shared_ptr<kd::KDASIFormDataRequest> const& request,
    Completion completion, Failure failure)
{
    request->setDelegate(base::weakFrom(this));
    // The failure callback checks the weak pointer itself, and bindWeak is given the same weak
    // pointer for the completion, so neither callback keeps the service alive.
    std::weak_ptr<KDWirelessFeedbackService> weakSelf = std::static_pointer_cast<KDWirelessFeedbackService>(shared_from_this());
    request->setCompletionCallback(base::bindWeak(weakSelf, [completion = std::move(completion)](auto const& self, auto const& ended) {
        if (!completion)
            return;
        // The completion receives the JSON result parsed from the finished request.
        completion(self->getResponseJsonResult(ended));
    }));
    request->setFailureCallback([weakSelf, failure = std::move(failure)](auto const& ended) {
        if (weakSelf.lock() && failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

bool KDWirelessFeedbackService::addFeedBack(base::Value const& params, Completion completion, Failure failure)
{
    auto url = net::Url::parse(baseUrlString() + "/user/feedback");
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    if (!KDFeedBackApi::setFeedbackForm(*request, params))
        return false;
    sendWithCallbacks(request, std::move(completion), std::move(failure));
    return true;
}

void KDWirelessFeedbackService::addDealFeedBack(base::Value const& params, Completion completion, Failure failure)
{
    auto url = net::Url::parse(baseUrlString() + "/feedback/api/v1/dealfeedback/");
    // Returns without calling either callback when the URL does not parse.
    if (!url)
        return;
    // The report is prepared on a copy, so the caller's dictionary stays unchanged, unlike
    // KDFeedBackApi's reports.
    auto copy = params;
    KDFeedBackApi::prepareJsonReport(copy);
    auto request = kd::KDASIFormDataRequest::create(url);
    KDFeedBackApi::setJsonBody(*request, copy);
    request->setServiceData(copy);
    sendWithCallbacks(request, std::move(completion), std::move(failure));
}

} // namespace app
