#include "app/startup/push/QNPushManage.h"

#include "app/account/records/KDUserVo.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"

namespace app {

namespace {

constexpr char const* alertButtonTitle = "确定";

} // namespace

std::shared_ptr<QNPushManage> QNPushManage::create()
{
    std::shared_ptr<QNPushManage> manager(new QNPushManage);
    manager->m_aPNSApi = KDApnsApi::create();
    manager->m_aPNSApi->setDelegate(std::weak_ptr<QNPushManage>(manager));
    auto const base = kd::HostTable::shared().baseUrl(hostRole);
    manager->m_aPNSApi->setBaseURLApnsProviderAddToken(base);
    manager->m_aPNSApi->setBaseURLPushLoginLogout(base);
    return manager;
}

void QNPushManage::sendToken(std::optional<std::string> const& token, int pushType)
{
    if (!token)
        return;
    auto state = VelmoDataModelSingleton::sharedInstance();
    // NOTE: a device id or product the app state lacks goes out empty.
    base::Dictionary values {
        { "macAddress", state->macAddress().value_or(std::string()) },
        { "deviceToken", *token },
        { "product", state->product().value_or(std::string()) },
        { "platform", base::DeviceProfile::current()->model },
        { "recievemsg", pushType == pushTypeDeclined ? "0" : "1" },
        { "userRole", state->getUserRole().value_or(std::string()) },
        { "userType", state->userType() },
    };
    if (auto const& user = state->user(); user && user->userId)
        values.set("userId", *user->userId);
    m_aPNSApi->sendDeviceToken(values);
}

void QNPushManage::sendDeviceTokenFinish(base::Dictionary const& reply)
{
    if (reply.get("status").toInt() != 0)
        return;
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->setDeviceTokenSendOk(true);
    state->archive();
}

void QNPushManage::showPush(base::Dictionary const& payload, bool active)
{
    ui::Application::shared().setApplicationIconBadgeNumber(0);

    auto const messageId = payload.get("i").toText();
    auto usageLog = QNUGCSingleton::sharedInstance();
    usageLog->paramsLog("poll", base::Dictionary { { "d", messageId } });
    if (!active)
        usageLog->paramsLog("pc", base::Dictionary { { "d", messageId } });
    usageLog->commitLog(true);

    // An alert that is not text (a dictionary) counts as none.
    auto const& alert = payload.get("aps")["alert"];
    auto message = alert.isText() ? kd::trim(alert.text()) : std::string();
    if (message.empty())
        message = payload.get("m").toText();
    if (!active || message.empty())
        return;
    ui::AlertView::create("", message, {}, alertButtonTitle)->show();
}

void QNPushManage::clearRemoteNotification(ui::Application& application, bool fore)
{
    if (application.applicationIconBadgeNumber() >= 1)
        application.setApplicationIconBadgeNumber(0);
    if (!fore)
        return;
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
}

} // namespace app
