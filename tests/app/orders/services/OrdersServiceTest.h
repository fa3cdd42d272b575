#pragma once

#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <string>

namespace orders_testing {

// What the order services' fixtures share: the hosts file taken away at the end, the recorded
// replies of tests/support/fixtures/orders, and answering the requests one by one.
class OrdersServiceTest : public testing_support::MirelleTest {
protected:
    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    static std::string fixtureText(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("orders/" + name).string());
        EXPECT_TRUE(text) << name;
        return text.value_or("");
    }

    // Answers the oldest pending request and lets its handlers run.
    void answer(int status, std::string body = {})
    {
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }

    std::string const& lastUrl() { return transport().last().urlText(); }
};

} // namespace orders_testing
