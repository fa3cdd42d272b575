/*
 * Checks the distance helper against near and far points, that fixes and errors injected into a
 * location manager reach a recording delegate only while it is updating and only once the main run
 * loop runs, and that authorization requests are recorded only on device profiles from system 8.
 * Each test builds its own manager and, where needed, its device profile first.
 */
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/sdk/LocationManager.h"
#include "tests/support/TestFixture.h"

#include <thread>

namespace {

using namespace sdk;

// Logs each delegate callback as one line, so a test can compare the whole sequence and its order;
// a fix logs its latitude and the previous fix's latitude, or "none" when there was no previous
// fix.
class Recorder : public LocationManagerDelegate {
public:
    void locationManagerDidUpdateToLocation(LocationManager&, Location const& location, std::optional<Location> const& previous) override
    {
        log.push_back("fix " + std::to_string(location.coordinate.latitude) + " after "
            + (previous ? std::to_string(previous->coordinate.latitude) : std::string("none")));
    }
    void locationManagerDidFailWithError(LocationManager&, LocationError const& error) override
    {
        log.push_back("error " + std::to_string(error.code));
    }
    std::vector<std::string> log;
};

class LocationManagerTest : public testing_support::MirelleTest { };

// One metre north is about 1/111195 of a degree of latitude.
Coordinate northOf(Coordinate from, double metres)
{
    // Only the latitude moves, so the distance from the start should come out close to metres; for
    // example, 150 m adds 150 / 111195 ≈ 0.001349 degrees.
    return { from.latitude + metres / 111'195.0, from.longitude };
}

TEST_F(LocationManagerTest, DistancesSeparateNearFromFar)
{
    Coordinate hangzhou { 30.274085, 120.155070 };
    struct Case {
        Coordinate to;
        bool beyond200;
    };
    // Each case pairs a point with whether it lies more than 200 m from the start; the east
    // offsets carry their metre equivalents beside them.
    std::vector<Case> const cases {
        { hangzhou, false },
        { northOf(hangzhou, 150), false },
        { northOf(hangzhou, 250), true },
        { { hangzhou.latitude, hangzhou.longitude + 0.0025 }, true }, // about 240 m east
        { { hangzhou.latitude, hangzhou.longitude + 0.0015 }, false }, // about 144 m east
    };
    for (auto const& c : cases)
        EXPECT_EQ(LocationManager::distance(hangzhou, c.to) > 200.0, c.beyond200) << c.to.latitude << "," << c.to.longitude;
    EXPECT_NEAR(LocationManager::distance(hangzhou, northOf(hangzhou, 150)), 150.0, 0.5);
    // A long case, about 1067 km between two cities, allows 3 km either way.
    EXPECT_NEAR(LocationManager::distance({ 39.9042, 116.4074 }, { 31.2304, 121.4737 }), 1'067'000.0, 3'000.0);
}

TEST_F(LocationManagerTest, FixesAndErrorsReachTheDelegateOnlyWhileUpdating)
{
    auto manager = LocationManager::create();
    auto recorder = std::make_shared<Recorder>();
    manager->setDelegate(recorder);

    // Before startUpdatingLocation, injection returns false and nothing is queued, so the log
    // below starts with the first fix injected after starting.
    EXPECT_FALSE(manager->injectLocation({ { 30.0, 120.0 }, 65, base::Date::now() }));
    // Starting from a separate thread that is joined at once lets the test check that startThreads
    // records the calling thread, not the test's own thread.
    std::thread([&] { manager->startUpdatingLocation(); }).join();
    ASSERT_TRUE(manager->isUpdating());
    EXPECT_NE(manager->startThreads().at(0), std::this_thread::get_id());

    EXPECT_TRUE(manager->injectLocation({ { 30.0, 120.0 }, 65, base::Date::now() }));
    EXPECT_TRUE(manager->injectError({ 1 }));
    EXPECT_TRUE(manager->injectLocation({ { 31.0, 121.0 }, 10, base::Date::now() }));
    // Injected events are not delivered at once but wait for the main run loop, which delivers
    // them in injection order; the error between the two fixes does not clear the previous fix.
    EXPECT_TRUE(recorder->log.empty());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "fix 30.000000 after none", "error 1", "fix 31.000000 after 30.000000" }));

    manager->stopUpdatingLocation();
    manager->stopUpdatingHeading();
    // After stopping, injection is refused again; each start and stop is counted once, and the
    // manager is still listed in liveManagers.
    EXPECT_FALSE(manager->injectError({ 0 }));
    EXPECT_EQ(manager->startCount(), 1);
    EXPECT_EQ(manager->stopCount(), 1);
    EXPECT_EQ(manager->headingStopCount(), 1);
    EXPECT_EQ(LocationManager::liveManagers(), std::vector<std::shared_ptr<LocationManager>> { manager });
}

TEST_F(LocationManagerTest, PermissionRequestsExistFromSystemEight)
{
    // Each profile sets the system version: on 7.1 no request is recorded and
    // respondsToAuthorizationRequests is false, while on 8.0 both requests are recorded in the
    // order they were made.
    for (auto const& [version, expected] : std::vector<std::pair<std::string, std::vector<std::string>>> {
             { "7.1", {} }, { "8.0", { "whenInUse", "always" } } }) {
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, version));
        auto manager = LocationManager::create();
        EXPECT_EQ(LocationManager::respondsToAuthorizationRequests(), !expected.empty());
        manager->requestWhenInUseAuthorization();
        manager->requestAlwaysAuthorization();
        EXPECT_EQ(manager->authorizationRequests(), expected) << version;
    }
}

} // namespace
