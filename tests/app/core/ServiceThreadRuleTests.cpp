/*
 * Checks the main-thread rule for services. A request started through start() off the main thread
 * is built and sent there, and the watch reports both steps. perform() with callbacks, called from
 * another thread, is carried to the main run loop and sent there. ProbeService sends one call of
 * each kind to the "api" host that SetUp installs.
 */
#include "app/core/VelmoBaseService.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/ThreadRuleWatch.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace app;

namespace {

// A service that sends one call of each kind.
class ProbeService : public VelmoBaseService {
    BASE_CLASS(ProbeService)
public:
    void sendToDelegate() { start(Call("api", "/probe")); }
    void sendWithCallbacks(Completion completion) { perform(Call("api", "/probe"), std::move(completion), nullptr); }
};

class ServiceThreadRuleTest : public testing_support::ThreadRuleTest {
protected:
    void SetUp() override
    {
        ThreadRuleTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts": {"api": "https://api.test"}})"));
    }
    void TearDown() override
    {
        testing_support::dropHosts();
        ThreadRuleTest::TearDown();
    }
};

TEST_F(ServiceThreadRuleTest, ARequestBuiltOffTheMainThreadBreaksTheRule)
{
    auto service = std::make_shared<ProbeService>();
    // The first call comes from the main thread, sends one request and breaks no rule, so any
    // later break comes from the other thread.
    service->sendToDelegate();
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_TRUE(watch().broken().empty());
    // join waits for the thread, so the watch has recorded both steps before the checks below.
    std::thread([&] { service->sendToDelegate(); }).join();
    EXPECT_TRUE(watch().saw("requestFor"));
    EXPECT_TRUE(watch().saw("send"));
}

TEST_F(ServiceThreadRuleTest, ACallWithCallbacksFromAnotherThreadIsCarriedToTheMainThread)
{
    auto service = std::make_shared<ProbeService>();
    int completions = 0;
    std::thread([&] { service->sendWithCallbacks([&](base::Value const&) { ++completions; }); }).join();
    // Nothing is sent until the main run loop runs, so the call was queued, not carried out on the
    // caller's thread.
    EXPECT_TRUE(transport().requests().empty());
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(transport().requests().size(), 1u);
    // The response answers the one pending request; the completion runs only once the run loop
    // turns again, and exactly once.
    ASSERT_TRUE(transport().respond(200, R"({"ok": 1})"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(watch().broken().empty());
}

} // namespace
