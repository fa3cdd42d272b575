/*
 * Drives RenRen sharing: signing in through the RenRen library, posting the share record as a blog
 * entry and fetching the signed-in user's name. sendContent stores the send parameters and
 * callbacks, then posts at once or signs in first. loginSucceeded resumes the post unless the
 * model is binding the account. Library delegate calls become message dictionaries, routed to the
 * login or send callbacks by useToBind(). The user's name is cached in the RenRen authorize data,
 * so later getUserInfo calls answer without a request.
 */
#include "framework/share/KDShareRenRenModel.h"

#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/Format.h"

namespace kd {

namespace {

base::Value renrenShareResult(char const* text)
{
    return base::Dictionary { { KDShareBaseModel::messageKey, text } };
}

} // namespace

void KDShareRenRenModel::initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    KDShareBaseModel::initWithAppId(std::move(appId), std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
    // The engine is made only after the base class stores the keys, since it reads them back
    // through the accessors.
    m_engine = KDOAuth2Engine::create(KDOAuth2Engine::renren, this->appKey(), this->appSecretKey(), this->callBackUrl());
}

void KDShareRenRenModel::loginRenRen()
{
    // Sets up the library with this model's credentials and permissions before every login; a
    // missing credential becomes an empty string.
    sdk::Renren::setUp({ appId().value_or(""), appKey().value_or(""), appSecretKey().value_or(""), "publish_feed publish_blog", "mac" });
    sdk::Renren::login(std::static_pointer_cast<sdk::RenrenLoginDelegate>(base::sharedFrom(this)));
}

bool KDShareRenRenModel::authorized() const
{
    return sdk::Renren::isLoggedIn();
}

void KDShareRenRenModel::login(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::login(params, std::move(completion), std::move(failure));
    loginRenRen();
}

void KDShareRenRenModel::logout(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::logout(params, std::move(completion), std::move(failure));
    sdk::Renren::logout(std::static_pointer_cast<sdk::RenrenLoginDelegate>(base::sharedFrom(this)));
}

void KDShareRenRenModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    takeSendParams(params, std::move(completion), std::move(failure));
    // A nil result from takeSendParams means there is nothing to send, so neither a post nor a
    // login starts.
    if (sendParams().isNil())
        return;
    if (sdk::Renren::isLoggedIn())
        sendMessage();
    else
        loginRenRen();
}

void KDShareRenRenModel::routeFailure(base::Value const& result)
{
    if (useToBind())
        loginFailureCallBack(result);
    else
        failureCallBack(result);
}

void KDShareRenRenModel::loginSucceeded()
{
    // Keeps the model alive through callbacks that may release its last owner.
    auto protector = shared_from_this();
    if (useToBind()) {
        loginCompletionCallBack({});
        return;
    }
    // Only a send flow records the user id; a bind reports completion without saving it.
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::renren, base::Dictionary { { "userId", sdk::Renren::userId() } });
    sendMessage();
}

void KDShareRenRenModel::logoutSucceeded()
{
    if (useToBind())
        logoutCompletionCallBack({});
    else
        failureCallBack(renrenShareResult("已注销登录状态"));
}

void KDShareRenRenModel::loginCancelled()
{
    routeFailure(renrenShareResult("未登录"));
}

void KDShareRenRenModel::loginFailed(std::string const&)
{
    routeFailure(renrenShareResult("登录失败"));
}

void KDShareRenRenModel::accessTokenInvalidOrExpired(std::string const&)
{
    routeFailure(renrenShareResult("登录失败, token授权已过期"));
}

void KDShareRenRenModel::sendMessage()
{
    auto const& record = shareVo();
    sdk::RenrenPutBlog blog;
    blog.title = record && record->appTitle ? *record->appTitle : "Dostra";
    // The two %@ slots take the message and the link; a missing record or field contributes an
    // empty string.
    blog.content = base::format("%@,点击 %@ 去看看", record ? record->message.value_or("") : "", record ? record->shareUrl.value_or("") : "");
    sdk::Renren::sendAsyncRequest(blog, std::static_pointer_cast<sdk::RenrenServiceDelegate>(base::sharedFrom(this)));
}

// NOTE: RenRen answers the user lookup and the blog post alike, so a stored user-information
// callback marks the answer as the lookup's. Its result goes through the callback table, which
// empties it like any final result: a user-information callback left stored would take the
// answer of every later request, a share's success or failure among them.
void KDShareRenRenModel::requestSucceeded(sdk::RenrenRequest const&, base::Value const& response)
{
    // Keeps the model alive while the stored callback runs.
    auto protector = shared_from_this();
    if (hasCallback(getUserInfoCompletionKey)) {
        auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::renren);
        // A missing or non-dictionary store is replaced by a fresh dictionary, so the name can
        // still be saved.
        if (!record.isDictionary())
            record = base::Value::emptyDictionary();
        record.set("name", response["name"]);
        KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::renren, record);
        callback(getUserInfoCompletionKey, record);
        return;
    }
    completionCallBack(renrenShareResult("分享成功"));
}

void KDShareRenRenModel::requestFailed(sdk::RenrenRequest const&, std::string const&)
{
    if (hasCallback(getUserInfoFailureKey)) {
        callback(getUserInfoFailureKey, {});
        return;
    }
    failureCallBack(renrenShareResult("请求失败"));
}

void KDShareRenRenModel::getUserInfo(base::Value const&, Callback completion, Callback failure)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::renren);
    // A cached name answers at once and stores no callback, so the next reply is read as a share's
    // answer.
    if (record.isDictionary() && record.contains("name")) {
        if (completion)
            completion(record);
        return;
    }
    storeCallbacks(getUserInfoCompletionKey, std::move(completion), getUserInfoFailureKey, std::move(failure));
    // If the library refuses to send the lookup, the stored failure callback is answered at once
    // through the callback table.
    if (!sdk::Renren::sendAsyncRequest(sdk::RenrenGetUser { sdk::Renren::userId() },
            std::static_pointer_cast<sdk::RenrenServiceDelegate>(base::sharedFrom(this))))
        callback(getUserInfoFailureKey, {});
}

void KDShareRenRenModel::sendRenRenFeedFinish()
{
    // Feed results from the API service always go to the send callbacks, never the login ones.
    completionCallBack(renrenShareResult("人人分享成功"));
}

void KDShareRenRenModel::sendRenRenFeedError(base::Value const&)
{
    failureCallBack(renrenShareResult("分享失败"));
}

} // namespace kd
