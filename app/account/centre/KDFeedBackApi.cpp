/*
 * Builds and sends the feedback requests of KDFeedBackApi and routes their replies back. Each
 * operation makes a form request from a URL string, fills in its fields or JSON body, sets this
 * object as the weak delegate, tags the request with a method flag and the caller's parameters,
 * then sends it. requestFinished reads the flag back to choose which listener callback gets the
 * reply. The static form and JSON helpers are also used by KDWirelessFeedbackService, so changing
 * them changes both clients.
 */
#include "app/account/centre/KDFeedBackApi.h"

#include "app/account/centre/KDFeedBackReplyVo.h"
#include "app/core/AppSecrets.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// Unset header fields become empty text, so each extinfo slot is still present.
std::string text(std::optional<std::string> const& value)
{
    return value.value_or(std::string());
}

std::string networkText(int status)
{
    if (status == 2)
        return "wifi";
    if (status == 1)
        return "wwan";
    return {};
}

// Missing and null parameters both become empty text, so the form and the key see the same value
// for them.
std::string textOf(base::Value const& params, char const* key)
{
    auto const& value = params[key];
    return value.isNilOrNull() ? std::string() : value.toText();
}

// Returns null when the URL string does not parse; every caller then returns without sending.
std::shared_ptr<kd::KDASIFormDataRequest> makeRequest(std::string const& url)
{
    auto parsed = net::Url::parse(url);
    if (!parsed)
        return nullptr;
    return kd::KDASIFormDataRequest::create(parsed);
}

} // namespace

std::shared_ptr<KDFeedBackApi> KDFeedBackApi::create()
{
    std::shared_ptr<KDFeedBackApi> api(new KDFeedBackApi);
    // This is the default feedback URL; QNFeedbackViewCTL replaces it with the "api" host right
    // after create().
    api->setBaseUrlFeedBackV2(kd::HostTable::shared().baseUrl("companyApi") + "/user/feedback");
    return api;
}

std::string KDFeedBackApi::extinfo(kd::KDLogAnalysisBaseHeader const* header)
{
    // Joining eight empty slots gives seven bars, the same field count as a header whose members
    // are all unset.
    if (!header)
        return base::join({ "", "", "", "", "", "", "", "" }, "|");
    return base::join({ text(header->systemName), text(header->phoneVersion), text(header->phoneModel), text(header->appName),
                          text(header->appVersion), networkText(header->networkStatus), text(header->deviceId),
                          text(header->resolution) },
        "|");
}

std::string KDFeedBackApi::feedbackKey(std::string const& salt, base::Value const& params, std::string const& extinfo)
{
    // The values are joined with no separators, in this fixed order, so reordering them changes
    // every key. For example, with salt "s", platform "p", product "q", the other values empty and
    // extinfo "x", the MD5 input is "spqx".
    return kd::md5Hash(salt + textOf(params, "platform") + textOf(params, "product") + textOf(params, "version")
        + textOf(params, "contact") + textOf(params, "content") + extinfo);
}

bool KDFeedBackApi::setFeedbackForm(net::FormRequest& request, base::Value const& params)
{
    // The salt is checked first, so a missing salt leaves the request untouched.
    auto salt = AppSecrets::shared().value(saltSetting);
    if (!salt) {
        base::logLine("Feedback: no salt, nothing sent");
        return false;
    }
    // When headervo is absent or not a header, header is null and extinfo gives the all-empty
    // line.
    auto header = params["headervo"].objectAs<kd::KDLogAnalysisBaseHeader>();
    // Computed once, so the sent field and the key use the same text.
    auto const info = extinfo(header.get());
    request.setMethod("POST");
    request.setField("extinfo", info);
    for (char const* key : { "product", "contact", "content", "platform", "version" })
        request.setField(key, textOf(params, key));
    // "t" and "username" are sent only when present and not null, and they are not part of the
    // key.
    for (char const* key : { "t", "username" }) {
        if (!params[key].isNilOrNull())
            request.setField(key, params[key].toText());
    }
    request.setField("key", feedbackKey(*salt, params, info));
    return true;
}

bool KDFeedBackApi::feedbackV2(base::Value const& params)
{
    auto request = makeRequest(m_baseUrlFeedBackV2);
    // Either failure returns before any delegate, flag or service data is set on the request.
    if (!request || !setFeedbackForm(*request, params))
        return false;
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(feedbackV2Method);
    request->setServiceData(params);
    send(request);
    return true;
}

