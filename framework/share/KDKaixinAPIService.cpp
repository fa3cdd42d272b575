/*
 * Posts a Kaixin record with the stored token and, when the reply arrives, tells the delegate
 * whether it was posted or refused before the base class handles the request.
 */
#include "framework/share/KDKaixinAPIService.h"

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"

namespace kd {

void KDKaixinAPIService::sendKaixinRecordWithText(std::string const& text, std::string const& imageUrl)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::kaixin);
    auto const& token = record["access_token"];
    // Without a text token nothing is sent, and the delegate hears of an error with a nil reply.
    if (!token.isText()) {
        reportError({});
        return;
    }
    postForm("kaixinApi", "/records/add", { { "access_token", token.text() }, { "content", text }, { "picurl", imageUrl } },
        kaixinRecordMethod);
}

void KDKaixinAPIService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    bool errorStatus = false;
    auto reply = replyFor(request, kaixinRecordMethod, errorStatus);
    // A nil reply tells the delegate nothing here; the base call below still runs.
    if (!reply.isNil()) {
        auto const& error = reply["error"];
        // A reply is refused either when errorStatus is set or when its "error" is neither nil nor
        // null and reads as non-empty text.
        if (errorStatus || (!error.isNilOrNull() && error.toText() != ""))
            reportError(reply);
        else if (auto target = dynamic_cast<KDKaixinAPIServiceDelegate*>(delegate().get()))
            target->sendKaixinRecordFinish();
    }
    // Runs last, after the delegate has been told.
    KDNetworkWrapper::requestFinished(request);
}

void KDKaixinAPIService::reportError(base::Value const& reply)
{
    if (auto target = dynamic_cast<KDKaixinAPIServiceDelegate*>(delegate().get()))
        target->sendKaixinRecordError(reply);
}

} // namespace kd
