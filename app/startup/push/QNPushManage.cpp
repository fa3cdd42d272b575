/*
 * The app's own push manager. create wires up a KDApnsApi whose delegate is a weak pointer to the
 * manager, so the manager must come from create and be kept alive by its owner for replies to
 * reach it. Tokens go out as the shared report fields, and an accepted reply sets the app state's
 * token flag. Each pushed message is logged and, in front, may be shown as an alert.
 */
#include "app/startup/push/QNPushManage.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/push/PushSupport.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace app {

namespace {

constexpr char const* alertButtonTitle = "确定";

} // namespace

std::shared_ptr<QNPushManage> QNPushManage::create()
{
    std::shared_ptr<QNPushManage> manager(new QNPushManage);
    manager->m_aPNSApi = KDApnsApi::create();
    // The delegate is held weakly because the manager owns the API object; a strong pointer would
    // make a cycle.
    manager->m_aPNSApi->setDelegate(std::weak_ptr<QNPushManage>(manager));
    push::pointAt(*manager->m_aPNSApi, hostRole);
    return manager;
}

void QNPushManage::sendToken(std::optional<std::string> const& token, int pushType)
{
    if (token)
        m_aPNSApi->sendDeviceToken(push::deviceTokenFields(*token, pushType == pushTypeDeclined));
}

void QNPushManage::sendDeviceTokenFinish(base::Dictionary const& reply)
{
    // Any non-zero status is only logged; the flag and the archive stay untouched.
    if (reply.get("status").toInt() != 0) {
        base::logLine("Push: the device token was refused (status " + reply.get("status").toText() + ")");
        return;
    }
    base::logLine("Push: the device token is registered");
    auto state = VelmoDataModelSingleton::sharedInstance();
    // Only an accepted reply sets the flag and writes the state.
    state->setDeviceTokenSendOk(true);
    state->archive();
}

void QNPushManage::showPush(base::Dictionary const& payload, bool active)
{
    ui::Application::shared().setApplicationIconBadgeNumber(0);

    auto const messageId = payload.get("i").toText();
    base::logLine("Push: message \"" + messageId + (active ? "\" arrived in front" : "\" opened the app"));
    auto usageLog = QNUGCSingleton::sharedInstance();
    usageLog->paramsLog("poll", base::Dictionary { { "d", messageId } });
    // "pc" is added only when the message opened the app, and commitLog(true) then sends both
    // entries together.
    if (!active)
        usageLog->paramsLog("pc", base::Dictionary { { "d", messageId } });
    usageLog->commitLog(true);

    // An alert that is not text (a dictionary) counts as none.
    auto const& alert = payload.get("aps")["alert"];
    // The aps alert takes precedence over "m". A blank alert after trimming falls back to "m",
    // which is not trimmed.
    auto message = alert.isText() ? kd::trim(alert.text()) : std::string();
    if (message.empty())
        message = payload.get("m").toText();
    // A message is shown only when it arrives in front; a message that opened the app shows
    // nothing.
    if (!active || message.empty())
        return;
    ui::AlertView::create("", message, {}, alertButtonTitle)->show();
}

void QNPushManage::clearRemoteNotification(ui::Application& application, bool fore)
{
    push::clearBadge(application, fore);
}

} // namespace app
