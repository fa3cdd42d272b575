// The framework layer of the test support: its class registrations and the resets of its
// singletons. Nothing of the app is linked.

#include "tests/support/framework/FrameworkTestSupport.h"
#include "framework/Core/CoreClasses.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/ImageCache.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/KDUI/KDUIClasses.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "framework/Network/NetworkClasses.h"
#include "framework/share/KDShareQQBaseModel.h"
#include "framework/share/ShareClasses.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestMain.h"

namespace testing_support {

void resetFramework()
{
    kd::KDURLCache::resetForTesting();
    kd::KDFileUtil::resetForTesting();
    kd::ImageCache::resetForTesting();
    kd::HostTable::resetForTesting();
    kd::KDBaseNetworkApi::resetForTesting();
    kd::KDNetworkApiAdapter::resetForTesting();
    kd::KDNetworkWrapperAdapter::resetForTesting();
    kd::KDPageChromeViews::resetForTesting();
    kd::KDShareQQBaseModel::resetForTesting();
}

void registerFrameworkClasses()
{
    registerPlatformClasses();
    kd::registerCoreClasses();
    kd::registerNetworkClasses();
    kd::registerKDUIClasses();
    kd::registerShareClasses();
}

} // namespace testing_support
