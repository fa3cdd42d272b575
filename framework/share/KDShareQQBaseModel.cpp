/*
 * Drives the QQ channels' sign-in, sign-out, user info and share results around one authorisation
 * object. That object lives in a file-level session shared by every channel. initWithAppId makes
 * it on first use and reloads the stored token into it; takeSessionEvents hands its events to the
 * calling channel, and loginQQ throttles opening the QQ app. A sign-in saves the token and then
 * either completes a bind or goes on to sendMessage. Picture helpers fetch bytes from the cache or
 * the network and fail the send when the bytes exceed the size limit.
 */
#include "framework/share/KDShareQQBaseModel.h"

#include "framework/Core/KDURLCache.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareNotifications.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Clock.h"
#include "platform/base/Format.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"

namespace kd {

namespace {

// State common to all QQ channels: the authorisation object, and the time in whole seconds of the
// last sign-in started.
struct SharedSession {
    std::shared_ptr<sdk::QqAuthorization> authorization;
    std::int64_t lastLoginAttempt = 0;
};

SharedSession& session()
{
    static SharedSession shared;
    // QQ's returns reach the library's authorisation object made last; once that is no longer
    // ours (the library was reset), the channels start over with a new one.
    if (shared.authorization && sdk::QqAuthorization::current() != shared.authorization)
        shared = {};
    return shared;
}

base::Value qqShareResult(std::string text)
{
    return base::Dictionary { { KDShareBaseModel::messageKey, std::move(text) } };
}

} // namespace

KDShareQQBaseModel::~KDShareQQBaseModel()
{
    // The notification observer added in initWithAppId goes away with the model.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KDShareQQBaseModel::initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    KDShareBaseModel::initWithAppId(std::move(appId), std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
    auto self = std::static_pointer_cast<sdk::QqSessionDelegate>(base::sharedFrom(this));
    auto& shared = session();
    // Only the first channel creates the object, with its own app id and itself as delegate; later
    // channels reuse it.
    if (!shared.authorization)
        shared.authorization = sdk::QqAuthorization::create(this->appId().value_or(""), self);
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent);
    // Each new channel writes the stored token, open id and expiry back into the shared object; an
    // expiry that is not a number clears it.
    if (record.isDictionary()) {
        shared.authorization->setAccessToken(record["access_token"].toText());
        shared.authorization->setOpenId(record["openId"].toText());
        auto const& expiry = record["expirationDate"];
        shared.authorization->setExpirationDate(expiry.isNumber() ? std::optional<base::Date>(base::Date { expiry.toDouble() }) : std::nullopt);
    }
    // The observer is bound weakly, so a notification that arrives after the model is gone does
    // nothing.
    auto weak = base::weakFrom(this);
    base::NotificationCenter::defaultCenter().addObserver(weak, KDAppQQDidResponseNotification, nullptr,
        base::bindWeak(weak, [](auto const& model, base::Notification const& notification) {
            model->qqResponse(notification);
        }));
}

bool KDShareQQBaseModel::authorized() const
{
    auto const& authorization = session().authorization;
    return authorization && authorization->isSessionValid();
}

std::shared_ptr<sdk::QqAuthorization> KDShareQQBaseModel::oauth()
{
    return session().authorization;
}

bool KDShareQQBaseModel::isQQInstalled()
{
    return sdk::QqApi::isQqInstalled();
}

void KDShareQQBaseModel::loginQQ()
{
    auto& shared = session();
    auto now = static_cast<std::int64_t>(base::Clock::nowSeconds());
    // Throttle example: with the last attempt at 100, a call at 102 gives 2 < 3 and returns, while
    // a call at 103 opens QQ. The start value 0 lets the first attempt through, and without an
    // authorisation object no time is recorded.
    if (now - shared.lastLoginAttempt < loginInterval || !shared.authorization)
        return;
    shared.authorization->authorize({ "all" });
    shared.lastLoginAttempt = now;
}

