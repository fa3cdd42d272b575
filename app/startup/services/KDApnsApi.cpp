/*
 * Sends two kinds of push registration to endpoints taken from the host table: a token
 * registration as a GET query and a device report as a POST form. Each request is signed with an
 * MD5 over the salt and the sent values joined by "|", and is tagged with a method flag.
 * requestFinished uses that flag to route a successful reply to the matching delegate callback.
 * Without the salt nothing is sent and false is returned; true means only that the request was
 * handed on, not that it arrived.
 */
#include "app/startup/services/KDApnsApi.h"

#include "app/core/AppSecrets.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Log.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// A missing value becomes an empty string, which is then both hashed and sent.
std::string text(std::optional<std::string> const& value)
{
    return value.value_or(std::string());
}

std::optional<std::string> pushSalt()
{
    // Looked up on every call, so each attempt without a salt logs a line.
    auto salt = AppSecrets::shared().value(KDApnsApi::saltSetting);
    if (!salt)
        base::logLine("Push registration: no salt, nothing sent");
    return salt;
}

} // namespace

std::shared_ptr<KDApnsApi> KDApnsApi::create()
{
    std::shared_ptr<KDApnsApi> api(new KDApnsApi);
    // Both endpoints start on the same host until the owner replaces them.
    auto const base = kd::HostTable::shared().baseUrl("companyApi");
    api->setBaseURLApnsProviderAddToken(base);
    api->setBaseURLPushLoginLogout(base);
    return api;
}

bool KDApnsApi::sendDeviceToken(base::Dictionary const& values)
{
    auto salt = pushSalt();
    if (!salt)
        return false;
    auto platform = values.get("platform").toText();
    // Renamed before hashing, so the signature and the query both carry "iPod".
    if (platform == "iPod touch")
        platform = "iPod";
    auto const product = values.get("product").toText();
    auto const macAddress = values.get("macAddress").toText();
    auto const token = values.get("deviceToken").toText();
    auto const recievemsg = values.get("recievemsg").toText();
    // The hash covers the salt, product, mac, "1", platform, token and recievemsg in this order;
    // changing any of these values or their order changes the md5 sent.
    auto const md5 = kd::md5Hash(base::join({ *salt, product, macAddress, "1", platform, token, recievemsg }, "|"));

    base::Dictionary query {
        { "product", product },
        { "mac", macAddress },
        { "deviceid", "1" },
        { "token", token },
        { "recievemsg", recievemsg },
        { "platform", platform },
        { "md5", md5 },
    };
    // The optional user fields are added after the hash is computed, so the md5 does not cover
    // them.
    if (values.contains("userRole"))
        query.set("user_role", values.get("userRole").toText());
    if (values.contains("userType"))
        query.set("user_type", values.get("userType").toText());
    if (values.contains("userId"))
        query.set("user_id", values.get("userId").toText());
    auto url = net::Url::parse(m_baseURLApnsProviderAddToken + "/push/user?" + base::queryString(query));
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setDelegate(base::weakFrom(this));
    // The flag is what tells requestFinished which finish callback to call.
    request->setServiceMethodFlag(sendDeviceTokenMethod);
    request->setServiceData(values);
    send(request);
    return true;
}

bool KDApnsApi::sendUserDeviceInfo(base::Dictionary const& values)
{
    auto salt = pushSalt();
    if (!salt)
        return false;
    auto header = values.get("headerVo").objectAs<kd::KDLogAnalysisBaseHeader>();
    auto const appName = header ? text(header->appName) : std::string();
    auto const model = header ? text(header->phoneModel) : std::string();
    auto const macAddress = values.get("macAddress").toText();
    auto const userId = values.get("userid").toText();
    auto const logout = values.get("logout").toText();
    auto const token = values.get("deviceToken").toText();
    // The order differs from sendDeviceToken; a missing header gives an empty appName and model,
    // and these empty values are both hashed and sent.
    auto const md5 = kd::md5Hash(base::join({ *salt, logout, appName, macAddress, userId, model, token }, "|"));

    auto url = net::Url::parse(m_baseURLPushLoginLogout + "/apns/user");
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    request->setField("mac", macAddress);
    request->setField("user", userId);
    request->setField("model", model);
    request->setField("product", appName);
    request->setField("op", logout);
    request->setField("token", token);
    request->setField("md5", md5);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(sendUserDeviceInfoMethod);
    request->setServiceData(values);
    sendWithoutRequestKey(request);
    return true;
}

void KDApnsApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps this api alive while the delegate runs, even if a callback drops the last outside
    // reference.
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    bool const delivered = isHttpStatusOk(request);
    // A refused request is reported to the delegate here and its stored reply dropped.
    auto reply = getResponseJsonResult(request);
    // A reply outside 2xx, or a request of another type, skips the finish callbacks and gets base
    // handling only.
    if (!delivered || !formRequest)
        return KDBaseNetworkApi::requestFinished(request);
    // A reply that is not a JSON object reaches the delegate as an empty dictionary.
    auto const dictionary = reply.isDictionary() ? reply.dictionary() : base::Dictionary();
    if (auto listener = std::dynamic_pointer_cast<KDApnsApiDelegate>(delegate())) {
        if (formRequest->serviceMethodFlag() == sendDeviceTokenMethod)
            listener->sendDeviceTokenFinish(dictionary);
        else if (formRequest->serviceMethodFlag() == sendUserDeviceInfoMethod)
            listener->sendUserDeviceInfoFinish(dictionary);
    }
    // Base handling runs after the delegate callback.
    KDBaseNetworkApi::requestFinished(request);
}

} // namespace app
