/*
 * Builds QQ share requests from the current share record and hands them to the QQ library: a text
 * to a friend, a news item to QZone, or a picture post to the microblog. Each model's sendMessage
 * reads shareVo(), assembles a request and turns the library's immediate result into a callback.
 * Results that only signal progress go through failureCallBack as a hide-loading dictionary. QZone
 * and microblog first fetch the picture asynchronously, holding the model only weakly, and send
 * from the fetch callback.
 */
#include "framework/share/KDShareQQModels.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"

namespace kd {

namespace {

// Wraps a user-facing text in a dictionary under messageKey, the shape the send callbacks receive.
base::Value qqMessageResult(char const* text)
{
    return base::Dictionary { { KDShareBaseModel::messageKey, text } };
}

// With no text the dictionary carries only hideLoadingKey, which tells the receiver to drop its
// loading indicator; a text adds a message under messageKey.
base::Value hideLoading(char const* text = nullptr)
{
    base::Dictionary result { { KDShareBaseModel::hideLoadingKey, "" } };
    if (text)
        result.set(KDShareBaseModel::messageKey, text);
    return result;
}

} // namespace

void KDShareQQModel::sendMessage()
{
    sdk::QqSendMessageRequest request;
    request.message = sdk::QqTextObject { messageWithUrl(" 点击查看:") };
    handleSendResult(sdk::QqApi::sendToQq(request));
}

void KDShareQQModel::handleSendResult(int code)
{
    // Starts as the generic failure text, so codes not listed below reach the default and still
    // report a failure.
    char const* text = "发送失败";
    switch (code) {
    case sdk::QqSendResult::sent:
        // QQ has the message; the outcome comes when QQ reopens the app.
        return;
    case sdk::QqSendResult::qqNotInstalled:
        text = "未安装手机QQ";
        break;
    case sdk::QqSendResult::apiNotSupported:
        text = "API接口不支持";
        break;
    // The three parameter codes share one error text.
    case sdk::QqSendResult::messageTypeInvalid:
    case sdk::QqSendResult::contentNull:
    case sdk::QqSendResult::contentInvalid:
        text = "发送参数错误";
        break;
    case sdk::QqSendResult::appNotRegistered:
        text = "App未注册";
        break;
    default:
        break;
    }
    failureCallBack(qqMessageResult(text));
}

void KDShareQZoneModel::sendMessage()
{
    auto const& record = shareVo();
    sdk::QqNewsObject news;
    // Falls back to a fixed title when there is no record or it has no appTitle.
    news.title = record && record->appTitle ? *record->appTitle : "Dostra";
    news.description = messageWithUrl(" ");
    news.url = urlEncoded(record ? record->shareUrl.value_or("") : "");
    auto picture = convertImageUrl(record ? record->imageNormal : std::nullopt, /*needDefaultImage=*/true).value_or("");
    auto weak = base::weakFrom(this);
    // QZone takes its picture as the URL serves it now, never the cache's copy.
    downloadImageData(picture, base::bindWeak(weak, [news, picture](auto const& self, base::Data const& bytes) mutable {
        // An empty download falls back to giving QQ the picture URL; otherwise the bytes are
        // embedded and the loading indicator is dismissed before the send.
        if (bytes.empty()) {
            news.previewImageUrl = picture;
        } else {
            self->failureCallBack(hideLoading());
            news.previewImageData = bytes;
        }
        self->sendNews(std::move(news));
    }));
}

void KDShareQZoneModel::sendNews(sdk::QqNewsObject news)
{
    sdk::QqSendMessageRequest request;
    request.message = std::move(news);
    checkQQApiSendResultCode(sdk::QqApi::sendToQZone(request));
}

void KDShareQZoneModel::checkQQApiSendResultCode(int code)
{
    // Either way an interim notice: the outcome comes when QQ reopens the app.
    if (code == sdk::QqSendResult::sent || code == sdk::QqSendResult::sharedAsynchronously)
        failureCallBack(hideLoading());
    else
        failureCallBack(hideLoading("分享失败"));
}

void KDShareQQMicroBlogModel::sendMessage()
{
    auto const& record = shareVo();
    auto text = messageWithUrl(" ");
    auto picture = convertImageUrl(record ? record->imageNormal : std::nullopt, /*needDefaultImage=*/true).value_or("");
    auto weak = base::weakFrom(this);
    sendImageData(picture, base::bindWeak(weak, [text](auto const& self, base::Data const& bytes) {
        sdk::QqAddPictureRequest request;
        request.picture = imageFromData(bytes);
        request.content = text;
        request.compatibleFlag = "0x2|0x4|0x8|0x20";
        auto coordinate = self->coordinate2D();
        request.latitude = base::format("%g", coordinate.latitude);
        request.longitude = base::format("%g", coordinate.longitude);
        request.clientIp = "";
        // The authorization is looked up when the picture arrives; with no authorization object,
        // or a request it refuses, the user is sent to sign in instead.
        auto authorization = oauth();
        // The model itself is the request target that receives the request's answer.
        auto target = std::static_pointer_cast<sdk::QqApiRequestTarget>(self);
        if (!authorization || !authorization->sendApiRequest(request, target))
            self->loginQQ();
    }));
}

} // namespace kd
