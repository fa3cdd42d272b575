/*
 * Builds and sends the form for a Sina Weibo status and turns the reply into a delegate call. Both
 * public senders go through post(), which reads the stored Sina record and stops at once when it
 * holds no text token. requestFinished() then sorts the reply into posted or refused before
 * handing the request back to the wrapper.
 */
#include "framework/share/KDSinaAPIService.h"

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"

namespace kd {

void KDSinaAPIService::sendWeiBoWithText(std::string const& text, std::string const& imageUrl)
{
    post("/2/statuses/upload_url_text.json", text, &imageUrl);
}

void KDSinaAPIService::sendWeiBoWithText(std::string const& text)
{
    post("/2/statuses/update.json", text, nullptr);
}

void KDSinaAPIService::post(std::string const& path, std::string const& text, std::string const* imageUrl)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina);
    auto const& token = record["access_token"];
    // A missing or non-text access_token ends the post with a nil reply, so the delegate hears a
    // refusal and no request is made.
    if (!token.isText()) {
        reportError({});
        return;
    }
    FormFields fields { { "access_token", token.text() }, { "status", text } };
    if (imageUrl)
        fields.emplace_back("url", *imageUrl);
    // Latitude and longitude are fixed and go after the optional url, so the order is token,
    // status, url, lat, long.
    fields.emplace_back("lat", "0.0");
    fields.emplace_back("long", "0.0");
    postForm("weiboApi", path, fields, sinaStatusMethod);
}

void KDSinaAPIService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps this service alive until the method returns, since a delegate callback may drop the
    // last outside reference to it.
    auto protector = shared_from_this();
    bool errorStatus = false;
    auto reply = replyFor(request, sinaStatusMethod, errorStatus);
    if (reply.isDictionary()) {
        // A reply that names an error, by text or by a code, is a refusal.
        auto const& error = reply["error"];
        auto const& code = reply["error_code"];
        // Example: {"error_code":0,"error":""} counts as posted, while {"error_code":21327} or any
        // non-empty "error" text is refused.
        bool const refused = errorStatus || (!error.isNilOrNull() && error.toText() != "") || (!code.isNilOrNull() && code.toInt64() != 0);
        if (refused) {
            reportError(reply);
        } else if (auto target = dynamic_cast<KDSinaAPIServiceDelegate*>(delegate().get())) {
            target->sendSinaWeiBoFinish();
        }
    } else if (!reply.isNil()) {
        reportError(reply);
    }
    // Runs on every path, after any delegate call, so the base wrapper always finishes with the
    // request.
    KDNetworkWrapper::requestFinished(request);
}

void KDSinaAPIService::reportError(base::Value const& reply)
{
    if (auto target = dynamic_cast<KDSinaAPIServiceDelegate*>(delegate().get()))
        target->sendSinaWeiBoError(reply);
}

} // namespace kd
