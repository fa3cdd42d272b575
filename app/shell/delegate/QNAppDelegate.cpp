/*
 * Runs the app delegate's life cycle. The creation steps run once through init, whether they come
 * from create or from the launch callback. Launch then keeps the version bookkeeping, builds the
 * window and registers for pushes. Later callbacks route pushes, the device token and incoming
 * URLs to the push manager and URL handler that only init makes, so init must have run before any
 * of them.
 */
#include "app/shell/delegate/QNAppDelegate.h"

#include "app/core/AppSecrets.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Url.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr int notificationTypes = 7; // badge, sound and alert
constexpr double launchNotificationDelay = 2.0;
// Turns the token's description into a bare string: angle brackets are trimmed from the ends, then
// every space is removed, so "<ab12 cd34>" becomes "ab12cd34".
std::string tokenText(base::Data const& token)
{
    auto text = base::trim(base::Value(token).description(), "<>");
    std::erase(text, ' ');
    return text;
}

} // namespace

std::shared_ptr<QNAppDelegate> QNAppDelegate::create()
{
    auto delegate = std::make_shared<QNAppDelegate>();
    delegate->init();
    return delegate;
}

void QNAppDelegate::registerApp()
{
    sdk::Weibo::enableDebugMode(true);
    // Each library is registered only when its key is present: the Weibo key from AppSecrets and
    // the WeChat id from the stored info plist record. A missing key is skipped without a message.
    if (auto key = AppSecrets::shared().value(weiboAppKeySetting))
        sdk::Weibo::registerApp(*key);
    auto const& info = VelmoDataModelSingleton::sharedInstance()->versions().infoPlistVo;
    if (info && info->weixin)
        sdk::Wechat::registerApp(*info->weixin);
}

void QNAppDelegate::init()
{
    // The guard turns a second call into a no-op, such as the call from
    // applicationDidFinishLaunchingWithOptions after create.
    if (m_initialised)
        return;
    m_initialised = true;
    registerApp();
    m_appHandler = std::make_shared<VelmoAppHandler>();
    VelmoUtil::saveAppStartDate();
    auto state = VelmoDataModelSingleton::sharedInstance();
    // getHeaderVo runs before versions().headerVo is read and handed to the base network API on
    // the next line.
    state->getHeaderVo();
    kd::KDBaseNetworkApi::setLLogAnalysisBaseHeader(state->versions().headerVo);
    m_pushManage = QNPushManage::create();
}

void QNAppDelegate::showNotification(base::Dictionary const& payload)
{
    // The second argument is false here, while the live-arrival path passes whether the app is
    // active.
    m_pushManage->showPush(payload, false);
}

void QNAppDelegate::initNotification(ui::Application& application)
{
    // The badge is cleared on every call, whether notifications are switched on or off.
    application.setApplicationIconBadgeNumber(0);
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->switches().acceptNotification) {
        // The system version string is compared as a number. Version 8.0 and later use the
        // settings call followed by registration, earlier systems the single types call, and both
        // use the same mask.
        if (base::toDouble(base::DeviceProfile::current()->systemVersion) >= 8.0) {
            application.registerUserNotificationSettings(notificationTypes);
            application.registerForRemoteNotifications();
        } else {
            application.registerForRemoteNotificationTypes(notificationTypes);
        }
        return;
    }
    // With notifications switched off, the app unregisters and sends the stored token with flag 1,
    // where a fresh token is sent with 0.
    application.unregisterForRemoteNotifications();
    m_pushManage->sendToken(state->apnsDeviceToken(), 1);
}

bool QNAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application, base::Dictionary const& options)
{
    // A delegate made by name by the platform runs its creation steps here, before anything else.
    init();
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(1);

    auto state = VelmoDataModelSingleton::sharedInstance();
    // Missing versions count as empty strings. On first install (old empty) the install date is
    // saved and update-never-ask is reset. On an upgrade, say from 2.1 to 2.2, update-never-ask is
    // reset and launchCount is set to 0. launchCount is also zeroed on first install unless
    // current is empty too. With the same version nothing changes.
    auto const old = state->versions().oldCurrVersion.value_or("");
    auto const current = state->versions().currentVersion.value_or("");
    if (old.empty())
        VelmoConfigManage().saveAppInstallUpdateDate(base::Date::now());
    if (old.empty() || current != old) {
        VelmoConfigManage().saveUpdateNeverAsk(false);
        if (current != old)
            base::UserDefaults::standard().set("launchCount", 0);
    }

    // The window fills the main screen, and its root is the Main storyboard's tab container inside
    // a drag-back navigation controller. The window is made key and visible before any launch push
    // is scheduled.
    m_window = ui::Window::create(ui::Screen::main().bounds());
    auto tabs = VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeTabVCL");
    auto root = VelmoNavigationVCL::create(tabs);
    root->setCanDragBack(true);
    m_window->setRootViewController(root);
    m_window->makeKeyAndVisible();

    auto const& payload = options.get(ui::Application::launchOptionsRemoteNotificationKey);
    if (payload.isDictionary()) {
        // Setting the badge to 1 and then 0 clears it, the same pair used when a push arrives
        // live.
        application.setApplicationIconBadgeNumber(1);
        application.setApplicationIconBadgeNumber(0);
        // The launch push is shown after launchNotificationDelay seconds. The callback is weakly
        // bound to this delegate and carries its own copy of the payload dictionary.
        base::RunLoop::main().postDelayed(launchNotificationDelay,
            base::bindWeak(this, [payload = payload.dictionary()](auto const& self) {
                self->showNotification(payload);
            }));
    }
    // Push registration follows the scheduling of the launch push, and analytics starts only when
    // its key is configured.
    initNotification(application);
    if (auto key = AppSecrets::shared().value(analyticsAppKeySetting))
        sdk::Analytics::start(*key);
    application.setApplicationSupportsShakeToEdit(true);
    return true;
}

void QNAppDelegate::applicationDidBecomeActive(ui::Application& application)
{
    // Each activation clears pending remote notifications, then logs a launch event and commits
    // the usage log.
    m_pushManage->clearRemoteNotification(application, false);
    auto log = QNUGCSingleton::sharedInstance();
    log->paramsLog("r", base::Dictionary { { "n", "launch" } });
    log->commitLog(true);
}

void QNAppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application, base::Dictionary const& payload)
{
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
    // The second argument tells showPush whether the app was active when the push arrived.
    m_pushManage->showPush(payload, application.applicationState() == ui::ApplicationState::Active);
}

void QNAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, base::Data const& token)
{
    // The cleaned token is stored and archived before it is sent, so initNotification can later
    // send the stored token when notifications are off.
    auto const text = tokenText(token);
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->apnsDeviceToken(text);
    state->archive();
    m_pushManage->sendToken(text, 0);
}

void QNAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&, std::string const& error)
{
    base::logLine("Push: no device token (" + error + ")");
}

bool QNAppDelegate::applicationOpenURLSourceApplicationAnnotation(ui::Application&, std::string const& url,
    std::string const& sourceApplication, base::Value const&)
{
    // Both URL entries pass every URL to the handler and return true, but only this one passes the
    // source application.
    m_appHandler->handleOpenURL(net::Url::parse(url), sourceApplication);
    return true;
}

bool QNAppDelegate::applicationHandleOpenURL(ui::Application&, std::string const& url)
{
    m_appHandler->handleOpenURL(net::Url::parse(url));
    return true;
}

} // namespace app
