/*
 * Runs a deal-sharing sheet for the in-app browser. The page's "openShareDialog" message, or the
 * action button, stores a deal and toggles the sheet, which lives in a window of its own that
 * slides up from below the screen. Each channel button starts the slide-down, logs its channel and
 * hands a message built by sharedMsg and outUrlString to WeChat, SMS or mail. The composers report
 * back through the delegate methods, which show a tip and dismiss. m_removingAnimate keeps a
 * removal from starting again while its fade runs.
 */
#include "app/web/pages/QNOperationalWebViewCTL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "app/web/bridge/QNH5BaseCommand.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

// Shown by showSendFailed when either the SMS composer or the mail composer reports a failed
// result.
constexpr char const* sendFailedTitle = "发送失败";
constexpr char const* sendFailedMessage = "网络有点问题，换个地方试试？";

} // namespace

void QNOperationalWebViewCTL::initWithParams(base::Value const& params)
{
    KDWebController::initWithParams(params);
    m_creatingAnimate = false;
    m_removingAnimate = false;
}

void QNOperationalWebViewCTL::viewDidLoad()
{
    // The browser's own load step is skipped: subclasses load their page themselves.
    KDBaseViewCTL::viewDidLoad();
    // Bridge logging is switched on here, unlike the operational page in QNOperationalWebVCL.
    ui::JsBridge::enableLogging();
    auto self = std::static_pointer_cast<QNOperationalWebViewCTL>(shared_from_this());
    m_javascriptBridge = ui::JsBridge::bridgeForWebView(webView(), std::static_pointer_cast<ui::WebViewDelegate>(self),
        [](base::Value const&, ui::JsBridge::Reply const& reply) { reply(acknowledgement); });
    registerLocalHandler();
}

void QNOperationalWebViewCTL::viewWillDisappear(bool)
{
    // Removes this controller's observations every time it leaves the screen, not only when it is
    // destroyed.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNOperationalWebViewCTL::registerLocalHandler()
{
    m_javascriptBridge->registerHandler("openShareDialog", base::bindWeak(this, [](auto const& self, base::Value const& data, ui::JsBridge::Reply const& reply) {
        auto fields = QNH5BaseCommand::dataDictionary(data);
        auto deal = std::make_shared<VelmoDealVo>();
        // The cast narrows deal_id to 32 bits.
        deal->dealId = static_cast<std::int32_t>(fields["deal_id"].toInt64());
        // Null or absent fields leave the deal's optional empty rather than holding text, and
        // later uses fall back to empty strings through value_or.
        auto text = [&](char const* key) { return fields[key].isNilOrNull() ? std::nullopt : std::optional(fields[key].toText()); };
        deal->dealUrl = text("out_url");
        deal->title = text("content");
        deal->normalImageUrl = text("pic_url");
        // The deal is replaced before shareAction runs. A second message while the sheet is up
        // therefore closes it, with the new deal stored.
        self->m_deal = deal;
        self->shareAction();
        reply(shareReply);
    }));
}

void QNOperationalWebViewCTL::shareAction()
{
    if (!m_deal)
        return;
    // Toggle: with no window and no creation running, it opens the sheet; with a window that is
    // not already fading, it closes it; while fading, it does nothing.
    if (!m_shareWindow && !m_creatingAnimate) {
        createShareTipsView();
        m_isShareButtonClicked = true;
    } else if (m_shareWindow && !m_removingAnimate) {
        removeShareTipsView();
        m_isShareButtonClicked = false;
    }
}

void QNOperationalWebViewCTL::createShareTipsView()
{
    if (m_shareWindow)
        return;
    auto bounds = ui::Screen::main().bounds();
    // The window is sheetHeight taller than the screen, so on a 320×568 screen it is 838 high.
    m_shareWindow = ui::Window::create({ 0, 0, bounds.width(), bounds.height() + sheetHeight });
    m_shareWindow->setBackgroundColor(ui::Color::black().withAlpha(0.7));
    // Takes key status from the app's window; removeShareTipsView gives it back.
    m_shareWindow->makeKeyAndVisible();
    auto windowHeight = m_shareWindow->frame().height();
    // The sheet's top is 838 − 270 − 44 = 524, below the visible 568 points until the window rises
    // by 270. It then shows at 254, with 44 points under it.
    m_shareBottomView = ui::View::create({ 0, windowHeight - sheetHeight - sheetBottomMargin, bounds.width(), sheetHeight });
    m_shareBottomView->setBackgroundColor(ui::Color::white(1));
    m_shareWindow->addSubview(m_shareBottomView);

    auto self = std::static_pointer_cast<QNOperationalWebViewCTL>(shared_from_this());
    // Fixed points inside the 270-high sheet: 50×50 buttons, three per row, with rows at 30 and
    // 110.
    struct Channel {
        double x, y;
        char const* picture;
        void (QNOperationalWebViewCTL::*action)();
    } const channels[] = {
        { 42.5, 30, "bundle://share_weixin@2x.png", &QNOperationalWebViewCTL::shareByWeixin },
        { 135, 30, "bundle://share_friends@2x.png", &QNOperationalWebViewCTL::shareByWeixinFriend },
        // The Weibo buttons have no channel of this page behind them.
        { 227.5, 30, "bundle://share_sina@2x.png", nullptr },
        { 42.5, 110, "bundle://share_tencent@2x.png", nullptr },
        { 135, 110, "bundle://share_message@2x.png", &QNOperationalWebViewCTL::shareByMessage },
    };
    for (auto const& channel : channels) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { channel.x, channel.y, 50, 50 });
        button->setImage(kd::KDURLCache::sharedCache()->imageForURL(channel.picture), ui::ControlState::Normal);
        // Buttons without an action are still shown, but tapping them does nothing.
        if (channel.action)
            button->addTarget(self, channel.action, ui::ControlEvent::TouchUpInside);
        m_shareBottomView->addSubview(button);
    }
    auto cancel = ui::Button::create(ui::ButtonType::Custom, { 65, 195, 190, 35 });
    // Without the image, the cancel button has no background, only its white title and rounded
    // corners.
    if (auto background = ui::Image::named("commonBtn@2x.png"))
        cancel->setBackgroundImage(background->stretchable(5, 5), ui::ControlState::Normal);
    cancel->layer()->setCornerRadius(10);
    cancel->setTitle("取消", ui::ControlState::Normal);
    cancel->setTitleColor(ui::Color::white(1), ui::ControlState::Normal);
    cancel->addTarget(self, &QNOperationalWebViewCTL::cancelShareTapped, ui::ControlEvent::TouchUpInside);
    m_shareBottomView->addSubview(cancel);
    m_shareBottomView->setUserInteractionEnabled(true);
    movedUpShareView();
}

