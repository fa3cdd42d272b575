#pragma once

#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/app/orders/services/OrdersServiceTest.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <string>

namespace orders_testing {

// The points clients' tests: the shipped bundle (its client certificates), the company API host
// on https at points.test and the passport at sso.test, and the recorded replies of
// tests/support/fixtures/orders.
class ScoreTest : public OrdersServiceTest {
protected:
    void SetUp() override
    {
        OrdersServiceTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"companyApi":"https://points.test","passport":"https://sso.test:8443"}})"));
    }
};

} // namespace orders_testing
