/*
 * Shares to Sina Weibo. It signs in through the Weibo library, posts the share text with an
 * optional picture through KDSinaAPIService, and fetches the user's name over the Weibo HTTP API.
 * Sign-in answers arrive as a notification, observed from initWithAppId until destruction.
 * didReceiveWeiboResponse stores the token, then completes a bind or resumes the pending send. The
 * token, its expiry and the cached name live in the Sina authorize data kept by KDOAuth2Engine.
 * HTTP replies are told apart by tag, so only the user-info request feeds the user-info callbacks.
 */
#include "framework/share/KDShareSinaModel.h"

#include "framework/Network/HostTable.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareNotifications.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/Weibo.h"
#include "platform/sdk/WeiboMessages.h"

namespace kd {

namespace {

base::Value sinaShareResult(std::string text)
{
    return base::Dictionary { { KDShareBaseModel::messageKey, std::move(text) } };
}

// Treats an absent string and an empty one alike.
bool hasText(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

// The Weibo API's base URL, over HTTPS only ("" otherwise).
std::string weiboApiBase()
{
    auto base = HostTable::shared().baseUrl("weiboApi");
    return base.rfind("https://", 0) == 0 ? base : std::string();
}

} // namespace

KDShareSinaModel::~KDShareSinaModel()
{
    // Removes the observer that initWithAppId registered.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KDShareSinaModel::initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    KDShareBaseModel::initWithAppId(std::move(appId), std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
    m_service = std::make_shared<KDSinaAPIService>();
    // The service reports network errors back to this model.
    m_service->setDelegate(std::static_pointer_cast<KDBaseNetworkDelegate>(base::sharedFrom(this)));
    m_engine = KDOAuth2Engine::create(KDOAuth2Engine::sina, this->appKey(), this->appSecretKey(), this->callBackUrl());
    auto weak = base::weakFrom(this);
    // Registered through a weak reference, so the notification center does not keep the model
    // alive.
    base::NotificationCenter::defaultCenter().addObserver(weak, KDAppSinaDidResponseNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
            self->didReceiveWeiboResponseNotification(notification);
        }));
}

void KDShareSinaModel::loginSina()
{
    sdk::WeiboAuthorizeRequest request;
    request.redirectUri = callBackUrl().value_or("");
    request.scope = "all";
    sdk::Weibo::sendRequest(request);
}

void KDShareSinaModel::routeFailure(base::Value const& result)
{
    if (useToBind())
        loginFailureCallBack(result);
    else
        failureCallBack(result);
}

void KDShareSinaModel::didReceiveWeiboResponse(std::shared_ptr<sdk::WeiboResponse> const& response)
{
    auto protector = shared_from_this();
    // A message-send answer from the Weibo app is always reported as a failure; posts themselves
    // go through the API service.
    if (std::dynamic_pointer_cast<sdk::WeiboSendMessageResponse>(response)) {
        // Weibo's own dictionaries stay in the log; the user gets a fixed text.
        base::logLine(base::format("Weibo: message answer, status %d", response->statusCode));
        routeFailure(sinaShareResult("新浪微博分享失败"));
        return;
    }
    auto authorize = std::dynamic_pointer_cast<sdk::WeiboAuthorizeResponse>(response);
    if (!authorize)
        return;
    // An authorize answer without a token counts as a refused sign-in.
    if (authorize->accessToken.empty()) {
        routeFailure(sinaShareResult("用户授权失败，请稍后重试!"));
        return;
    }
    base::Dictionary record;
    record.set("userId", authorize->userId);
    record.set("access_token", authorize->accessToken);
    // With no expiration date the expiry is stored as 0.0.
    record.set("expireTime", authorize->expirationDate ? authorize->expirationDate->seconds : 0.0);
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::sina, record);
    if (useToBind())
        loginCompletionCallBack({});
    else
        sendMessage();
}

void KDShareSinaModel::didReceiveWeiboResponseNotification(base::Notification const& notification)
{
    auto value = notification.userInfo["response"];
    if (value.isObject())
        didReceiveWeiboResponse(std::dynamic_pointer_cast<sdk::WeiboResponse>(value.object()));
}

bool KDShareSinaModel::authorized() const
{
    return KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::sina) && !KDOAuth2Engine::isAuthorizeExpired(KDOAuth2Engine::sina);
}

void KDShareSinaModel::login(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::login(params, std::move(completion), std::move(failure));
    loginSina();
}

