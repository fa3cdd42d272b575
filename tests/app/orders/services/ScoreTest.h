#pragma once

#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <string>

namespace orders_testing {

// The points clients' tests: the shipped bundle (its client certificates), the company API host
// on https at points.test and the passport at sso.test, and the recorded replies of
// tests/support/fixtures/orders.
class ScoreTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"companyApi":"https://points.test","passport":"https://sso.test:8443"}})"));
    }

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
