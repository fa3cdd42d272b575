#include "app/core/AppSecrets.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/KDGpsAddressVo.h"
#include "app/startup/crash/KDErrorLog.h"
#include "app/startup/location/KDGpsManager.h"
#include "app/startup/push/QNPushManage.h"
#include "app/startup/services/VelmoExposureService.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Digest.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>

namespace {

// The location manager, the beacons and the crash report against the stand-in servers.
class DeviceStandinTest : public StandinTest {
protected:
    // A manual start and a fix at the satellite position; true once the address lookup ended.
    static bool locate(app::KDGpsManager& manager, double latitude, double longitude)
    {
        manager.startGps();
        base::drainGlobal();
        if (!manager.locationManager()->injectLocation({ { latitude, longitude }, 10, base::Date::now() }))
            return false;
        return base::RunLoop::main().runUntil([&] { return manager.gpsAddress()->addressState != 0 && manager.gpsAddress()->address != "..."; }, 10.0);
    }
};

} // namespace

TEST_F(DeviceStandinTest, AddressesBeaconsAndTheCrashReport)
{
    auto manager = app::KDGpsManager::sharedInstance();
    ASSERT_TRUE(locate(*manager, 39.908722, 116.397499));
    EXPECT_EQ(manager->gpsAddress()->address, "北京市东城区东长安街1号");
    EXPECT_EQ(manager->gpsAddress()->cityName, "北京");

    // Far from every known place nothing is found.
    ASSERT_TRUE(locate(*manager, 48.8584, 2.2945));
    EXPECT_FALSE(manager->gpsAddress()->address);
    EXPECT_EQ(manager->gpsAddress()->addressState, 2);

    auto beacons = app::VelmoExposureService::create();
    int completions = 0;
    auto count = [&](base::Value const&) { ++completions; };
    beacons->sendSaveDealLogs(base::Dictionary { { "c_type", 1 }, { "ids", "1001,1002" } }, count, {});
    beacons->sendInitLogs(base::Dictionary { { "step", "launch" } }, count, {});
    beacons->sendInitThreeMinuteLogs(base::Dictionary { { "step", "three" } }, count, {});
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return completions == 3; }, 10.0));

    auto log = app::KDErrorLog::create();
    log->setErrorMsg("11");
    ASSERT_TRUE(log->errorInfo());
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return !ui::AlertView::shownAlerts().empty(); }, 10.0));
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->buttonTitles(), (std::vector<std::string> { "继续", "退出" }));
}

// The push service takes a device's token signed with the shared salt, as the app sends it on
// each launch (notifications on or off); a token that isn't one is refused, and so is a request
// signed with another salt.
TEST_F(DeviceStandinTest, ThePushServiceRegistersTheAppsSignedDeviceToken)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    state->macAddress("3C:07:54:12:AB:CD");
    auto const token = base::hexText(ui::Application::deviceToken());
    struct Case {
        char const* name;
        std::string token;
        int pushType;
        char const* salt; // overrides the app's
        bool accepted;
    } const cases[] = {
        { "notifications on", token, 0, nullptr, true },
        { "notifications off", token, 1, nullptr, true },
        { "not a token", "abc", 0, nullptr, false },
        { "upper-case hex", base::hexText(ui::Application::deviceToken(), base::HexCase::Upper), 0, nullptr, false },
        { "another salt", token, 0, "0000000", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.salt)
            ::setenv("MIRELLE_SECRET_PUSH_SALT", c.salt, 1);
        app::AppSecrets::resetForTesting();
        state->setDeviceTokenSendOk(false);
        LogCapture log;
        auto manager = app::QNPushManage::create();
        manager->sendToken(c.token, c.pushType);
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return log.contains("Push: the device token"); }, 10.0));
        EXPECT_EQ(state->deviceTokenSendOk(), c.accepted);
        EXPECT_EQ(log.contains("Push: the device token is registered"), c.accepted);
        ::unsetenv("MIRELLE_SECRET_PUSH_SALT");
    }
    app::AppSecrets::resetForTesting();
}
