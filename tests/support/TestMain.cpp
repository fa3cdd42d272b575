/*
 * Entry point shared by test programs: GoogleTest parses its flags first, then the layer's install
 * callback runs, then every test; registerPlatformClasses registers the five platform libraries'
 * classes.
 */
#include "tests/support/TestMain.h"

#include "platform/base/BaseClasses.h"
#include "platform/net/NetClasses.h"
#include "platform/sdk/SdkClasses.h"
#include "platform/store/StoreClasses.h"
#include "platform/ui/UiClasses.h"

#include <gtest/gtest.h>

namespace testing_support {

int runTests(int argc, char** argv, std::function<void()> const& install)
{
    ::testing::InitGoogleTest(&argc, argv);
    // An empty callback is allowed and skipped.
    if (install)
        install();
    return RUN_ALL_TESTS();
}

void registerPlatformClasses()
{
    base::registerBaseClasses();
    net::registerNetClasses();
    store::registerStoreClasses();
    ui::registerUiClasses();
    sdk::registerSdkClasses();
}

} // namespace testing_support
