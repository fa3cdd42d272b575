/*
 * Sends passport operations as form POSTs and routes the replies back by operation code. Each
 * public operation builds its request through makeRequest, which stamps it with the operation
 * code, the caller's dictionary and a weak delegate link to this client. The operation then
 * renames the caller's keys into passport fields and hands the request to send. When the reply
 * arrives, requestFinished parses the body and calls the listener method that matches the code.
 */
#include "app/account/services/KDPassportApi.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseService.h"
#include "platform/base/Bundle.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// A key counts as given only when it is present and neither nil nor null. A present empty string
// still counts.
bool hasValue(base::Dictionary const& params, std::string_view key)
{
    auto const* value = params.find(key);
    return value && !value->isNilOrNull();
}

// A missing or null key yields an empty base::Value, so the field is still set on the request.
// Unlike hasValue, this passes a nil value through as it stands.
base::Value valueOf(base::Dictionary const& params, std::string_view key)
{
    auto const* value = params.find(key);
    return value && !value->isNull() ? *value : base::Value();
}

// Empty text is also rejected, so {"domain": ""} falls back just like a missing domain.
bool hasText(base::Dictionary const& params, std::string_view key)
{
    return hasValue(params, key) && !params.get(key).toText().empty();
}

std::string domainOf(base::Dictionary const& params)
{
    return hasText(params, "domain") ? params.get("domain").toText() : KDPassportApi::fallbackDomain();
}

} // namespace

std::shared_ptr<KDPassportApi> KDPassportApi::create()
{
    std::shared_ptr<KDPassportApi> api(new KDPassportApi);
    api->setBaseURLPath(kd::HostTable::shared().baseUrl("passport") + "/");
    return api;
}

std::string KDPassportApi::fallbackDomain()
{
    return base::Bundle::main()->applicationConfig()["passportFallbackDomain"].toText();
}

KDPassportApi::RequestPtr KDPassportApi::makeRequest(std::string const& url, int flag, base::Dictionary const& params, bool cookies)
{
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    request->setMethod("POST");
    // requestFinished switches on this flag, so the operation code decides which listener method
    // hears the reply.
    request->setServiceMethodFlag(flag);
    request->setServiceData(params);
    request->setUsesCookiePersistence(cookies);
    request->setDelegate(base::weakFrom(this));
    return request;
}

void KDPassportApi::addCommonParams(base::Dictionary const& params, RequestPtr const& request)
{
    // The caller's key is on the left and the passport field on the right. A key that is absent or
    // nil adds no field at all.
    static constexpr std::pair<char const*, char const*> common[] = {
        { "app", "source" },
        { "platform", "platform" },
        { "version", "version" },
        { "channel", "channelId" },
        { "deviceId", "deviceId" },
        { "cityId", "cityId" },
    };
    for (auto const& [key, field] : common) {
        if (hasValue(params, key))
            request->setField(field, params.get(key));
    }
}

void KDPassportApi::sendShortMessage(base::Dictionary const& params)
{
    auto request = makeRequest(m_baseURLPath + "m/phone_confirmations", sendShortMessageMethod, params);
    // phone_number and registered are always sent, as empty values when the caller gave none.
    // source and for_bind_phone_number are sent only when given.
    request->setField("phone_number", valueOf(params, "phone"));
    request->setField("registered", valueOf(params, "registered"));
    if (hasValue(params, "source"))
        request->setField("source", params.get("source"));
    if (hasValue(params, "newBind"))
        request->setField("for_bind_phone_number", params.get("newBind"));
    send(request);
}

void KDPassportApi::signUp(base::Dictionary const& params)
{
    // This name serves as both the caller's key and the passport field, so the value passes
    // through without renaming.
    static constexpr char const* specialCode = "school_spread_info[school_special_code]";
    auto request = makeRequest(m_baseURLPath + "m/users", signUpMethod, params);
    request->setField("domain", domainOf(params));
    request->setField("phone_number", valueOf(params, "phone"));
    request->setField("phone_confirmation", valueOf(params, "code"));
    request->setField("password", valueOf(params, "password"));
    request->setField("password_confirmation", valueOf(params, "cpassword"));
    // Agreement and automatic sign-in are always sent as true, whatever the caller passes.
    request->setField("agreement", "true");
    request->setField("auto_login", "true");
    if (hasText(params, "wirelessInviteCode"))
        request->setField("school_spread_info[wireless_invite_code]", params.get("wirelessInviteCode"));
    if (hasText(params, specialCode))
        request->setField(specialCode, params.get(specialCode));
    addCommonParams(params, request);
    send(request);
}

void KDPassportApi::login(base::Dictionary const& params)
{
    // The new session therefore starts without cookies left from an earlier one.
    net::FormRequest::clearSessionCookies();
    auto request = makeRequest(m_baseURLPath + "m/sessions", loginMethod, params);
    request->setField("phone_number", valueOf(params, "phone"));
    request->setField("password", valueOf(params, "password"));
    request->setField("require_school_spread_info", "true");
    request->setField("domain", domainOf(params));
    addCommonParams(params, request);
    send(request);
}

void KDPassportApi::logout(base::Dictionary const& params)
{
    auto request = makeRequest(m_baseURLPath + "m/sessions", logoutMethod, params);
    // The passport sees a POST carrying _method=DELETE on the same sessions path as sign-in. Only
    // the operation code tells the two replies apart.
    request->setField("_method", "DELETE");
    request->setField("domain", domainOf(params));
    addCommonParams(params, request);
    send(request);
}

