// Resets of the framework's and the app's singletons, run by every test of those layers. This
// file is linked (as objects) into their test programs only, so the platform's tests don't pull
// in the layers above them.

#include "app/core/AppSecrets.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/QNUGCSingleton.h"
#include "app/startup/VelmoUGCSingleton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/ImageCache.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "tests/support/TestFixture.h"

namespace {

struct AppResets {
    AppResets()
    {
        testing_support::MirelleTest::addResetHook([] {
            kd::KDURLCache::resetForTesting();
            kd::KDFileUtil::resetForTesting();
            kd::ImageCache::resetForTesting();
            kd::HostTable::resetForTesting();
            kd::KDBaseNetworkApi::resetForTesting();
            kd::KDNetworkApiAdapter::resetForTesting();
            kd::KDNetworkWrapperAdapter::resetForTesting();
            kd::KDPageChromeViews::resetForTesting();
            app::VelmoDataModelSingleton::resetForTesting();
            app::AppSecrets::resetForTesting();
            app::VelmoCoreDataSingleton::resetForTesting();
            app::QNUGCSingleton::resetForTesting();
            app::VelmoUGCSingleton::resetForTesting();
        });
    }
};

AppResets const registration;

} // namespace