void KDShareSinaModel::logout(base::Value const& params, Callback completion, Callback failure)
{
    // Keeps the model alive while the logout callback runs.
    auto protector = shared_from_this();
    KDShareBaseModel::logout(params, std::move(completion), std::move(failure));
    // The token is read before the store is deleted because logOut still needs it. The caller
    // learns of completion before the server call, whose logoutTag answer the request callbacks
    // ignore.
    auto token = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina)["access_token"].toText();
    KDOAuth2Engine::deleteAuthorizeData(KDOAuth2Engine::sina);
    logoutCompletionCallBack({});
    // The library's base URL is overridden only when the host table gives an HTTPS base.
    if (auto base = weiboApiBase(); !base.empty())
        sdk::Weibo::setApiBaseUrl(base);
    sdk::Weibo::logOut(token, std::static_pointer_cast<sdk::WeiboHttpRequestDelegate>(base::sharedFrom(this)), logoutTag);
}

void KDShareSinaModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    takeSendParams(params, std::move(completion), std::move(failure));
    if (sendParams().isNil())
        return;
    if (authorized())
        sendMessage();
    else
        loginSina();
}

void KDShareSinaModel::sendMessage()
{
    auto const& record = shareVo();
    // Without message text nothing is posted and no callback is called, so the stored send
    // callbacks stay in place.
    if (!record || !hasText(record->message))
        return;
    auto const& message = *record->message;
    std::string text = message;
    if (record->needAppendDostraDownload) {
        auto download = HostTable::shared().baseUrl("weiboClientDownload");
        // Example: message "Hi", shareUrl "U" and download base "D" give "Hi U 客户端下载:D".
        text = base::format("%@ 客户端下载:%@", base::format("%@ %@", message, record->shareUrl.value_or("")), download);
    }
    // convertImageUrl may still return nothing even when the default image is asked for; then the
    // text is posted alone.
    if (auto picture = convertImageUrl(record->imageNormal, /*needDefaultImage=*/true))
        m_service->sendWeiBoWithText(text, *picture);
    else
        m_service->sendWeiBoWithText(text);
}

void KDShareSinaModel::sendSinaWeiBoFinish()
{
    completionCallBack(sinaShareResult("新浪微博分享成功"));
}

void KDShareSinaModel::sendSinaWeiBoError(base::Value const& reply)
{
    // Only a dictionary reply whose error_code is 20019 gets the repeat-content text and keeps the
    // token.
    if (reply.isDictionary() && !reply["error_code"].isNilOrNull() && reply["error_code"].toInt64() == 20019) {
        failureCallBack(sinaShareResult("新浪微博分享失败，相同内容15分钟内不能重复分享"));
        return;
    }
    // Any other refusal deletes the stored authorization, so authorized() turns false and the next
    // send signs in again.
    KDOAuth2Engine::deleteAuthorizeData(KDOAuth2Engine::sina);
    failureCallBack(sinaShareResult("新浪微博分享失败"));
}

void KDShareSinaModel::didNetworkError(base::Dictionary const& error)
{
    // Wraps the dictionary as a Value so the base class's handling applies.
    KDShareBaseModel::didNetworkError(base::Value(error));
}

void KDShareSinaModel::getUserInfo(base::Value const&, Callback completion, Callback failure)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina);
    // A cached name answers at once without storing callbacks or making a request.
    if (record.isDictionary() && record.contains("name")) {
        if (completion)
            completion(record);
        return;
    }
    storeCallbacks(getUserInfoCompletionKey, std::move(completion), getUserInfoFailureKey, std::move(failure));
    auto base = weiboApiBase();
    // Without an HTTPS base no request is made; that case and a null request from create both
    // answer the failure callback at once.
    auto request = base.empty() ? nullptr
                                : sdk::WeiboHttpRequest::create(base + "/2/users/show.json", "GET",
                                    base::Dictionary { { "access_token", record["access_token"].toText() }, { "uid", record["userId"].toText() } },
                                    std::static_pointer_cast<sdk::WeiboHttpRequestDelegate>(base::sharedFrom(this)), userInfoTag);
    if (!request)
        callback(getUserInfoFailureKey, {});
}

void KDShareSinaModel::requestDidFinishLoadingWithResult(std::shared_ptr<sdk::WeiboHttpRequest> const& request, std::string const& result)
{
    // Replies to other requests, the logout call among them, are ignored.
    if (!request || request->tag() != userInfoTag)
        return;
    // Unparsable JSON becomes an empty Value; the name is still written from it and the completion
    // still called.
    auto reply = base::parseJson(result).value_or(base::Value {});
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina);
    if (!record.isDictionary())
        record = base::Value::emptyDictionary();
    record.set("name", reply["name"]);
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::sina, record);
    callback(getUserInfoCompletionKey, record);
}

void KDShareSinaModel::requestDidFailWithError(std::shared_ptr<sdk::WeiboHttpRequest> const& request, net::Error const&)
{
    if (request && request->tag() == userInfoTag)
        callback(getUserInfoFailureKey, {});
}

} // namespace kd
