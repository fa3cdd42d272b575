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

    // No payment waits yet, so the first pay call takes this result.
    alipay.scriptResult(R"({"ResultStatus":"9000","memo":""})");
    alipay.pay(R"(partner="2088"&sign="a%2Bb")", "karvoalipay", record);
    alipay.pay("order 2", "karvoalipay", record);
    alipay.pay("order 3", "karvoalipay", nullptr);
    EXPECT_TRUE(results.empty()) << "never inside the call that paid";
    // Order 1 already took the early result, so orders 2 and 3 are left waiting.
    EXPECT_EQ(alipay.unansweredCount(), 2u);

    alipay.scriptResult("resultStatus={6001};memo={用户中途取消}");
    // This result goes to order 3, whose callback is null. Nothing is recorded, but the payment
    // still counts as answered.
    alipay.scriptResult(R"({"ResultStatus":4000})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string> { R"({"ResultStatus":"9000","memo":""})", "resultStatus={6001};memo={用户中途取消}" }));
    EXPECT_EQ(alipay.unansweredCount(), 0u);

    // All three orders are kept, with their order text and return scheme exactly as passed.
    ASSERT_EQ(alipay.payments().size(), 3u);
    EXPECT_EQ(alipay.payments()[0].orderText, R"(partner="2088"&sign="a%2Bb")");
    EXPECT_EQ(alipay.payments()[0].returnScheme, "karvoalipay");
}

// A driver answers a chosen payment (the one handed over last); the others keep waiting and
// take the next results in their order.
TEST_F(AlipayTest, AResultForOnePaymentLeavesTheOthersWaiting)
{
    auto& alipay = Alipay::shared();
    std::vector<std::string> results;
    alipay.pay("order 1", "karvoalipay", [&](std::string const& text) { results.push_back("1 " + text); });
    alipay.pay("order 2", "karvoalipay", [&](std::string const& text) { results.push_back("2 " + text); });
    auto const first = alipay.payments()[0].arrival;
    auto const second = alipay.payments()[1].arrival;
    EXPECT_LT(first, second);
    EXPECT_EQ(alipay.waitingArrivals(), (std::vector<std::uint64_t> { first, second }));

    EXPECT_TRUE(alipay.scriptResultFor(second, "paid"));
    // A second result for a payment already answered is refused and changes nothing.
    EXPECT_FALSE(alipay.scriptResultFor(second, "again"));
    EXPECT_EQ(alipay.waitingArrivals(), std::vector<std::uint64_t> { first });
    alipay.scriptResult("left");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string> { "2 paid", "1 left" }));
}

} // namespace