void KDPassportApi::verifyShortMessage(base::Dictionary const& params)
{
    auto request = makeRequest(m_baseURLPath + "users/password.json", verifyShortMessageMethod, params);
    request->setField("username", valueOf(params, "phone"));
    request->setField("phone_confirmation", valueOf(params, "code"));
    request->setField("regtype", "mobile");
    send(request);
}

void KDPassportApi::verifyIfPhoneVerificationCodeIsRight(base::Dictionary const& params)
{
    // This check runs without cookie persistence. Its operation code is also the only one that
    // requestFinished lets through on an error status.
    auto request = makeRequest(m_baseURLPath + "phone_confirmations/validate", verifyCodeMethod, params, false);
    request->setField("phone_number", valueOf(params, "phone"));
    request->setField("captcha", valueOf(params, "code"));
    send(request);
}

void KDPassportApi::modifyPassword(base::Dictionary const& params)
{
    auto request = makeRequest(m_baseURLPath + "m/passwords", modifyPasswordMethod, params);
    request->setField("phone_number", valueOf(params, "phone_number"));
    request->setField("phone_confirmation", valueOf(params, "phone_confirmation"));
    request->setField("password", valueOf(params, "password"));
    request->setField("password_confirmation", valueOf(params, "cpassword"));
    send(request);
}

void KDPassportApi::bindPhone(base::Dictionary const& params)
{
    auto request = makeRequest(m_baseURLPath + "m/users/bind_phone_number", bindPhoneMethod, params);
    request->setField("phone_number", valueOf(params, "phone_number"));
    request->setField("phone_confirmation", valueOf(params, "phone_confirmation"));
    request->setField("user_id", valueOf(params, "user_id"));
    request->setField("for_bind_phone_number", "1");
    send(request);
}

void KDPassportApi::thirdPartLogin(base::Dictionary const& params)
{
    // This uses loginMethod, so a partner sign-in reply reaches loginSuccessFinish just like a
    // phone sign-in. Unlike thirdPartAutoLogin, it leaves the cookies in place.
    auto request = makeRequest(m_baseURLPath + "m/sessions", loginMethod, params);
    request->setField("partner_login_ticket", valueOf(params, "ticket"));
    request->setField("partner_type", valueOf(params, "partner_type"));
    request->setField("domain", domainOf(params));
    addCommonParams(params, request);
    send(request);
}

void KDPassportApi::thirdPartAutoLogin(base::Dictionary const& params)
{
    net::FormRequest::clearSessionCookies();
    auto request = makeRequest(m_baseURLPath + "m/sessions", loginMethod, params);
    request->setField("mobile_access_token", valueOf(params, "mobile_access_token"));
    request->setField("partner_type", valueOf(params, "partner_type"));
    request->setField("domain", domainOf(params));
    addCommonParams(params, request);
    send(request);
}

void KDPassportApi::ssoRedirectToUrl(base::Dictionary const& params)
{
    // The caller supplies the whole target URL. If that URL cannot be parsed, send drops the
    // request and no listener method runs.
    auto request = makeRequest(params.get("ssoBaseUrl").toText(), ssoRedirectMethod, params);
    request->setField("return_to", valueOf(params, "redirectUrl"));
    send(request);
}

void KDPassportApi::send(RequestPtr const& request)
{
    // A null request, or one whose URL failed to parse, is dropped silently and no listener method
    // runs.
    if (!request || !request->url())
        return;
    kd::KDBaseService::attachCertificates(request);
    sendWithRequestKey(request, true);
}

void KDPassportApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps this client alive through the listener call, in case that call releases the last
    // outside reference.
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // A request of another type gets code 0, which matches no case, so only the wrapper's handling
    // runs.
    int const flag = formRequest ? formRequest->serviceMethodFlag() : 0;
    // A refused request is reported and unlisted; the code check reads its answer from the
    // body whatever the status.
    if (flag != verifyCodeMethod && isResponseDidNetworkError(request))
        return KDNetworkWrapper::requestFinished(request);

    // Whitespace is trimmed before parsing. A body that is not a JSON object, such as an array or
    // plain text, becomes an empty dictionary.
    auto parsed = kd::JSONValue(kd::trim(request->responseText()));
    auto const reply = parsed.isDictionary() ? parsed.dictionary() : base::Dictionary();
    // The wrapper finishes with the request before the listener hears the reply.
    KDNetworkWrapper::requestFinished(request);

    auto listener = std::dynamic_pointer_cast<KDPassportApiDelegate>(delegate());
    // A delegate that does not implement KDPassportApiDelegate never hears the reply.
    if (!listener)
        return;
    switch (flag) {
    case loginMethod:
        return listener->loginSuccessFinish(reply);
    case logoutMethod:
        return listener->logoutFinish(reply);
    case signUpMethod:
        return listener->signUpFinish(reply);
    case sendShortMessageMethod:
        return listener->sendShortMessageFinish(reply);
    case verifyShortMessageMethod:
        return listener->verifyShortMessageFinish(reply);
    case verifyCodeMethod:
        return listener->verifyIfPhoneVerificationCodeIsRightFinish(reply);
    case modifyPasswordMethod:
        return listener->modifyPasswdFinish(reply);
    case bindPhoneMethod:
        return listener->bindPhoneFinish(reply);
    case ssoRedirectMethod:
        return listener->ssoRedirectToUrlFinish(reply);
    default:
        return;
    }
}

} // namespace app
