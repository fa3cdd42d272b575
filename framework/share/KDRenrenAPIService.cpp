/*
 * Publishes a RenRen feed item through the REST server, signed with the engine's secret. The
 * stored RenRen record gives the token. The signature covers every form field except "sig" itself,
 * which is appended last. Replies are sorted into posted or refused for a delegate found by
 * dynamic_cast.
 */
#include "framework/share/KDRenrenAPIService.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <vector>

namespace kd {

namespace {

std::string lowerAsciiKey(std::string text)
{
    // Only A to Z are lowered; bytes above 127 pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

} // namespace

void KDRenrenAPIService::sendFeedWithName(std::string const& name, std::string const& description, std::string const& url,
    std::string const& imageUrl, std::shared_ptr<KDOAuth2Engine> const& engine)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::renren);
    auto const& token = record["access_token"];
    // Only a text token is accepted; a missing record reads as nil and is reported as a refusal
    // with a nil reply.
    if (!token.isText()) {
        reportError({});
        return;
    }
    FormFields fields {
        { "access_token", token.text() },
        { "description", description },
        { "format", "json" },
        { "image", imageUrl },
        { "message", "" },
        { "method", "feed.publishFeed" },
        { "name", name },
        { "url", url },
        { "v", "1.0" },
    };
    // Copied before "sig" is added, so the signature never covers itself.
    base::Dictionary signed_;
    for (auto const& [key, value] : fields)
        signed_.set(key, value);
    // With no engine the signature is taken with an empty secret.
    fields.emplace_back("sig", generateSig(signed_, engine ? engine->appSecretKey().value_or("") : ""));
    postForm("renrenApi", "/restserver.do", fields, renrenFeedMethod);
}

std::string KDRenrenAPIService::generateSig(base::Dictionary const& params, std::string const& secretKey)
{
    std::vector<std::string> keys;
    for (auto const& [key, value] : params)
        keys.push_back(key);
    // A stable sort, so keys that are equal apart from case keep the dictionary's order.
    std::stable_sort(keys.begin(), keys.end(), [](std::string const& a, std::string const& b) { return lowerAsciiKey(a) < lowerAsciiKey(b); });
    std::string text;
    for (auto const& key : keys) {
        auto const& value = params[key];
        // Values that are not text are left out of the signed text.
        if (value.isText())
            text += key + "=" + value.text();
    }
    // For example {"v": "1.0", "format": "json"} with secret S hashes "format=jsonv=1.0S".
    return md5(text + secretKey);
}

std::string KDRenrenAPIService::getSignature(std::string const& text, std::string const& secretKey)
{
    // Removes every "&": "a=1&b=2" with secret S hashes "a=1b=2S".
    return md5(base::replaceAll(text, "&", "") + secretKey);
}

void KDRenrenAPIService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    bool errorStatus = false;
    auto reply = replyFor(request, renrenFeedMethod, errorStatus);
    if (!reply.isNil()) {
        auto const& error = reply["error_msg"];
        // A non-empty "error_msg" or an error status makes it a refusal; a missing or null
        // "error_msg" counts as posted.
        if (errorStatus || (!error.isNilOrNull() && error.toText() != ""))
            reportError(reply);
        else if (auto target = dynamic_cast<KDRenrenAPIServiceDelegate*>(delegate().get()))
            target->sendRenRenFeedFinish();
    }
    KDNetworkWrapper::requestFinished(request);
}

void KDRenrenAPIService::reportError(base::Value const& reply)
{
    if (auto target = dynamic_cast<KDRenrenAPIServiceDelegate*>(delegate().get()))
        target->sendRenRenFeedError(reply);
}

} // namespace kd
