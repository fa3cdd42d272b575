/*
 * Shares the record to WeChat as a web-page message with a title, description, link and optional
 * thumbnail. sendContent checks that the app is installed; if not, it fails the send and offers
 * the install page in an alert. sendMessage checks the text and link and builds the request in a
 * shared Pending object. For an http(s) picture it downloads the picture asynchronously first;
 * sendWithThumbnail then hands the request to the library. WeChat's answer comes later as a
 * notification, observed from initWithAppId until destruction, and onResp maps it onto the send
 * callbacks.
 */
#include "framework/share/KDShareWeixinModel.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/Network/HostTable.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace kd {

namespace {

base::Value weixinShareResult(char const* text)
{
    return base::Dictionary { { KDShareBaseModel::messageKey, text } };
}

bool hasMessageText(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

} // namespace

// The message being built while its thumbnail is fetched.
struct KDShareWeixinModel::Pending {
    sdk::WechatSendMessageRequest request;
};

KDShareWeixinModel::~KDShareWeixinModel()
{
    // Removes the observer that initWithAppId registered.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KDShareWeixinModel::initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    KDShareBaseModel::initWithAppId(std::move(appId), std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
    auto weak = base::weakFrom(this);
    // Registered through a weak reference, so the notification center does not keep the model
    // alive.
    base::NotificationCenter::defaultCenter().addObserver(weak, KDBAppWeixinDidResponseNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
            self->onResp(notification);
        }));
}

bool KDShareWeixinModel::isWeixinInstalled()
{
    return sdk::Wechat::isInstalled();
}

void KDShareWeixinModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    takeSendParams(params, std::move(completion), std::move(failure));
    if (sendParams().isNil())
        return;
    if (isWeixinInstalled()) {
        sendMessage();
        return;
    }
    // The send is failed with an empty result before the alert, so the caller stops waiting
    // whatever the user picks.
    failureCallBack({});
    auto alert = ui::AlertView::create("", "您还没有安装微信，是否立即下载？",
        std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(this)), "取消", { "立即下载" });
    alert->show();
}

void KDShareWeixinModel::sendMessage()
{
    auto const& record = shareVo();
    auto message = record ? record->message : std::nullopt;
    auto shareUrl = record ? record->shareUrl : std::nullopt;
    // The message text and the link are both required; each check fails the send with its own
    // text.
    if (!hasMessageText(message)) {
        failureCallBack(weixinShareResult("分享内容不能为空"));
        return;
    }
    if (!hasMessageText(shareUrl)) {
        failureCallBack(weixinShareResult("分享url不能为空"));
        return;
    }
    auto pending = std::make_shared<Pending>();
    auto& request = pending->request;
    request.textOnly = false;
    // The WeChat scene comes from the caller's send parameters under WXScene.
    request.scene = sendParams()["WXScene"].toInt();
    // A missing title falls back to the message text.
    request.message.title = record->title.value_or(*message);
    request.message.description = *message;
    auto dealId = sendParams()["dealId"];
    // A dealId in the send parameters replaces the share link with the deal page, its id passed as
    // the id query parameter.
    if (dealId.isNilOrNull()) {
        request.message.webpageUrl = *shareUrl;
    } else {
        // NOTE: the deal's page is the company mobile site's, over plain HTTP.
        request.message.webpageUrl = base::appendQuery(HostTable::shared().baseUrl("companyMobileWeb") + "/hz/weixin",
            base::Dictionary { { "id", dealId.toText() } });
    }

    auto thumbUrl = net::Url::parse(convertImageUrl(record->imageNormal, /*needDefaultImage=*/true).value_or(""));
    // A missing, unparsable or non-http(s) picture URL sends at once without a thumbnail.
    if (!thumbUrl || !(thumbUrl->isScheme("http") || thumbUrl->isScheme("https"))) {
        sendWithThumbnail(pending, {});
        return;
    }
    // The thumbnail comes over the network without blocking the main thread; a failed download
    // sends the message without one.
    auto download = net::FormRequest::create(thumbUrl);
    download->setMethod("GET");
    download->setReplyKind(net::ReplyKind::Picture);
    auto weak = base::weakFrom(this);
    download->setCompletionCallback(base::bindWeak(weak, [pending](auto const& self, std::shared_ptr<net::FormRequest> const& finished) {
        // Only a 2xx status counts; any other status sends with empty bytes, as a failed download
        // does.
        bool const ok = finished->statusCode() >= 200 && finished->statusCode() < 300;
        self->sendWithThumbnail(pending, ok ? finished->responseData() : base::Data {});
    }));
    download->setFailureCallback(base::bindWeak(weak, [pending](auto const& self, std::shared_ptr<net::FormRequest> const&) {
        self->sendWithThumbnail(pending, {});
    }));
    download->startAsynchronous();
}

void KDShareWeixinModel::sendWithThumbnail(std::shared_ptr<Pending> const& pending, base::Data const& bytes)
{
    // Keeps the model alive while the callbacks run from the download's completion.
    auto protector = shared_from_this();
    // Bytes to kilobytes: 33,280 bytes give 32.5, which is then compared with maxThumbKilobytes;
    // an oversized thumbnail fails the whole share rather than being dropped.
    double const kilobytes = static_cast<double>(bytes.size()) / 1024.0;
    if (kilobytes > maxThumbKilobytes) {
        failureCallBack(weixinShareResult("图片太大，分享图片不能超过32K"));
        return;
    }
    // Bytes are attached only when they decode as an image; otherwise the message goes without a
    // thumbnail.
    if (!bytes.empty() && imageFromData(bytes))
        pending->request.message.thumbData = bytes;
    failureCallBack(base::Dictionary { { hideLoadingKey, "" } });
    // Only a refused hand-over is reported here; the real outcome comes later through onResp.
    if (!sdk::Wechat::sendRequest(pending->request))
        failureCallBack(weixinShareResult("微信调用失败"));
}

void KDShareWeixinModel::onResp(base::Notification const& notification)
{
    auto response = notification.userInfo["resp"];
    auto object = response.isObject() ? response.object() : nullptr;
    if (auto sent = std::dynamic_pointer_cast<sdk::WechatSendMessageResponse>(object)) {
        // A user cancel fails with an empty result, so no message text is shown.
        if (sent->errCode == sdk::WechatErrorCode::success)
            completionCallBack(weixinShareResult("发送成功"));
        else if (sent->errCode == sdk::WechatErrorCode::userCancel)
            failureCallBack({});
        else
            failureCallBack(weixinShareResult("发送失败"));
        return;
    }
    // An auth answer arriving here is reported as a send failure.
    if (std::dynamic_pointer_cast<sdk::WechatAuthResponse>(object))
        failureCallBack(weixinShareResult("发送失败"));
}

void KDShareWeixinModel::alertViewClickedButtonAtIndex(ui::AlertView&, int index)
{
    // Index 1 is the download button; index 0 is cancel.
    if (index == 1)
        ui::Application::shared().openExternal(sdk::Wechat::installUrl());
}

} // namespace kd