void QNOperationalWebViewCTL::movedUpShareView()
{
    m_creatingAnimate = true;
    // The block captures the window by value, so the slide keeps its window even if m_shareWindow
    // is reset meanwhile.
    auto window = m_shareWindow;
    if (window) {
        window->setWindowLevel(ui::WindowLevel::Alert);
        ui::AnimationOptions options;
        options.curve = ui::AnimationCurve::EaseOut;
        ui::View::animate(slideDuration, 0, options, [window] {
            auto frame = window->frame();
            // Raises the window by sheetHeight, bringing the sheet into view above the bottom
            // margin.
            frame.origin.y -= sheetHeight;
            window->setFrame(frame);
        });
    }
    m_creatingAnimate = false;
}

void QNOperationalWebViewCTL::cancelShare(std::shared_ptr<base::Object> const&)
{
    m_creatingAnimate = true;
    auto window = m_shareWindow;
    if (window) {
        window->setWindowLevel(ui::WindowLevel::Normal);
        ui::AnimationOptions options;
        options.curve = ui::AnimationCurve::EaseInOut;
        ui::View::animate(
            slideDuration, 0, options,
            [window] {
                auto frame = window->frame();
                // Slides the whole window down by its full height, off the screen, before the
                // completion removes it.
                frame.origin.y += frame.height();
                window->setFrame(frame);
            },
            base::bindWeak(this, [](auto const& self, bool) {
                // Runs only while the controller is still alive, since it is bound weakly.
                self->removeShareWindow();
            }));
    }
    m_creatingAnimate = false;
}

void QNOperationalWebViewCTL::removeShareWindow()
{
    if (m_shareWindow)
        m_shareWindow->setWindowLevel(ui::WindowLevel::Normal);
    m_creatingAnimate = false;
    // Removes the sheet only when no fade is running, and clears the clicked flag as shareAction's
    // close branch does.
    if (m_shareWindow && !m_removingAnimate) {
        removeShareTipsView();
        m_isShareButtonClicked = false;
    }
}

void QNOperationalWebViewCTL::removeShareTipsView()
{
    // While a fade runs, a second call returns here until the completion clears m_removingAnimate.
    if (!m_shareWindow || m_removingAnimate)
        return;
    m_removingAnimate = true;
    auto window = m_shareWindow;
    ui::View::animate(
        slideDuration, [window] { window->setAlpha(0); },
        base::bindWeak(this, [](auto const& self, bool) {
            // After the fade, the window is hidden and released, and the app delegate's window
            // becomes key again, undoing createShareTipsView's makeKeyAndVisible.
            if (self->m_shareWindow)
                self->m_shareWindow->setHidden(true);
            self->m_shareWindow.reset();
            self->m_shareBottomView.reset();
            if (auto delegate = ui::Application::shared().delegate(); delegate && delegate->window())
                delegate->window()->makeKeyAndVisible();
            // Cleared last, so shareAction and closeSheetIfUp treat the sheet as still fading
            // until the steps above are done.
            self->m_removingAnimate = false;
        }));
}

