#pragma once

#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/app/orders/services/OrdersServiceTest.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace orders_testing {

// The points-shop clients' tests: each host role on a host of its own, and the recorded replies
// of tests/support/fixtures/orders.
class PointsTest : public OrdersServiceTest {
protected:
    void SetUp() override
    {
        OrdersServiceTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"userApi":"https://user.test","api":"https://main.test",)"
            R"("companyApi":"https://company.test","mobileWeb":"https://m.test/m"}})"));
    }

    // The last request's form fields as "key=value&..." in order, unencoded.
    std::string lastForm()
    {
        std::string form;
        for (auto const& [key, value] : transport().last().request.fields)
            form += (form.empty() ? "" : "&") + key + "=" + value;
        return form;
    }

    // What the callbacks of one call received.
    struct Outcome {
        int completions = 0;
        int failures = 0;
        base::Value result;
        std::shared_ptr<kd::KDErrorDescription> error;

        auto completion()
        {
            return [this](base::Value const& value) {
                ++completions;
                result = value;
            };
        }
        auto failure()
        {
            return [this](std::shared_ptr<kd::KDErrorDescription> const& value) {
                ++failures;
                error = value;
            };
        }
    };
};

} // namespace orders_testing
