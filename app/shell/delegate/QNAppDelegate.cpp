#include "app/shell/delegate/QNAppDelegate.h"

#include "app/core/AppSecrets.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/shell/InstallApp.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "app/shell/navigation/VelmoNavigationVCL.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/records/VelmoInfoPlistVo.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Url.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace app {

namespace {

// The system's text form of a device token: "<" and groups of four bytes in lower-case hex
// separated by blanks, then ">".
std::string tokenDescription(base::Data const& token)
{
    std::string text = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += ' ';
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", token[i]);
        text += digits;
    }
    return text + ">";
}

std::string tokenDigits(std::string description)
{
    auto const first = description.find_first_not_of("<>");
    auto const last = description.find_last_not_of("<>");
    description = first == std::string::npos ? std::string() : description.substr(first, last - first + 1);
    std::erase(description, ' ');
    return description;
}

} // namespace

std::shared_ptr<QNAppDelegate> QNAppDelegate::create()
{
    auto delegate = std::make_shared<QNAppDelegate>();
    delegate->init();
    return delegate;
}

void QNAppDelegate::init()
{
    installApp();
    // The usage log is made early so that the first screens' events have somewhere to go.
    QNUGCSingleton::sharedInstance();
    m_steps.push_back("installApp");
    registerApp();
    m_appHandler = std::make_shared<VelmoAppHandler>();
    m_steps.push_back("appHandler");
    VelmoUtil::saveAppStartDate();
    m_steps.push_back("saveAppStartDate");
    // The header goes to the network layer before the app's first request.
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->getHeaderVo();
    kd::KDBaseNetworkApi::setLLogAnalysisBaseHeader(state->headerVo());
    m_steps.push_back("header");
    m_pushManage = QNPushManage::create();
    m_steps.push_back("pushManage");
}

void QNAppDelegate::registerApp()
{
    // The vendors' debug output stays off outside debug builds.
#ifndef NDEBUG
    sdk::Weibo::enableDebugMode(true);
#endif
    if (auto key = AppSecrets::shared().value(weiboAppKeySetting))
        sdk::Weibo::registerApp(*key);
    m_steps.push_back("weibo");
    auto const& info = VelmoDataModelSingleton::sharedInstance()->infoPlistVo();
    sdk::Wechat::registerApp(info && info->weixin ? *info->weixin : std::string());
    m_steps.push_back("wechat");
}

void QNAppDelegate::showNotification(base::Dictionary const& payload)
{
    if (m_pushManage)
        m_pushManage->showPush(payload, /*active=*/false);
}

void QNAppDelegate::initNotification(ui::Application& application)
{
    application.setApplicationIconBadgeNumber(0);
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->isAcceptNotification()) {
        auto profile = base::DeviceProfile::current();
        if (profile && profile->systemVersionNumber() >= 8.0) {
            application.registerUserNotificationSettings(notificationTypes);
            application.registerForRemoteNotifications();
        } else {
            application.registerForRemoteNotificationTypes(notificationTypes);
        }
        return;
    }
    application.unregisterForRemoteNotifications();
    m_pushManage->sendToken(state->apnsDeviceToken(), QNPushManage::pushTypeDeclined);
}

void QNAppDelegate::versionBookkeeping()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    std::string const old = state->oldCurrVersion().value_or("");
    std::string const current = state->currentVersion().value_or("");
    if (old.empty())
        VelmoConfigManage().saveAppInstallUpdateDate(base::Date::now());
    if (old.empty() || current != old) {
        VelmoConfigManage().saveUpdateNeverAsk(false);
        base::UserDefaults::standard().set("launchCount", 0);
    }
}

bool QNAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application, base::Dictionary const& options)
{
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(statusBarLightContent);
    m_steps.push_back("statusBar");

    versionBookkeeping();
    m_steps.push_back("version");

    m_window = ui::Window::create(ui::Screen::main().bounds());
    auto home = VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", std::string("QNHomeTabVCL"));
    auto root = VelmoNavigationVCL::create(home);
    root->setCanDragBack(true);
    m_window->setRootViewController(root);
    m_window->makeKeyAndVisible();
    m_steps.push_back("window");

    if (auto payload = options.find(ui::Application::launchOptionsRemoteNotificationKey); payload && payload->isDictionary()) {
        application.setApplicationIconBadgeNumber(1);
        application.setApplicationIconBadgeNumber(0);
        base::RunLoop::main().postDelayed(
            launchNotificationDelay,
            [weak = base::weakFrom(this), shown = payload->dictionary()] {
                if (auto self = weak.lock())
                    self->showNotification(shown);
            },
            this);
        m_steps.push_back("launchNotification");
    }

    initNotification(application);
    m_steps.push_back("notifications");

    if (auto key = AppSecrets::shared().value(analyticsAppKeySetting))
        sdk::Analytics::start(*key);
    m_steps.push_back("analytics");

    application.setApplicationSupportsShakeToEdit(true);
    m_steps.push_back("shakeToEdit");
    return true;
}

void QNAppDelegate::applicationDidBecomeActive(ui::Application& application)
{
    m_pushManage->clearRemoteNotification(application, /*fore=*/false);
    auto log = QNUGCSingleton::sharedInstance();
    log->paramsLog("r", base::Dictionary { { "n", "launch" } });
    log->commitLog(/*immediate=*/true);
}

void QNAppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application, base::Dictionary const& payload)
{
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
    m_pushManage->showPush(payload, application.applicationState() == ui::ApplicationState::Active);
}

void QNAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, base::Data const& token)
{
    auto digits = tokenDigits(tokenDescription(token));
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->apnsDeviceToken(digits);
    state->archive();
    m_pushManage->sendToken(digits, QNPushManage::pushTypeAccepting);
}

bool QNAppDelegate::applicationOpenURLSourceApplicationAnnotation(ui::Application&, std::string const& url,
    std::string const& sourceApplication, base::Value const&)
{
    if (auto parsed = net::Url::parse(url))
        m_appHandler->handleOpenURL(parsed, sourceApplication);
    return true;
}

bool QNAppDelegate::applicationHandleOpenURL(ui::Application&, std::string const& url)
{
    if (auto parsed = net::Url::parse(url))
        m_appHandler->handleOpenURL(parsed);
    return true;
}

} // namespace app
