/*
 * Turns each Call into a form request and sends it either with the service as the only receiver
 * (start) or with callbacks (perform). requestFor builds the request: the host table's base URL
 * for the role plus the path and query, the delegate, then cookies, headers, cache, certificates
 * and user data as the call asks. perform first moves itself to the main thread and refuses a
 * secure call to a non-HTTPS host. Its callbacks hold the service weakly, so a service gone before
 * the reply ends in a cancelled error rather than a completion.
 */
#include "app/core/VelmoBaseService.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/ThreadCheck.h"
#include "platform/net/Certificate.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

namespace app {

namespace {

constexpr int httpConflict = 409;

void fail(VelmoBaseService::Failure const& failure, kd::KDErrorDescription const& error)
{
    // An empty failure callback is allowed; the error is then dropped.
    if (failure)
        failure(error);
}

// What a caller hears when the service went away before its request ended.
kd::KDErrorDescription cancelledError(std::shared_ptr<net::FormRequest> const& request)
{
    auto error = kd::KDBaseNetworkApi::getErrorDescription(request);
    // Marked cancelled so callers can tell a vanished service apart from a network error.
    error->isCancelled = true;
    return *error;
}

// The body of a 409 reply, as a dictionary that says its status.
base::Value conflictReply(std::shared_ptr<net::FormRequest> const& ended)
{
    // The trimmed body is parsed. A body that is not a dictionary (empty, an array, unreadable)
    // becomes an empty one, and status is filled in only when absent: {"status":1} keeps 1, an
    // empty body gives {"status":409}.
    auto reply = kd::JSONValue(kd::trim(ended->responseText()));
    if (!reply.isDictionary())
        reply = base::Value::emptyDictionary();
    if (reply.get("status").isNil())
        reply.set("status", httpConflict);
    return reply;
}

} // namespace

base::Value VelmoBaseService::withFixed(base::Value const& params, base::Dictionary const& fixed)
{
    // A params value that is not a dictionary, nil among them, starts an empty query; fixed
    // entries overwrite the caller's values for the same keys.
    base::Value query = params.isDictionary() ? params : base::Value::emptyDictionary();
    for (auto const& [key, value] : fixed)
        query.set(key, value);
    return query;
}

bool VelmoBaseService::isRefusal(kd::KDErrorDescription const& error)
{
    return error.tag == refusedTag;
}

std::shared_ptr<kd::KDASIFormDataRequest> VelmoBaseService::requestFor(Call& call)
{
    BASE_ASSERT_MAIN_THREAD();
    // The secure-host check in perform builds the same text, so both see the same URL.
    auto urlText = kd::HostTable::shared().baseUrl(call.role) + call.path;
    auto request = kd::KDASIFormDataRequest::create(wrapperUrlForRequestMethodGet(urlText, call.query));
    request->setDelegate(base::weakFrom(this));
    request->setAllowsCompressedResponse(call.compressed);
    // Cookie persistence is only switched on, never off; otherwise the request keeps its own
    // default.
    if (call.usesCookies)
        request->setUsesCookiePersistence(true);
    request->setMethod(call.method);
    if (call.serviceMethodFlag)
        request->setServiceMethodFlag(call.serviceMethodFlag);
    // Only a dictionary form makes a POST body; a nil form leaves the request without one.
    if (call.form.isDictionary())
        wrapperPostRequest(call.form, request);
    if (call.platformHeader) {
        // The header is added only when the app state knows its platform.
        if (auto const& platform = VelmoDataModelSingleton::sharedInstance()->versions().platform)
            request->setHeader("X-Dostra-Platform", *platform);
    }
    for (auto const& [name, value] : call.headers)
        request->setHeader(name, value.toText());
    if (call.secondsToCache > 0) {
        // Caching is set up only for a positive lifetime; permanent storage is what lets the reply
        // outlive the launch.
        request->setDownloadCache(net::DownloadCache::shared());
        request->setCachePolicy(call.cachePolicy);
        request->setSecondsToCache(call.secondsToCache);
        request->setCacheStorage(net::CacheStorage::Permanent);
    }
    if (!call.clientCertificates.empty()) {
        // Certificates, user info and service data are moved out of the call, which is why the
        // call is taken by reference and those fields are not read afterwards. The certificate is
        // also validated whenever client certificates are given.
        request->setClientCertificates(std::move(call.clientCertificates));
        request->setValidatesSecureCertificate(true);
    }
    if (!call.userInfo.isNil())
        request->setUserInfo(std::move(call.userInfo));
    if (!call.serviceData.isNil())
        request->setServiceData(std::move(call.serviceData));
    request->setContinuesInBackground(call.continuesInBackground);
    return request;
}

void VelmoBaseService::start(Call call)
{
    send(requestFor(call));
}

void VelmoBaseService::perform(Call call, Completion completion, Failure failure)
{
    if (!base::RunLoop::isMainThread()) {
        // The posted task holds the service weakly; if it is gone when the task runs on the main
        // thread, the failure hears a cancelled error.
        base::RunLoop::main().post([weak = base::weakFrom(this), call = std::move(call), completion = std::move(completion),
                                       failure = std::move(failure)]() mutable {
            if (auto self = weak.lock())
                return self->perform(std::move(call), std::move(completion), std::move(failure));
            fail(failure, cancelledError(nullptr));
        });
        return;
    }
    if (call.secureHost) {
        auto urlText = kd::HostTable::shared().baseUrl(call.role) + call.path;
        if (!base::hasPrefix(base::lowercase(urlText), "https://")) {
            // The call carries the user's access token: it never goes out in the clear.
            kd::KDErrorDescription error;
            error.errorCode = insecureHostCode;
            error.errorMessage = std::string("the ") + call.secureHost + " host is not HTTPS";
            // Fails at once, before any request is built or sent.
            return fail(failure, error);
        }
    }

    auto request = requestFor(call);
    std::weak_ptr<VelmoBaseService> weak = base::weakFrom(this);
    // check and reading are moved into the callback after requestFor has used the call; the
    // failure callback is copied into both callbacks, but only one of them runs.
    request->setCompletionCallback([weak, completion, failure, check = std::move(call.check), reading = std::move(call.reading),
                                       conflictCompletes = call.conflictCompletes](auto const& ended) {
        auto self = weak.lock();
        if (!self)
            return fail(failure, cancelledError(ended));
        // With conflictCompletes, a 409 completes with the reply body and skips JSON parsing, the
        // check and the reading.
        if (conflictCompletes && ended->statusCode() == httpConflict) {
            if (completion)
                completion(conflictReply(ended));
            return;
        }
        auto reply = self->getResponseJsonResult(ended);
        if (reply.isNil())
            return fail(failure, *getErrorDescription(ended));
        // The check fills in the error it refuses with, and the failure hears exactly that.
        if (kd::KDErrorDescription refused; check && !check(reply, refused))
            return fail(failure, refused);
        // reading gets the parsed reply, a local copy it may take apart; without a reading, the
        // reply itself completes.
        if (completion)
            completion(reading ? reading(reply) : reply);
    });
    request->setFailureCallback([weak, failure](auto const& ended) {
        if (!weak.lock())
            return fail(failure, cancelledError(ended));
        fail(failure, *getErrorDescription(ended));
    });
    send(request);
}

void VelmoBaseService::reportUnreadableReply(std::shared_ptr<net::FormRequest> const& request, int flag)
{
    auto delegate = this->delegate();
    // With no delegate, the unreadable reply is not reported anywhere.
    if (!delegate)
        return;
    auto error = getErrorDescription(request);
    error->errorMessage = "unexpected reply";
    delegate->didNetworkError(base::Dictionary {
        { "serviceMethod", flag },
        { "request", base::Value(std::static_pointer_cast<base::Object>(request)) },
        { "error", base::Value(std::static_pointer_cast<base::Object>(error)) },
    });
}

} // namespace app
