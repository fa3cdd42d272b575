#pragma once

#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"

#include <cstdlib>
#include <string>

namespace orders_testing {

// The in-house order and payment clients' tests: the shipped bundle (its URL schemes and
// settings), the company API host on https at pay.test, the payment gateways on https, and the
// recorded replies of tests/support/fixtures/orders.
class InhouseTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts,
            R"({"hosts":{"companyApi":"https://pay.test","alipayWapGateway":"https://wap.alipay.test",)"
            R"("tenpayWapGate":"https://wap.tenpay.test"}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        kd::HostTable::resetForTesting();
    }

    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        kd::HostTable::resetForTesting();
        MirelleTest::TearDown();
    }

    static std::string fixtureText(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("orders/" + name).string());
        EXPECT_TRUE(text) << name;
        return text.value_or("");
    }

    static base::Value fixtureJson(std::string const& name)
    {
        return base::parseJson(fixtureText(name)).value_or(base::Value());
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