void KDShareQQBaseModel::takeSessionEvents()
{
    // The last channel to call this receives the authorisation object's session events.
    if (auto const& authorization = session().authorization)
        authorization->setSessionDelegate(std::static_pointer_cast<sdk::QqSessionDelegate>(base::sharedFrom(this)));
}

void KDShareQQBaseModel::login(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::login(params, std::move(completion), std::move(failure));
    takeSessionEvents();
    loginQQ();
}

void KDShareQQBaseModel::logout(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::logout(params, std::move(completion), std::move(failure));
    takeSessionEvents();
    if (auto const& authorization = session().authorization)
        authorization->logout(std::static_pointer_cast<sdk::QqSessionDelegate>(base::sharedFrom(this)));
}

void KDShareQQBaseModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    // While an account is being bound, a send is dropped without calling either callback.
    if (useToBind())
        return;
    takeSendParams(params, std::move(completion), std::move(failure));
    // Nil params clear the stored send params and the record.
    if (params.isNil()) {
        setSendParams({});
        setShareVo(nullptr);
    }
    takeSessionEvents();
    // When not yet authorised, the send waits for the sign-in: didLogin calls sendMessage once it
    // succeeds.
    if (authorized())
        sendMessage();
    else
        loginQQ();
}

void KDShareQQBaseModel::qqResponse(base::Notification const& notification)
{
    // Every channel receives this; tags other than 0, 1 and 2 are ignored.
    switch (notification.userInfo["logintag"].toInt()) {
    case 0:
        didLogin();
        break;
    case 1:
        didNotLogin(false);
        break;
    case 2:
        didNotNetwork();
        break;
    default:
        break;
    }
}

void KDShareQQBaseModel::routeFailure(base::Value const& result)
{
    if (useToBind())
        loginFailureCallBack(result);
    else
        failureCallBack(result);
}

void KDShareQQBaseModel::didLogin()
{
    auto protector = shared_from_this();
    if (auto const& authorization = session().authorization) {
        base::Dictionary record;
        record.set("access_token", authorization->accessToken());
        record.set("openId", authorization->openId());
        // The expiry is stored in seconds, and only when the object has one; the record written
        // here holds no "name" entry.
        if (authorization->expirationDate())
            record.set("expirationDate", authorization->expirationDate()->seconds);
        KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::tencent, record);
    }
    // A bind completes with nil; a sign-in made for a share goes straight on to sending.
    if (useToBind())
        loginCompletionCallBack({});
    else
        sendMessage();
}

void KDShareQQBaseModel::didNotLogin(bool)
{
    routeFailure(qqShareResult("未登录"));
}

void KDShareQQBaseModel::didNotNetwork()
{
    routeFailure(qqShareResult("网络错误"));
}

void KDShareQQBaseModel::didLogout()
{
    // The stored token is dropped before the logout callback runs.
    KDOAuth2Engine::deleteAuthorizeData(KDOAuth2Engine::tencent);
    logoutCompletionCallBack({});
}

void KDShareQQBaseModel::getUserInfo(base::Value const&, Callback completion, Callback failure)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent);
    // A stored name answers at once through completion, and the failure callback is never stored.
    if (record.isDictionary() && record.contains("name")) {
        if (completion)
            completion(record);
        return;
    }
    storeCallbacks(getUserInfoCompletionKey, std::move(completion), getUserInfoFailureKey, std::move(failure));
    takeSessionEvents();
    auto const& authorization = session().authorization;
    // With no authorisation object, or a request QQ won't start, the call fails at once with nil.
    if (!authorization || !authorization->getUserInfo())
        callback(getUserInfoFailureKey, {});
}

void KDShareQQBaseModel::userInfoResponse(sdk::QqApiResponse const& response)
{
    if (response.retCode != 0) {
        callback(getUserInfoFailureKey, {});
        return;
    }
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent);
    if (!record.isDictionary())
        record = base::Value::emptyDictionary();
    // The nickname joins the stored token record, and the completion callback receives the whole
    // record.
    record.set("name", response.jsonResponse["nickname"]);
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::tencent, record);
    callback(getUserInfoCompletionKey, record);
}

