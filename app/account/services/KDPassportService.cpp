/*
 * Posts the caller's dictionary as form fields to a passport path and reports the outcome through
 * callbacks. Each public operation chooses a path, whether cookies persist and how a nil result is
 * treated. It then calls post, which builds the request, attaches the completion and failure
 * callbacks and sends it.
 */
#include "app/account/services/KDPassportService.h"

#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/net/Url.h"

namespace app {

std::shared_ptr<KDPassportService> KDPassportService::create()
{
    std::shared_ptr<KDPassportService> service(new KDPassportService);
    // The trailing slash lets each operation append a relative path such as "m/users".
    service->setBaseUrlString(kd::HostTable::shared().baseUrl("passport") + "/");
    return service;
}

void KDPassportService::post(std::string const& url, base::Dictionary const& fields, bool cookies, Nil nil,
    Completion completion, Failure failure)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    request->setMethod("POST");
    request->setUsesCookiePersistence(cookies);
    request->setDelegate(base::weakFrom(this));
    wrapperPostRequest(base::Value(fields), request);

    std::weak_ptr<KDPassportService> weakSelf = std::static_pointer_cast<KDPassportService>(shared_from_this());
    // The completion is tied to the service through a weak reference, while the failure callback
    // below captures nothing of the service. A null completion skips reading the reply altogether.
    request->setCompletionCallback(base::bindWeak(weakSelf, [nil, completion = std::move(completion)](auto const& self, auto const& ended) {
        if (!completion)
            return;
        auto result = self->getResponseJsonResult(ended);
        // Only a nil result is replaced. A non-nil reply, even an empty dictionary, passes through
        // unchanged in either mode.
        if (result.isNil() && nil == Nil::AsError)
            result = base::Dictionary { { "kd_error", base::Value(getErrorDescription(ended)) } };
        completion(result);
    }));
    request->setFailureCallback([failure = std::move(failure)](auto const& ended) {
        // The delegate has heard didNetworkError from the wrapper by now; a cancelled error
        // reaches the caller even when the service is gone.
        if (failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

void KDPassportService::signUp(base::Dictionary const& params, Completion completion, Failure failure)
{
    // Sign-up, code requests, password and phone operations all use Nil::AsError, so their
    // completion never receives nil.
    post(baseUrlString() + "m/users", params, true, Nil::AsError, std::move(completion), std::move(failure));
}

void KDPassportService::getSecurityCode(base::Dictionary const& params, Completion completion, Failure failure)
{
    post(baseUrlString() + "m/phone_confirmations", params, true, Nil::AsError, std::move(completion), std::move(failure));
}

void KDPassportService::login(base::Dictionary const& params, Completion completion, Failure failure)
{
    post(baseUrlString() + "m/sessions", params, true, Nil::Kept, std::move(completion), std::move(failure));
}

void KDPassportService::logout(base::Dictionary const& params, Completion completion, Failure failure)
{
    // The fields are copied so that the caller's dictionary stays unchanged.
    auto fields = params;
    fields.set("_method", "DELETE");
    post(baseUrlString() + "m/sessions", fields, true, Nil::Kept, std::move(completion), std::move(failure));
}

void KDPassportService::verifyShortMessage(base::Dictionary const& params, Completion completion, Failure failure)
{
    // This uses the same path as KDPassportApi::verifyShortMessage, but here the caller must
    // already use the passport's field names.
    post(baseUrlString() + "users/password.json", params, true, Nil::AsError, std::move(completion), std::move(failure));
}

void KDPassportService::updatePassword(base::Dictionary const& params, Completion completion, Failure failure)
{
    post(baseUrlString() + "m/passwords", params, true, Nil::AsError, std::move(completion), std::move(failure));
}

void KDPassportService::bindPhone(base::Dictionary const& params, Completion completion, Failure failure)
{
    // Unlike KDPassportApi::bindPhone, this operation does not add for_bind_phone_number.
    post(baseUrlString() + "m/users/bind_phone_number", params, true, Nil::AsError, std::move(completion),
        std::move(failure));
}

void KDPassportService::verifySecurityCode(base::Dictionary const& params, Completion completion, Failure failure)
{
    // This is the only operation posted without cookie persistence.
    post(baseUrlString() + "m/phone_confirmations/validate", params, false, Nil::AsError, std::move(completion),
        std::move(failure));
}

void KDPassportService::ssoRedirectToUrl(base::Dictionary const& params, Completion completion, Failure failure)
{
    base::Dictionary fields { { "return_to", params.get("targetUrl") } };
    post(params.get("ssoBaseUrl").toText(), fields, true, Nil::AsError, std::move(completion), std::move(failure));
}

} // namespace app