void QNOperationalWebViewCTL::closeSheetIfUp()
{
    if (m_shareWindow && !m_removingAnimate)
        removeShareTipsView();
}

void QNOperationalWebViewCTL::logShare(char const* channel)
{
    // With no deal, the log records "0" as the deal id.
    auto dealId = base::format("%d", m_deal ? m_deal->dealId : 0);
    VelmoUGCSingleton::sharedInstance()->paramsLog("s", base::Dictionary { { "t", channel }, { "d", dealId } });
}

void QNOperationalWebViewCTL::shareByWeixin()
{
    // Starts the slide-down first, then logs the channel code and hands off to WeChat.
    cancelShare();
    logShare("0");
    sendWeixinShare();
}

void QNOperationalWebViewCTL::shareByWeixinFriend()
{
    cancelShare();
    logShare("0");
    sendWeixinFriendShare();
}

void QNOperationalWebViewCTL::shareByMessage()
{
    cancelShare();
    // SMS logs channel code "5"; mail below logs "6".
    logShare("5");
    sendSMS();
}

void QNOperationalWebViewCTL::shareByEmail()
{
    cancelShare();
    logShare("6");
    sendEmail();
}

std::string QNOperationalWebViewCTL::outUrlString(std::string const& url, std::string const&, std::string const& shareType)
{
    std::string out = url + (url.find('?') == std::string::npos ? "?" : "&") + "source=" + sourceName;
    // A share type other than the four listed adds no share_Type.
    if (shareType == "短信")
        out += "&share_Type=5";
    else if (shareType == "电子邮件")
        out += "&share_Type=6";
    else if (shareType == "微信")
        out += "&share_Type=0";
    else if (shareType == "微信朋友圈")
        out += "&share_Type=10";
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // mId is appended only for a signed-in user with a non-empty invite code.
    if (user && user->inviteCode && !user->inviteCode->empty())
        out += "&mId=" + *user->inviteCode;
    return out;
}

std::string QNOperationalWebViewCTL::sharedMsg(std::string const& shareType) const
{
    if (!m_deal)
        return {};
    // The title, a space, then the tracked link; a deal with no title yields a message that starts
    // with the space.
    return m_deal->title.value_or("") + " " + outUrlString(m_deal->dealUrl.value_or(""), base::format("%d", m_deal->dealId), shareType);
}

void QNOperationalWebViewCTL::sendWeixinShare()
{
    sendWeixin("微信", sdk::WechatScene::session);
}

void QNOperationalWebViewCTL::sendWeixinFriendShare()
{
    sendWeixin("微信朋友圈", sdk::WechatScene::timeline);
}

void QNOperationalWebViewCTL::sendWeixin(std::string const& shareType, int scene)
{
    // The install check comes before the deal check, so a missing WeChat shows the download prompt
    // even when no deal is stored.
    if (!sdk::Wechat::isInstalled()) {
        auto alert = ui::AlertView::create("", "您还没有安装微信，是否立即下载？", std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<QNOperationalWebViewCTL>(shared_from_this())),
            "取消", { "立即下载" });
        alert->setTag(weixinAlertTag);
        alert->show();
        return;
    }
    if (!m_deal)
        return;
    sdk::WechatSendMessageRequest request;
    request.textOnly = false;
    request.scene = scene;
    request.message.title = m_deal->title.value_or("");
    // The description repeats the title with the link, while webpageUrl is the link alone; both
    // use the same share type.
    request.message.description = sharedMsg(shareType);
    request.message.webpageUrl = outUrlString(m_deal->dealUrl.value_or(""), base::format("%d", m_deal->dealId), shareType);
    // The sheet closes before the thumbnail fetch, so it does not wait on the network.
    closeSheetIfUp();
    // The thumbnail comes over the network without blocking the main thread; without one the
    // message goes out bare.
    auto thumbUrl = net::Url::parse(m_deal->normalImageUrl.value_or(""));
    // Only http and https thumbnails are fetched; an empty url, an unparsable one or another
    // scheme sends the message at once without a thumbnail.
    if (!thumbUrl || !(thumbUrl->isScheme("http") || thumbUrl->isScheme("https"))) {
        sdk::Wechat::sendRequest(request);
        return;
    }
    auto download = net::FormRequest::create(thumbUrl);
    download->setMethod("GET");
    download->setReplyKind(net::ReplyKind::Picture);
    // Each callback captures its own copy of the request. A 2xx reply adds thumbData; a non-2xx
    // reply or a failure sends it without.
    download->setCompletionCallback([request](std::shared_ptr<net::FormRequest> const& finished) mutable {
        if (finished->statusCode() >= 200 && finished->statusCode() < 300)
            request.message.thumbData = finished->responseData();
        sdk::Wechat::sendRequest(request);
    });
    download->setFailureCallback([request](std::shared_ptr<net::FormRequest> const&) { sdk::Wechat::sendRequest(request); });
    download->startAsynchronous();
}

