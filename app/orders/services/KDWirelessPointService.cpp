/*
 * Sends the wireless points requests and passes their results to caller-given closures instead of
 * a delegate. Every operation goes through get. get builds the query URL with
 * wrapperUrlForRequestMethodGet, sets a weakly bound completion that parses and optionally
 * reshapes the JSON, sets a failure callback, and sends through the overridden send. addPoint
 * alone checks its parameters before building anything, and signs the request with a timestamp.
 */
#include "app/orders/services/KDWirelessPointService.h"

#include "app/orders/services/ScoreUrls.h"
#include "app/records/orders/KDPointRuleVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Clock.h"
#include "platform/base/Format.h"
#include "platform/net/Url.h"

#include <cctype>

namespace app {

namespace {

bool hasParameter(base::Dictionary const& params, std::string_view key)
{
    // An absent key, nil or JSON null counts as missing.
    auto const* value = params.find(key);
    return value && !value->isNilOrNull();
}

// Builds an error that belongs to no request, for refusals made before anything is sent.
std::shared_ptr<kd::KDErrorDescription> pointRefusal(std::string message)
{
    auto error = std::make_shared<kd::KDErrorDescription>();
    error->errorMessage = std::move(message);
    return error;
}

} // namespace

std::shared_ptr<KDWirelessPointService> KDWirelessPointService::create()
{
    return std::shared_ptr<KDWirelessPointService>(new KDWirelessPointService);
}

base::Array KDWirelessPointService::wrapperPoint(base::Value const& list)
{
    base::Array items;
    if (list.isArray()) {
        for (auto const& rule : list.array())
            items.push_back(base::Value(KDPointRuleVo::fromRule(rule)));
    }
    return items;
}

std::string KDWirelessPointService::sign(std::string const& apiKey, std::string const& pointKey,
    std::string const& userId, std::string const& timestamp)
{
    // Concatenation order matters. For example, apiKey "k", pointKey "p", userId "u" and timestamp
    // "1.00" give "kpoint_keypuser_idu1.00", which is URL-escaped and then hashed.
    auto digest = kd::md5(kd::urlEncoded(apiKey + "point_key" + pointKey + "user_id" + userId + timestamp));
    for (auto& c : digest)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
}

void KDWirelessPointService::send(RequestPtr const& request)
{
    // A null request is a no-op.
    if (!request)
        return;
    // The URL host is checked here rather than the base URL, so certificates follow the actual
    // destination.
    if (request->url() && score_urls::isConfiguredHttpsHost(request->url()->absoluteString()))
        attachCertificates(request);
    sendWithRequestKey(request, true);
}

void KDWirelessPointService::get(std::string const& path, base::Dictionary const& params,
    std::function<base::Value(base::Value)> reading, Completion completion, Failure failure)
{
    auto url = wrapperUrlForRequestMethodGet(baseUrlString() + path, base::Value(params));
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setAllowsCompressedResponse(true);
    request->setDelegate(base::weakFrom(this));
    std::weak_ptr<KDWirelessPointService> weakSelf
        = std::static_pointer_cast<KDWirelessPointService>(shared_from_this());
    request->setCompletionCallback(
        base::bindWeak(weakSelf, [reading = std::move(reading), completion = std::move(completion)](auto const& self, auto const& ended) {
            // Without a completion the reply is not even parsed.
            if (!completion)
                return;
            auto result = self->getResponseJsonResult(ended);
            // A null `reading` passes the parsed result through unchanged.
            completion(reading ? reading(std::move(result)) : result);
        }));
    request->setFailureCallback([failure = std::move(failure)](auto const& ended) {
        if (failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

void KDWirelessPointService::getPointRules(base::Dictionary const& params, Completion completion, Failure failure)
{
    get(
        "/integral/rule", params,
        [](base::Value reply) { return base::Value(base::Dictionary { { "items", wrapperPoint(reply) } }); },
        std::move(completion), std::move(failure));
}

void KDWirelessPointService::addPoint(base::Dictionary const& params, Completion completion, Failure failure)
{
    // Checks run in this order and stop at the first missing value. For example, if user_id and
    // api_key are both missing, the failure reads "user_id is required".
    for (char const* required : { "user_id", "point_key", "api_key" }) {
        if (hasParameter(params, required))
            continue;
        if (failure)
            failure(pointRefusal(std::string(required) + " is required"));
        return;
    }
    // Seconds with two decimals. The same string is both signed and sent, so the server can
    // recompute the signature.
    auto const timestamp = base::format("%.2f", base::Clock::nowSeconds());
    // The query is a copy, so the caller's dictionary is left unchanged. It keeps api_key, which
    // the request sends along with sign and timestamp.
    auto query = params;
    query.set("sign",
        sign(params.get("api_key").description(), params.get("point_key").description(), params.get("user_id").description(), timestamp));
    query.set("timestamp", timestamp);
    get("/integral/pointv2", query, nullptr, std::move(completion), std::move(failure));
}

void KDWirelessPointService::getUserPoint(base::Dictionary const& params, Completion completion, Failure failure)
{
    get("/integral/user", params, nullptr, std::move(completion), std::move(failure));
}

void KDWirelessPointService::getTodayTasks(base::Dictionary const& params, Completion completion, Failure failure)
{
    get("/integral/today", params, nullptr, std::move(completion), std::move(failure));
}

void KDWirelessPointService::getPointsByInviter(base::Dictionary const& params, Completion completion, Failure failure)
{
    auto query = params;
    // set overwrites any "format" the caller passed.
    query.set("format", "json");
    get("/integral/invite_award", query, nullptr, std::move(completion), std::move(failure));
}

} // namespace app
