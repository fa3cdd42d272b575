/*
 * Runs the SMS and e-mail shares through the system composers. Each sendContent hands its
 * arguments to the base model and takes the share record from params["shareVo"]. It then fills a
 * composer, makes itself the composer's delegate and shows it. The composer's finish callback
 * picks the success or failure callback with a message, then dismisses the composer.
 */
#include "framework/share/KDShareComposerModels.h"

#include "framework/share/KDShareVo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace kd {

namespace {

base::Value messageResult(char const* text)
{
    // The callbacks' result is a dictionary holding only the text under messageKey.
    return base::Dictionary { { KDShareBaseModel::messageKey, text } };
}

void normalKeyWindow()
{
    if (auto window = ui::Application::shared().keyWindow())
        window->setWindowLevel(ui::WindowLevel::Normal);
}

} // namespace

void KDShareSMSModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::sendContent(params, std::move(completion), std::move(failure));
    auto record = params["shareVo"];
    // Anything under "shareVo" that is not a KDShareVo object leaves the record null, and the text
    // empty.
    setShareVo(record.isObject() ? std::dynamic_pointer_cast<KDShareVo>(record.object()) : nullptr);
    normalKeyWindow();
    auto const& vo = shareVo();
    auto body = vo ? vo->message.value_or("") : std::string();
    auto url = vo ? vo->shareUrl.value_or("") : std::string();
    if (!url.empty() && body.find(url) == std::string::npos)
        body += " " + url;
    // On a device that can't send texts, neither callback ever fires.
    if (!sdk::SmsComposer::canSendText())
        return;
    auto composer = sdk::SmsComposer::create();
    composer->setBody(body);
    if (base::DeviceProfile::current()->systemVersionNumber() < 7)
        composer->setRecipients({});
    composer->setComposeDelegate(std::static_pointer_cast<sdk::SmsComposerDelegate>(base::sharedFrom(this)));
    popViewCTL(composer);
}

void KDShareSMSModel::smsComposerDidFinish(sdk::SmsComposer& composer, sdk::SmsComposeResult result)
{
    // Keeps the model alive through the callbacks, which may drop its last owner.
    auto protector = shared_from_this();
    switch (result) {
    // Only Sent is a success; a cancelled message goes to the failure callback.
    case sdk::SmsComposeResult::Sent:
        completionCallBack(messageResult("短信发送成功"));
        break;
    case sdk::SmsComposeResult::Failed:
        failureCallBack(messageResult("短信发送失败"));
        break;
    case sdk::SmsComposeResult::Cancelled:
        failureCallBack(messageResult("未发送短信"));
        break;
    default:
        failureCallBack(messageResult("未知错误"));
        break;
    }
    composer.dismissViewController(/*animated=*/true);
}

void KDShareMailModel::sendContent(base::Value const& params, Callback completion, Callback failure)
{
    KDShareBaseModel::sendContent(params, std::move(completion), std::move(failure));
    auto record = params["shareVo"];
    setShareVo(record.isObject() ? std::dynamic_pointer_cast<KDShareVo>(record.object()) : nullptr);
    normalKeyWindow();
    auto const& vo = shareVo();
    auto composer = sdk::MailComposer::create();
    composer->setComposeDelegate(std::static_pointer_cast<sdk::MailComposerDelegate>(base::sharedFrom(this)));
    // A missing record or field gives an empty subject and body.
    composer->setSubject(vo ? vo->title.value_or("") : "");
    composer->setMessageBody(vo ? vo->message.value_or("") : "", /*isHtml=*/false);
    composer->setToRecipients({ "" });
    composer->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    popViewCTL(composer);
}

void KDShareMailModel::mailComposerDidFinish(sdk::MailComposer& composer, sdk::MailComposeResult result, std::optional<std::string> const&)
{
    auto protector = shared_from_this();
    switch (result) {
    case sdk::MailComposeResult::Cancelled:
        failureCallBack(messageResult("未发送邮件"));
        break;
    // A saved draft and a sent mail both reach the completion callback; Cancelled and Failed reach
    // the failure one.
    case sdk::MailComposeResult::Saved:
        completionCallBack(messageResult("邮件已保存"));
        break;
    case sdk::MailComposeResult::Sent:
        completionCallBack(messageResult("邮件发送成功"));
        break;
    case sdk::MailComposeResult::Failed:
        failureCallBack(messageResult("邮件发送失败"));
        break;
    default:
        failureCallBack(messageResult("未知错误"));
        break;
    }
    composer.dismissViewController(/*animated=*/true);
}

} // namespace kd
