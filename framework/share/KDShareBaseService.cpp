/*
 * Encodes form values, posts forms only to HTTPS hosts and sorts the replies. generatePostBody
 * joins a dictionary through encodeString. postForm tags its request with a service-method code
 * and makes the service the request's delegate. When a request finishes, replyFor matches that
 * code, parses the JSON and tells success, refusal and network error apart.
 */
#include "framework/share/KDShareBaseService.h"

#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "platform/base/Log.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

#include <array>
#include <utility>

namespace kd {

std::string KDShareBaseService::encodeString(std::string_view text, StringEncoding)
{
    // Escaping before the table runs keeps the table's own "%" signs from being escaped a second
    // time.
    auto encoded = base::percentEncode(text, base::UrlKeepSet::urlLegal());
    // The URL escaping has already turned spaces, tabs, quotes, angle brackets and line feeds
    // into escapes; their rules only matter for text that reaches here unescaped.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> replacements { {
        { "&", "%26" },
        { "+", "%2B" },
        { ",", "%2C" },
        { "/", "%2F" },
        { ":", "%3A" },
        { ";", "%3B" },
        { "=", "%3D" },
        { "?", "%3F" },
        { "@", "%40" },
        { " ", "+" },
        { "\t", "%09" },
        { "#", "%23" },
        { "<", "%3C" },
        { ">", "%3E" },
        { "\"", "%22" },
        { "\n", "%0A" },
    } };
    // Order matters: "+" becomes "%2B" before any leftover space becomes "+", so the pluses that
    // stand for spaces survive.
    for (auto const& [from, to] : replacements)
        encoded = base::replaceAll(encoded, from, to);
    return encoded;
}

base::Data KDShareBaseService::generatePostBody(base::Dictionary const& params)
{
    std::string body;
    for (auto const& [key, value] : params) {
        if (!body.empty())
            body += '&';
        // Keys go in as they are; only values are encoded.
        body += key + "=" + encodeString(value.description());
    }
    return base::Data(body.begin(), body.end());
}

bool KDShareBaseService::postForm(char const* role, std::string const& path, FormFields const& fields, int method)
{
    auto base = HostTable::shared().baseUrl(role);
    auto url = base.rfind("https://", 0) == 0 ? net::Url::parse(base + path) : nullptr;
    if (!url) {
        if (!base.empty())
            base::logLine(std::string("share: the ") + role + " host is not HTTPS; nothing sent");
        if (auto target = delegate()) {
            base::Dictionary info;
            info.set("serviceMethod", method);
            target->didNetworkError(info);
        }
        return false;
    }
    auto request = KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    for (auto const& [key, value] : fields)
        request->setField(key, value);
    request->setAllowsCompressedResponse(true);
    request->setServiceMethodFlag(method);
    // shared_from_this requires the service to be held by a shared_ptr already.
    request->setDelegate(std::static_pointer_cast<KDShareBaseService>(shared_from_this()));
    send(request);
    return true;
}

base::Value KDShareBaseService::replyFor(std::shared_ptr<net::FormRequest> const& request, int method, bool& errorStatus)
{
    errorStatus = false;
    auto formRequest = std::dynamic_pointer_cast<KDASIFormDataRequest>(request);
    // A request for another code, or of another request type, gives nil and reports nothing.
    if (!delegate() || !formRequest || formRequest->serviceMethodFlag() != method)
        return {};
    auto reply = responseJsonValue(request->responseData());
    if (isHttpStatusOk(request))
        return reply;
    // A non-OK status with a non-empty JSON object is a refusal; anything else is a network error.
    if (reply.isDictionary() && reply.count() > 0) {
        errorStatus = true;
        return reply;
    }
    isResponseDidNetworkError(request);
    return {};
}

} // namespace kd