void KDFeedBackApi::feedback(base::Value const& params)
{
    // Older endpoint: values are passed as base::Value directly and nothing is signed.
    auto request = makeRequest(kd::HostTable::shared().baseUrl("olderApi") + "/mobile_api/iphone/feedback");
    if (!request)
        return;
    request->setMethod("POST");
    request->setField("feedback[contact]", params["contact"]);
    request->setField("feedback[content]", params["content"]);
    request->setField("feedback[info]", params["info"]);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(feedbackMethod);
    request->setServiceData(params);
    send(request);
}

// Parameters that are not a dictionary are replaced by an empty dictionary, so the report still
// carries extinfo.
void KDFeedBackApi::prepareJsonReport(base::Value& params)
{
    if (!params.isDictionary())
        params = base::Value::emptyDictionary();
    auto header = params["headervo"].objectAs<kd::KDLogAnalysisBaseHeader>();
    params.set("extinfo", extinfo(header.get()));
    // headervo holds an object; it is removed once flattened, so only extinfo goes into the body.
    params.mutableDictionary().remove("headervo");
}

void KDFeedBackApi::setJsonBody(net::FormRequest& request, base::Value const& params)
{
    // If writing the JSON fails, the body falls back to an empty object.
    auto body = base::writeJson(params).value_or("{}");
    request.setMethod("POST");
    request.setBody(base::Data(body.begin(), body.end()));
    request.setHeader("Content-Type", "application/json");
}

void KDFeedBackApi::sendJsonReport(std::string const& path, base::Value& params)
{
    prepareJsonReport(params);
    auto request = makeRequest(kd::HostTable::shared().baseUrl("companyApi") + path);
    if (!request)
        return;
    setJsonBody(*request, params);
    request->setDelegate(base::weakFrom(this));
    // Reports reuse feedbackV2Method, so their replies arrive at feedbackV2Finish.
    request->setServiceMethodFlag(feedbackV2Method);
    request->setServiceData(params);
    send(request);
}

void KDFeedBackApi::feedbackPay(base::Value& params)
{
    sendJsonReport("/feedback/api/v1/paymentfeedback/", params);
}

void KDFeedBackApi::feedbackCorrection(base::Value& params)
{
    sendJsonReport("/feedback/api/v1/dealfeedback/", params);
}

void KDFeedBackApi::getFeedbackReply(base::Value const& params)
{
    // The caller's "userId" is sent as the "username" query parameter, built by queryString.
    auto const url = kd::HostTable::shared().baseUrl("companyApi") + "/user/feedbackreply?"
        + base::queryString(base::Dictionary { { "username", textOf(params, "userId") } });
    auto request = makeRequest(url);
    if (!request)
        return;
    request->setMethod("GET");
    request->setAllowsCompressedResponse(true);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(feedbackReplyMethod);
    request->setServiceData(params);
    send(request);
}

void KDFeedBackApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps this object alive while the base class and the listener run, since either may drop the
    // last owner.
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // A reply outside 2xx is reported to the delegate here and its stored copy dropped.
    if (!isHttpStatusOk(request) || !formRequest) {
        getResponseJsonResult(request);
        return KDBaseNetworkApi::requestFinished(request);
    }
    auto reply = getResponseJsonResult(request);
    // The base handling runs before the listener is called.
    KDBaseNetworkApi::requestFinished(request);
    auto listener = std::dynamic_pointer_cast<KDFeedBackApiDelegate>(delegate());
    if (!listener)
        return;
    // A reply that is not a dictionary reaches the listener as an empty dictionary.
    auto const dictionary = reply.isDictionary() ? reply.dictionary() : base::Dictionary();
    switch (formRequest->serviceMethodFlag()) {
    case feedbackMethod:
        return listener->feedbackFinish(dictionary);
    case feedbackV2Method:
        return listener->feedbackV2Finish(dictionary);
    case feedbackReplyMethod: {
        base::Array items;
        // Each element of an array reply becomes a KDFeedBackReplyVo; any other reply gives an
        // empty items list.
        if (reply.isArray()) {
            for (auto const& object : reply.array())
                items.push_back(base::Value(std::static_pointer_cast<base::Object>(KDFeedBackReplyVo::fromJson(object))));
        }
        return listener->getFeedbackReplyFinish(base::Dictionary { { "items", base::Value(std::move(items)) } });
    }
    // Unknown flags get no listener call.
    default:
        return;
    }
}

} // namespace app
