#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/KDLogVo.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace startup_testing {

// The usage log's and the push manager's tests: each host role on a host of its own, the
// database file in place as the app copies it at start, and a device id in the app state.
class StartupServicesTest : public testing_support::MirelleTest {
protected:
    static constexpr char const* deviceId = "3C:07:54:12:AB:CD";
    // The fixture clock's start, 2023-11-15 06:13:20 in Shanghai, as a record's short time.
    static constexpr char const* shortTime = "231115061320";

    void SetUp() override
    {
        MirelleTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"olderApi":"http://old.test","api":"http://main.test","companyApi":"http://company.test","geocoding":"http://maps.test","mapSearch":"http://search.test","beacon":"http://beacon.test",)"
            R"("userApi":"http://user.test"}})"));
        std::ofstream file(databasePath());
        state()->macAddress(deviceId);
    }

    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    static std::shared_ptr<app::VelmoDataModelSingleton> state() { return app::VelmoDataModelSingleton::sharedInstance(); }
    static std::string databasePath() { return kd::KDFileUtil::getBaseDir() + "/kd.sqlite"; }

    // The record lines in the table, oldest first.
    static std::vector<std::string> storedLines()
    {
        std::vector<std::string> lines;
        for (auto const& log : app::KDLogDao(databasePath()).getUlogs(1000))
            lines.push_back(log->content);
        return lines;
    }

    // Answers the oldest pending request and lets its callbacks run.
    void answer(int status, std::string body = {})
    {
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }

    void failConnection()
    {
        ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
        base::RunLoop::main().runUntilIdle();
    }

    // The form field of a recorded request; "" when it has none.
    static std::string field(net::FakeTransport::Recorded const& request, std::string const& name)
    {
        for (auto const& [key, value] : request.request.fields) {
            if (key == name)
                return value;
        }
        return {};
    }
};

} // namespace startup_testing
