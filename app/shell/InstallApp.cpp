/*
 * Wires the app together at start-up. It registers every library's classes in layer order, then
 * the storyboards, then hands the framework and screens the app's hooks as callbacks and
 * factories. runApp and launchApp both run installApp before the platform makes QNAppDelegate by
 * class name, so the delegate's class is registered by then. runApp serves the run loop and
 * returns the exit status; launchApp returns without serving it.
 */
#include "app/shell/InstallApp.h"

#include "app/account/AccountClasses.h"
#include "app/account/FirstOrderEntry.h"
#include "app/account/centre/QNPersonalCenterVCL.h"
#include "app/catalogue/CatalogueClasses.h"
#include "app/core/AppCoreClasses.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/DealListsClasses.h"
#include "app/envelopes/EnvelopesClasses.h"
#include "app/envelopes/mine/QNMyFendraMdoel.h"
#include "app/home/HomeClasses.h"
#include "app/navigation/NavigationClasses.h"
#include "app/orders/OrdersClasses.h"
#include "app/orders/firstorder/VelmoFirstOrderCheckerModel.h"
#include "app/orders/services/ScoreClasses.h"
#include "app/records/account/AccountRecordClasses.h"
#include "app/records/catalogue/CatalogueRecordClasses.h"
#include "app/records/orders/OrdersRecordClasses.h"
#include "app/records/share/ShareRecordClasses.h"
#include "app/records/startup/StartupRecordClasses.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/share/AppShareClasses.h"
#include "app/shell/ShellClasses.h"
#include "app/shell/ShellStoryboards.h"
#include "app/shell/WebCommandServices.h"
#include "app/shell/delegate/QNAppDelegate.h"
#include "app/startup/StartupClasses.h"
#include "app/startup/services/VelmoStartManage.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/views/ViewsClasses.h"
#include "app/views/tips/VelmoPageChromeViews.h"
#include "app/web/WebClasses.h"
#include "framework/Core/CoreClasses.h"
#include "framework/KDUI/KDUIClasses.h"
#include "framework/Network/NetworkClasses.h"
#include "framework/share/ShareClasses.h"
#include "platform/base/BaseClasses.h"
#include "platform/base/ClassRegistry.h"
#include "platform/net/NetClasses.h"
#include "platform/sdk/SdkClasses.h"
#include "platform/store/StoreClasses.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiClasses.h"

namespace app {

void registerAllClasses()
{
    // Lower layers first; the order inside a layer doesn't matter to the registry.
    base::registerBaseClasses();
    net::registerNetClasses();
    store::registerStoreClasses();
    ui::registerUiClasses();
    sdk::registerSdkClasses();

    kd::registerCoreClasses();
    kd::registerNetworkClasses();
    kd::registerKDUIClasses();
    kd::registerShareClasses();

    // registerShareRecordClasses pairs VelmoShareVo with kd::KDShareVo, so it follows the
    // framework's share classes registered just above.
    registerCatalogueRecordClasses();
    registerAccountRecordClasses();
    registerOrdersRecordClasses();
    registerShareRecordClasses();
    registerStartupRecordClasses();
    registerCoreClasses();
    registerViewsClasses();
    registerCatalogueClasses();
    registerNavigationClasses();
    registerAccountClasses();
    registerStartupClasses();
    registerShareClasses();
    registerDealListsClasses();
    registerEnvelopesClasses();
    registerHomeClasses();
    registerScoreClasses();
    registerShellClasses();
    registerWebClasses();
    registerOrdersClasses();
}

void installApp()
{
    registerAllClasses();
    // Storyboards are registered after the classes that their scene factories open by name.
    registerShellStoryboards();
    VelmoDataModelSingleton::installHooks();
    VelmoPageChromeViews::install();
    // Navigation gets a logger that forwards each event name to the usage log's paramsLog.
    installNavigation([](std::string const& event) { QNUGCSingleton::sharedInstance()->paramsLog(event); });
    // The personal centre gets a pair of functions: one makes the balance model, the other reads
    // the account balance from it. The cast assumes the model passed in is the kind the first
    // function made.
    QNPersonalCenterVCL::setBalanceModel({
        [] { return std::static_pointer_cast<kd::KDModel>(QNMyFendraMdoel::create()); },
        [](kd::KDModel const& model) { return static_cast<QNMyFendraMdoel const&>(model).acountbalance(); },
    });
    installWebBridgeHosts();
    installWebCommandServices();
    QNPersonalCenterVCL::setFavoriteSynchronizer([](VelmoFavoriteModel& model) { model.synchronizationFavorite(); });
    // Resetting the first-order entry makes a fresh checker and tells it the entry state is true.
    setFirstOrderEntryReset([] { VelmoFirstOrderCheckerModel::create()->notifyEntryState(true); });
    // Each start-up loader gets a checker of its own: a loader's new check cancels only its own
    // last trade list request.
    VelmoStartManage::setFirstOrderCheckerFactory([] { return VelmoFirstOrderCheckerModel::create(); });
}

int runApp(int argc, char** argv)
{
    installApp();
    // Like applicationMain in AppMain, but it first runs the full installApp instead of only the
    // shell class registrations.
    return ui::Application::main(argc, argv, QNAppDelegate::staticClassName());
}

bool launchApp(base::Dictionary const& options)
{
    installApp();
    return ui::Application::shared().launch(QNAppDelegate::staticClassName(), options);
}

} // namespace app
