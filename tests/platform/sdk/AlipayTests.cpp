#include "platform/base/RunLoop.h"
#include "platform/sdk/Alipay.h"
#include "tests/support/TestFixture.h"

namespace {

using sdk::Alipay;

class AlipayTest : public testing_support::MirelleTest { };

TEST_F(AlipayTest, ResultsReachTheirPaymentsInOrderThroughTheMainLoopUntouched)
{
    auto& alipay = Alipay::shared();
    std::vector<std::string> results;
    auto record = [&](std::string const& text) { results.push_back(text); };

    alipay.scriptResult(R"({"ResultStatus":"9000","memo":""})");
    alipay.pay(R"(partner="2088"&sign="a%2Bb")", "karvoalipay", record);
    alipay.pay("order 2", "karvoalipay", record);
    alipay.pay("order 3", "karvoalipay", nullptr);
    EXPECT_TRUE(results.empty()) << "never inside the call that paid";
    EXPECT_EQ(alipay.unansweredCount(), 2u);

    alipay.scriptResult("resultStatus={6001};memo={用户中途取消}");
    alipay.scriptResult(R"({"ResultStatus":4000})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string> { R"({"ResultStatus":"9000","memo":""})", "resultStatus={6001};memo={用户中途取消}" }));
    EXPECT_EQ(alipay.unansweredCount(), 0u);

    ASSERT_EQ(alipay.payments().size(), 3u);
    EXPECT_EQ(alipay.payments()[0].orderText, R"(partner="2088"&sign="a%2Bb")");
    EXPECT_EQ(alipay.payments()[0].returnScheme, "karvoalipay");
}

} // namespace
