/*
 * Entry point for the app's test programs. Before any test, installApp() runs once, and two hooks
 * are registered. resetApp is a reset hook that MirelleTest runs at the start and end of every
 * test. installApp is an install hook, run at the end of each SetUp after all resets. So every
 * test begins with the framework and app singletons cleared and the app installed afresh.
 */
#include "app/core/AppSecrets.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/categories/VelmoCategorySingleton.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/shell/InstallApp.h"
#include "app/startup/advert/VelmoStartSingleton.h"
#include "app/startup/crash/KDErrorLog.h"
#include "app/startup/location/KDGpsManagerV2.h"
#include "app/startup/reminders/VelmoStartSellSingleton.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/framework/FrameworkTestSupport.h"

namespace {

// Framework singletons are reset first, then the app's own.
void resetApp()
{
    testing_support::resetFramework();
    app::VelmoDataModelSingleton::resetForTesting();
    app::AppSecrets::resetForTesting();
    app::VelmoCoreDataSingleton::resetForTesting();
    app::QNUGCSingleton::resetForTesting();
    app::VelmoUGCSingleton::resetForTesting();
    app::VelmoForwardSingleton::resetForTesting();
    app::VelmoCategorySingleton::resetForTesting();
    app::KDGpsManager::resetForTesting();
    app::KDGpsManagerV2::resetForTesting();
    app::VelmoStartSellSingleton::resetForTesting();
    app::VelmoOpenGroupRemindSingleton::resetForTesting();
    app::KDErrorLog::resetForTesting();
    app::VelmoBackgroundServiceManage::resetForTesting();
    app::VelmoStartSingleton::resetForTesting();
}

} // namespace

// The main of the app's test programs: every test starts from the singletons reset and then
// installApp(), as the app delegate runs it.
int main(int argc, char** argv)
{
    // The callback runs after GoogleTest has parsed its flags and before any test, so the hooks
    // are in place for the first SetUp.
    return testing_support::runTests(argc, argv, [] {
        app::installApp();
        testing_support::MirelleTest::addResetHook(resetApp);
        testing_support::MirelleTest::addInstallHook(app::installApp);
    });
}
