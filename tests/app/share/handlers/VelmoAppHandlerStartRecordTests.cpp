/*
 * Checks that making the app active through a fresh app handler sends one request at once and
 * stores a launch line and an init line carrying the device ids. fdid holds the advertising id
 * only while ad tracking is on, and is empty otherwise. After two activations the start log still
 * has a count of one.
 */
#include "app/core/VelmoStartLogDao.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "platform/base/DeviceIds.h"
#include "platform/ui/Application.h"
#include "tests/app/startup/StartupServicesTest.h"

namespace {

class VelmoAppHandlerStartRecordTest : public startup_testing::StartupServicesTest { };

TEST_F(VelmoAppHandlerStartRecordTest, RecordsTheStartAndSendsTheDeviceIdsAtOnce)
{
    struct Case {
        bool tracking;
        std::string fdid;
    } const cases[] = {
        { true, "AD-1" },
        { false, "" },
    };
    std::string const t = shortTime;
    base::DeviceIds::setOpenUdid("udid-1");
    base::DeviceIds::setAdvertisingId("AD-1");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tracking);
        base::DeviceIds::setAdvertisingTrackingEnabled(c.tracking);
        auto requestsBefore = transport().requests().size();

        std::make_shared<app::VelmoAppHandler>()->applicationDidBecomeActive(ui::Application::shared());

        ASSERT_EQ(transport().requests().size(), requestsBefore + 1);
        // Each pass expects only its own two lines, so the previous pass's lines must be gone once
        // its request has been answered 200.
        EXPECT_EQ(storedLines(), (std::vector<std::string> { "r|" + t + "|n:launch", "init|" + t + "|mac:3C%3A07%3A54%3A12%3AAB%3ACD,openudid:udid-1,fdid:" + c.fdid }));
        answer(200);
    }
    auto started = app::VelmoStartLogDao(databasePath()).getLogById("20231115");
    ASSERT_TRUE(started);
    EXPECT_EQ(started->startCount, 1);
}

} // namespace
