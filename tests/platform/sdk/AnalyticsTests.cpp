#include "platform/sdk/Analytics.h"
#include "tests/support/TestFixture.h"

namespace {

using sdk::Analytics;

class AnalyticsTest : public testing_support::MirelleTest { };

TEST_F(AnalyticsTest, EveryCallIsLoggedInOrder)
{
    Analytics::start("app-key");
    Analytics::beginPageView("QNShakeVCL");
    Analytics::endPageView("QNShakeVCL");
    Analytics::beginPageView("QNHomeVCL");
    using Call = Analytics::Call;
    EXPECT_EQ(Analytics::calls(), (std::vector<Call> { { "start", "app-key" }, { "beginPageView", "QNShakeVCL" }, { "endPageView", "QNShakeVCL" }, { "beginPageView", "QNHomeVCL" } }));
}

} // namespace