void QNOperationalWebViewCTL::sendSMS()
{
    // When the device cannot send text, no composer appears and nothing is shown.
    if (!sdk::SmsComposer::canSendText())
        return;
    auto composer = sdk::SmsComposer::create();
    composer->setBody(sharedMsg("短信"));
    composer->setRecipients({ " " });
    composer->setComposeDelegate(std::static_pointer_cast<sdk::SmsComposerDelegate>(std::static_pointer_cast<QNOperationalWebViewCTL>(shared_from_this())));
    // The result comes back in smsComposerDidFinish, which also dismisses the composer.
    presentViewController(composer, true);
}

void QNOperationalWebViewCTL::sendEmail()
{
    // Unlike SMS, a device with no mail account gets an alert explaining why.
    if (!sdk::MailComposer::canSendMail()) {
        ui::AlertView::create("无法发送邮件", "您还没有添加邮箱账户,请去系统设置中添加邮箱账户", {}, "好的")->show();
        return;
    }
    auto composer = sdk::MailComposer::create();
    composer->setSubject("分享淘宝折扣精选(Karvo)");
    composer->setMessageBody(sharedMsg("电子邮件"), false);
    composer->setComposeDelegate(std::static_pointer_cast<sdk::MailComposerDelegate>(std::static_pointer_cast<QNOperationalWebViewCTL>(shared_from_this())));
    presentViewController(composer, true);
}

void QNOperationalWebViewCTL::showSendFailed()
{
    ui::AlertView::create(sendFailedTitle, sendFailedMessage, {}, "确定")->show();
}

void QNOperationalWebViewCTL::smsComposerDidFinish(sdk::SmsComposer&, sdk::SmsComposeResult result)
{
    // Results other than sent and failed, such as cancelled, only dismiss, with no tip.
    if (result == sdk::SmsComposeResult::Sent)
        kd::showTextTip(*this, "短信发送成功");
    else if (result == sdk::SmsComposeResult::Failed)
        showSendFailed();
    dismissViewController(true);
}

void QNOperationalWebViewCTL::mailComposerDidFinish(sdk::MailComposer&, sdk::MailComposeResult result, std::optional<std::string> const&)
{
    // Saved and sent each get their own tip, failed gets the alert, and anything else only
    // dismisses.
    if (result == sdk::MailComposeResult::Saved)
        kd::showTextTip(*this, "邮件已保存");
    else if (result == sdk::MailComposeResult::Sent)
        kd::showTextTip(*this, "邮件发送成功");
    else if (result == sdk::MailComposeResult::Failed)
        showSendFailed();
    dismissViewController(true);
}

void QNOperationalWebViewCTL::sinaWeiboSuccessNotifyCation()
{
    closeSheetIfUp();
    kd::showSuccessTip(*this, "新浪微博分享成功");
    // The Sina, Tencent and QQ Zone callbacks log codes "1", "2" and "8".
    logShare("1");
}

void QNOperationalWebViewCTL::tencentWeiboSuccessNotifyCation()
{
    closeSheetIfUp();
    kd::showSuccessTip(*this, "腾讯微博分享成功");
    logShare("2");
}

void QNOperationalWebViewCTL::qzoneSuccessNotifyCation()
{
    closeSheetIfUp();
    kd::showSuccessTip(*this, "QQ空间分享成功");
    logShare("8");
}

void QNOperationalWebViewCTL::renrenSuccessNotifyCation()
{
    closeSheetIfUp();
    // Renren shows its tip but logs no share.
    kd::showSuccessTip(*this, "人人网分享成功");
}

void QNOperationalWebViewCTL::addUserScoreFinish(base::Value const& reply)
{
    kd::hideTip(*this);
    auto const& result = reply["result"];
    // A missing status, or any non-zero one, shows nothing after the tip is hidden. Status 0 with
    // operation_score 5 shows the message with 5.
    if (result["status"].isNilOrNull() || result["status"].toInt64() != 0)
        return;
    kd::showSuccessTip(*this, base::format("分享成功，获赠%d个积分", result["operation_score"].toInt()));
}

void QNOperationalWebViewCTL::alertViewClickedButtonAtIndex(ui::AlertView&, int index)
{
    // A tap on button index 1 opens WeChat's install url, whatever the alert's tag is.
    if (index == 1)
        ui::Application::shared().openExternal(sdk::Wechat::installUrl());
}

} // namespace app
