/*
 * Builds the Tencent Weibo post form from the stored Tencent session and the engine's app key, and
 * reports the reply to the delegate. Both public senders share post(), which picks the picture or
 * plain endpoint by whether an image URL was given. requestFinished() treats an error status or a
 * nonzero "errcode" as a refusal and anything else as posted.
 */
#include "framework/share/KDTencentAPIService.h"

#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDOAuth2Engine.h"

namespace kd {

namespace {

// True only for non-empty text, so a number or an empty string counts as missing.
bool filled(base::Value const& value)
{
    return value.isText() && !value.text().empty();
}

} // namespace

void KDTencentAPIService::sendTencentWeiboWithContent(std::string const& content, std::string const& imageUrl,
    std::string const& clientIp, std::shared_ptr<KDOAuth2Engine> const& engine)
{
    post(content, &imageUrl, clientIp, engine);
}

void KDTencentAPIService::sendTencentWeiboWithContent(std::string const& content, std::string const& clientIp,
    std::shared_ptr<KDOAuth2Engine> const& engine)
{
    post(content, nullptr, clientIp, engine);
}

void KDTencentAPIService::post(std::string const& content, std::string const* imageUrl, std::string const& clientIp,
    std::shared_ptr<KDOAuth2Engine> const& engine)
{
    auto record = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent);
    // The openkey is not sent, but a record without one is not a usable session.
    if (!filled(record["access_token"]) || !filled(record["openid"]) || !filled(record["openkey"])) {
        // The delegate gets a nil reply as a refusal, and no request is made.
        reportError({});
        return;
    }
    // With no engine, or an engine without an app key, the consumer key goes out empty instead of
    // stopping the post.
    FormFields fields {
        { "oauth_consumer_key", engine ? engine->appKey().value_or("") : "" },
        { "access_token", record["access_token"].text() },
        { "openid", record["openid"].text() },
        { "clientip", clientIp },
        { "oauth_version", "2.a" },
        { "scope", "all" },
        { "format", "json" },
        { "content", content },
    };
    if (imageUrl)
        fields.emplace_back("pic_url", *imageUrl);
    // syncflag always goes last, after the optional pic_url.
    fields.emplace_back("syncflag", "1");
    // Example: with an image URL the form goes to "/api/t/add_pic_url" carrying pic_url; with a
    // null one it goes to "/api/t/add".
    postForm("tencentWeiboApi", imageUrl ? "/api/t/add_pic_url" : "/api/t/add", fields, tencentWeiboMethod);
}

void KDTencentAPIService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Holds this service alive through the delegate calls below.
    auto protector = shared_from_this();
    bool errorStatus = false;
    auto reply = replyFor(request, tencentWeiboMethod, errorStatus);
    // A nil reply reports nothing; any other reply without an error status and without a nonzero
    // "errcode" counts as posted.
    if (!reply.isNil()) {
        auto const& code = reply["errcode"];
        if (errorStatus || (!code.isNilOrNull() && code.toInt64() != 0))
            reportError(reply);
        else if (auto target = dynamic_cast<KDTencentAPIServiceDelegate*>(delegate().get()))
            target->sendTencentWeiboFinish();
    }
    // Runs on every path so the base wrapper always closes out the request.
    KDNetworkWrapper::requestFinished(request);
}

void KDTencentAPIService::reportError(base::Value const& reply)
{
    if (auto target = dynamic_cast<KDTencentAPIServiceDelegate*>(delegate().get()))
        target->sendTencentWeiboError(reply);
}

} // namespace kd
