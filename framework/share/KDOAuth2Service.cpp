/*
 * Sends the share pages' two OAuth2 requests and routes their replies to the page. Each request
 * carries its method number and has the service as its delegate, so requestFinished can tell the
 * code exchange from the QZone lookup. A request that cannot be built reaches the page through
 * didNetworkError, the same way a failed one does.
 */
#include "framework/share/KDOAuth2Service.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/net/Url.h"

namespace kd {

void KDOAuth2Service::getAccessToken(base::Dictionary const& params)
{
    auto engineValue = params["engine"];
    auto engine = engineValue.isObject() ? std::dynamic_pointer_cast<KDOAuth2Engine>(engineValue.object()) : nullptr;
    // No URL when the engine is missing or is not a KDOAuth2Engine, when the type is QZone or
    // outside 1 to 5, or when the host is not HTTPS.
    auto url = engine ? KDOAuth2Engine::accessTokenUrlForType(engine->shareType()) : nullptr;
    if (!url) {
        reportUnsent(getAccessTokenMethod);
        return;
    }
    auto request = KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    request->setField("client_id", engine->appKey().value_or(""));
    request->setField("client_secret", engine->appSecretKey().value_or(""));
    request->setField("redirect_uri", engine->callBackUrl().value_or(""));
    request->setField("grant_type", "authorization_code");
    // The code is passed on as given; nothing here checks that it is present or is text.
    request->setField("code", params["code"]);
    request->setAllowsCompressedResponse(true);
    request->setServiceMethodFlag(getAccessTokenMethod);
    // Makes the service the request's delegate, so the reply comes back through requestFinished
    // below.
    request->setDelegate(std::static_pointer_cast<KDOAuth2Service>(shared_from_this()));
    send(request);
}

void KDOAuth2Service::getQzoneAccessToken(base::Dictionary const& params)
{
    auto url = net::Url::parse(params["urlString"].toText());
    // Only an HTTPS address is fetched; an unparsable or plain HTTP one is reported as unsent.
    if (!url || !url->isScheme("https")) {
        reportUnsent(getQzoneAccessTokenMethod);
        return;
    }
    auto request = KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setServiceMethodFlag(getQzoneAccessTokenMethod);
    request->setDelegate(std::static_pointer_cast<KDOAuth2Service>(shared_from_this()));
    send(request);
}

void KDOAuth2Service::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // The page's callbacks may release the service, so a reference holds it until the base class
    // has finished with the request.
    auto protector = shared_from_this();
    // An error status is reported as didNetworkError, never handed over as a token reply.
    if (isResponseDidNetworkError(request)) {
        KDNetworkWrapper::requestFinished(request);
        return;
    }
    auto formRequest = std::dynamic_pointer_cast<KDASIFormDataRequest>(request);
    auto target = delegate();
    auto finish = dynamic_cast<KDOAuth2ServiceDelegate*>(target.get());
    if (formRequest && finish) {
        // The reply goes to the page as raw text; parsing it is the page's job.
        base::Dictionary reply { { "item", request->responseText() } };
        if (formRequest->serviceMethodFlag() == getAccessTokenMethod)
            finish->getAccessTokenFinish(reply);
        else if (formRequest->serviceMethodFlag() == getQzoneAccessTokenMethod)
            finish->getQzoneAccessTokenFinish(reply);
    }
    KDNetworkWrapper::requestFinished(request);
}

void KDOAuth2Service::reportUnsent(int method)
{
    auto target = delegate();
    if (!target)
        return;
    base::Dictionary info;
    info.set("serviceMethod", method);
    // The page gets only the method number, with no error details, and nothing happens when there
    // is no delegate.
    target->didNetworkError(info);
}

} // namespace kd
