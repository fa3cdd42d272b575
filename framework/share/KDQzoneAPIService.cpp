/*
 * Posts a QZone share with the stored QZone token and openid, then reports the outcome to a
 * delegate found by dynamic_cast. A missing token or openid is reported at once as a refusal with
 * a nil reply, and no request is made.
 */
#include "framework/share/KDQzoneAPIService.h"

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"

namespace kd {

void KDQzoneAPIService::sendQzoneShare(std::string const& title, std::string const& url, std::string const& site,
    std::string const& fromUrl, std::string const& comment, std::string const& images, std::shared_ptr<KDOAuth2Engine> const& engine)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::qzone);
    auto const& token = record["access_token"];
    auto const& openId = record["openid"];
    // Both values must be non-empty text; an empty record reads as nil and is caught here.
    if (!token.isText() || token.text().empty() || !openId.isText() || openId.text().empty()) {
        reportError({});
        return;
    }
    postForm("qzoneApi", "/share/add_share",
        {
            { "oauth_consumer_key", engine ? engine->appKey().value_or("") : "" },
            { "access_token", token.text() },
            { "openid", openId.text() },
            { "title", title },
            { "url", url },
            { "site", site },
            { "fromurl", fromUrl },
            { "comment", comment },
            { "images", images },
        },
        qzoneShareMethod);
}

void KDQzoneAPIService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    bool errorStatus = false;
    auto reply = replyFor(request, qzoneShareMethod, errorStatus);
    if (!reply.isNil()) {
        auto const& ret = reply["ret"];
        // An error status or a "ret" other than 0 is a refusal: {"ret": 100030} fails, while a
        // reply with no "ret" counts as posted.
        if (errorStatus || (!ret.isNilOrNull() && ret.toInt64() != 0))
            reportError(reply);
        else if (auto target = dynamic_cast<KDQzoneAPIServiceDelegate*>(delegate().get()))
            target->sendQzoneShareFinish();
    }
    // Runs on every path, including when replyFor gives nil and the delegate is not called.
    KDNetworkWrapper::requestFinished(request);
}

void KDQzoneAPIService::reportError(base::Value const& reply)
{
    if (auto target = dynamic_cast<KDQzoneAPIServiceDelegate*>(delegate().get()))
        target->sendQzoneShareError(reply);
}

} // namespace kd