void KDShareQQBaseModel::apiRequestDidRespond(sdk::QqApiResponse const& response)
{
    shareReposeCheck(response);
}

void KDShareQQBaseModel::shareReposeCheck(sdk::QqApiResponse const& response)
{
    // Success needs both the return code and the detailed code to be 0.
    if (response.retCode == 0 && response.detailRetCode == 0) {
        completionCallBack(qqShareResult("分享成功"));
        return;
    }
    // QQ's own words (the library's error and the "msg" of its answer) tell the user why.
    auto const reason = base::format("errorMsg:%@\n%@", response.errorMsg, response.jsonResponse["msg"]);
    failureCallBack(qqShareResult(base::format("分享失败：%@", reason)));
}

bool KDShareQQBaseModel::tooLarge(base::Data const& bytes)
{
    // Example: 102400 bytes gives exactly 100.0 and passes; 102401 bytes is over the limit and
    // fails.
    return static_cast<double>(bytes.size()) / 1024.0 > maxImageKilobytes;
}

std::function<void(base::Data const&)> KDShareQQBaseModel::withinLimit(std::function<void(base::Data const&)> callBack)
{
    return base::bindWeak(base::weakFrom(this), [callBack = std::move(callBack)](auto const& self, base::Data const& bytes) {
        // An empty result from a failed download passes this check, so callers get empty bytes
        // rather than a failure.
        if (tooLarge(bytes)) {
            self->failureCallBack(qqShareResult("图片太大，分享图片不能超过100K"));
            return;
        }
        if (callBack)
            callBack(bytes);
    });
}

void KDShareQQBaseModel::sendImageData(std::string const& url, std::function<void(base::Data const&)> callBack)
{
    auto deliver = withinLimit(std::move(callBack));
    if (auto cache = KDURLCache::sharedCache()) {
        // A cached copy skips the network, but the size limit still applies.
        if (auto cached = cache->dataForURL(url)) {
            deliver(*cached);
            return;
        }
    }
    download(url, std::move(deliver));
}

void KDShareQQBaseModel::downloadImageData(std::string const& url, std::function<void(base::Data const&)> callBack)
{
    download(url, withinLimit(std::move(callBack)));
}

void KDShareQQBaseModel::download(std::string const& url, std::function<void(base::Data const&)> deliver)
{
    // The picture comes over the network without blocking the main thread.
    auto parsed = net::Url::parse(url);
    // Anything but an http or https URL answers at once with empty bytes, before any request is
    // made.
    if (!parsed || !(parsed->isScheme("http") || parsed->isScheme("https"))) {
        deliver(base::Data {});
        return;
    }
    auto request = net::FormRequest::create(parsed);
    request->setMethod("GET");
    request->setReplyKind(net::ReplyKind::Picture);
    request->setCompletionCallback([deliver](std::shared_ptr<net::FormRequest> const& finished) {
        // Only a 2xx status passes the body on; other statuses and failures give empty bytes.
        bool const ok = finished->statusCode() >= 200 && finished->statusCode() < 300;
        deliver(ok ? finished->responseData() : base::Data {});
    });
    request->setFailureCallback([deliver](std::shared_ptr<net::FormRequest> const&) { deliver(base::Data {}); });
    request->startAsynchronous();
}

std::string KDShareQQBaseModel::messageWithUrl(char const* separator) const
{
    auto const& record = shareVo();
    auto message = record ? record->message.value_or("") : std::string();
    auto url = record ? record->shareUrl.value_or("") : std::string();
    if (!url.empty() && message.find(url) == std::string::npos)
        return message + separator + url;
    return message;
}

void KDShareQQBaseModel::resetForTesting()
{
    // session() first checks the library's current object, then the whole shared state is cleared.
    session() = {};
}

} // namespace kd
