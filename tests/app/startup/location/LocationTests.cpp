/*
 * Tests the two location managers against a fake position service and a fake transport. A start
 * goes through global dispatch to the service, and a fix turns into a map-offset position. That
 * position is sent to reverse geocoding, whose reply fills the manager's gpsAddress. The fixture's
 * posted() reads the notification log from where the previous call left off, so each check sees
 * only what happened since. Further tests cover the coordinate offset itself, the repeating update
 * timer and KDLbsV2Api's forward lookup by address.
 */
#include "app/records/startup/KDGpsAddressVo.h"
#include "app/startup/location/KDGpsManager.h"
#include "app/startup/location/KDGpsManagerV2.h"
#include "app/startup/location/OffsetCoordinate.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "tests/app/startup/StartupServicesTest.h"

#include <gtest/gtest.h>

using app::KDGpsManager;
using app::KDGpsManagerV2;

namespace {

// Tiananmen, as a phone's satellite fix reads it.
constexpr double latitude = 39.908722;
// step150 and step250 are added to latitude only, so distances between fixes are purely
// north–south.
constexpr double longitude = 116.397499;
// About 150 m and 250 m of latitude.
constexpr double step150 = 0.00135;
constexpr double step250 = 0.00225;

// A geocoding reply whose formatted address starts with the country; the manager is expected to
// store it without that leading country name and to take the city from the locality entry.
constexpr char const* reply = R"({"status":"OK","results":[{"formatted_address":"中国北京市东城区东长安街1号","address_components":[
    {"short_name":"1号","types":["street_number"]},{"short_name":"东长安街","types":["route"]},
    {"short_name":"东城区","types":["sublocality","political"]},{"short_name":"北京","types":["locality","political"]},
    {"short_name":"中国","types":["country","political"]}]}]})";

class LocationTest : public startup_testing::StartupServicesTest {
protected:
    // Lets the start reach the position service, then reports a fix taken now.
    static void locate(sdk::LocationManager& service, double lat, double lon, double accuracy = 10)
    {
        // Lets the queued start reach the service; the fix has 10 m of accuracy and the current
        // time, so it passes the manager's filters.
        base::drainGlobal();
        sdk::Location fix { { lat, lon }, accuracy, base::Date::now() };
        ASSERT_TRUE(service.injectLocation(fix));
        base::RunLoop::main().runUntilIdle();
    }

    // The location notifications posted since the last call, by name (with the error code).
    std::vector<std::string> posted()
    {
        auto const log = base::NotificationCenter::defaultCenter().postLog();
        std::vector<std::string> names;
        // Starts from the index left by the previous call, so the same post is never returned
        // twice.
        for (auto i = seen; i < log.size(); ++i) {
            auto const& name = log[i].name;
            if (name.rfind("KDGpsManager", 0) != 0)
                continue;
            // Keeps what lies between the 12-character "KDGpsManager" prefix and the last 12
            // characters, so the names read like "DidStart".
            auto shortName = name.substr(12, name.size() - 12 - 12);
            if (log[i].userInfo.contains("errorCode"))
                shortName += " " + log[i].userInfo.get("errorCode").toText();
            names.push_back(shortName);
        }
        seen = log.size();
        return names;
    }

    std::size_t requestCount() { return transport().requests().size(); }

    std::size_t seen = 0;
};

using Names = std::vector<std::string>;

} // namespace

TEST(OffsetCoordinate, MatchesKnownPoints)
{
    struct Point {
        char const* name;
        double latitude, longitude;
        double offsetLatitude, offsetLongitude;
    };
    // Satellite positions and their positions on the maps of China.
    Point const points[] = {
        { "天安门", 39.908722, 116.397499, 39.910132118, 116.403748187 },
        { "外滩", 31.240000, 121.490000, 31.238022108, 121.494473224 },
        { "广州塔", 23.106000, 113.324000, 23.103403913, 113.329425018 },
        { "乌鲁木齐", 43.825600, 87.616800, 43.826811964, 87.619655966 },
        { "哈尔滨", 45.803800, 126.534900, 45.805788412, 126.540947102 },
        { "三亚", 18.252800, 109.512000, 18.251100980, 109.516088600 },
        { "成都", 30.572800, 104.066800, 30.570352575, 104.069310537 },
    };
    for (auto const& point : points) {
        // Returns nothing outside the box, so ASSERT_TRUE stops on a point that should have an
        // offset; the expected values must match to 1e-8 degrees.
        auto offset = app::offsetCoordinate({ point.latitude, point.longitude });
        ASSERT_TRUE(offset) << point.name;
        EXPECT_NEAR(offset->latitude, point.offsetLatitude, 1e-8) << point.name;
        EXPECT_NEAR(offset->longitude, point.offsetLongitude, 1e-8) << point.name;
    }
    // Outside China's box there is no offset position.
    for (auto [lat, lon] : { std::pair { 39.0, 72.0 }, { 56.0, 116.0 }, { 39.0, 138.0 }, { 0.5, 116.0 }, { 0.0, 0.0 } })
        EXPECT_FALSE(app::offsetCoordinate({ lat, lon })) << lat << "," << lon;
}

TEST_F(LocationTest, AManualStartFindsThePositionAndItsAddress)
{
    auto manager = KDGpsManager::sharedInstance();
    manager->startGps();
    EXPECT_EQ(posted(), Names { "DidStart" });

    locate(*manager->locationManager(), latitude, longitude);
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManager::located);
    // The service is stopped after the first fix, so each start yields one fix.
    EXPECT_FALSE(manager->locationManager()->isUpdating()) << "one fix per start";
    EXPECT_EQ(manager->coordinate2D().latitude, latitude) << "kept as the satellite gave it";
    // The lookup uses the offset position with six decimals, while coordinate2D keeps the raw fix.
    EXPECT_EQ(transport().last().urlText(), "http://maps.test/maps/api/geocode/json?latlng=39.910132,116.403748&sensor=true&language=zh-CN");
    // "..." is the placeholder while the lookup is pending.
    EXPECT_EQ(manager->gpsAddress()->address, "...");
    EXPECT_EQ(posted(), Names { "DidSuccess" });

    answer(200, reply);
    EXPECT_EQ(manager->gpsAddress()->address, "北京市东城区东长安街1号");
    EXPECT_EQ(manager->gpsAddress()->cityName, "北京");
    EXPECT_EQ(manager->gpsAddress()->addressState, 2);
    EXPECT_EQ(posted(), Names { "DidGetAddress" });

    // Within 200 m the address stays; beyond, it is looked up again.
    auto const before = requestCount();
    manager->startGps();
    // 150 m from where the address was found is within 200 m, so no request is made, yet all three
    // notifications are still posted.
    locate(*manager->locationManager(), latitude + step150, longitude);
    EXPECT_EQ(requestCount(), before);
    EXPECT_EQ(manager->gpsAddress()->address, "北京市东城区东长安街1号");
    EXPECT_EQ(manager->gpsAddress()->addressState, 2);
    EXPECT_EQ(posted(), (Names { "DidStart", "DidSuccess", "DidGetAddress" }));

    manager->startGpsWithoutNotification();
    // This fix is beyond 200 m from both earlier fixes, so it is looked up again; the address goes
    // back to the placeholder and the city is cleared.
    locate(*manager->locationManager(), latitude + step150 + step250, longitude);
    EXPECT_EQ(requestCount(), before + 1);
    EXPECT_EQ(manager->gpsAddress()->address, "...");
    EXPECT_FALSE(manager->gpsAddress()->cityName);
    EXPECT_EQ(posted(), Names {}) << "only a manual start reports";
}

TEST_F(LocationTest, GeocodingReplies)
{
    struct Case {
        char const* name;
        int status; // 0: no connection
        std::string body;
        std::optional<std::string> address;
        std::optional<std::string> city;
        int addressState;
    };
    Case const cases[] = {
        { "found", 200, reply, "北京市东城区东长安街1号", "北京", 2 },
        { "nothing found", 200, R"({"status":"ZERO_RESULTS","results":[]})", std::nullopt, std::nullopt, 2 },
        { "a route only", 200, R"({"status":"OK","results":[{"address_components":[{"short_name":"长安街","types":["route"]}]}]})",
            "长安街", std::nullopt, 2 },
        { "not JSON", 200, "<html></html>", std::nullopt, std::nullopt, 2 },
        { "server error", 503, "", "...", std::nullopt, 1 },
        { "no connection", 0, "", "...", std::nullopt, 1 },
    };
    for (auto const& c : cases) {
        // A fresh manager for each case, so no address from an earlier case stops the lookup.
        KDGpsManager::resetForTesting();
        auto manager = KDGpsManager::sharedInstance();
        manager->startGps();
        locate(*manager->locationManager(), latitude, longitude);
        posted();
        if (c.status)
            answer(c.status, c.body);
        else
            failConnection();
        EXPECT_EQ(manager->gpsAddress()->address, c.address) << c.name;
        EXPECT_EQ(manager->gpsAddress()->cityName, c.city) << c.name;
        EXPECT_EQ(manager->gpsAddress()->addressState, c.addressState) << c.name;
        EXPECT_EQ(posted(), Names { "DidGetAddress" }) << c.name;

        // Without an address the same position is looked up again.
        auto const before = requestCount();
        manager->startGps();
        locate(*manager->locationManager(), latitude, longitude);
        // A repeat fix at the same place skips the lookup only when an address was found and
        // addressState is 2; "nothing found", errors and lost connections all ask again.
        EXPECT_EQ(requestCount(), before + (c.address && c.addressState == 2 ? 0 : 1)) << c.name;
        // Clears the fake transport so the next case's requests and answers start from empty.
        transport().reset();
    }
}

TEST_F(LocationTest, FailuresAndFixesThatDontCount)
{
    auto manager = KDGpsManager::sharedInstance();
    auto& service = *manager->locationManager();

    // With location services off, the start fails at once, posts DidError without an error code,
    // and the service never starts updating.
    sdk::LocationManager::setLocationServicesEnabled(false);
    manager->startGps();
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManager::failed);
    EXPECT_EQ(manager->gpsAddress()->addressState, 1);
    EXPECT_EQ(posted(), (Names { "DidStart", "DidError" }));
    base::drainGlobal();
    EXPECT_FALSE(service.isUpdating());

    sdk::LocationManager::setLocationServicesEnabled(true);
    manager->startGps();
    base::drainGlobal();
    // A fix without accuracy, and one taken before the start, are let pass.
    ASSERT_TRUE(service.injectLocation({ { latitude, longitude }, -1, base::Date::now() }));
    ASSERT_TRUE(service.injectLocation({ { latitude, longitude }, 5, base::Date::now().addingSeconds(-60) }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManager::started);
    EXPECT_TRUE(service.isUpdating());

    // A service error fails the start, stops the heading updates once, and posts its code with
    // DidError.
    ASSERT_TRUE(service.injectError({ 1 }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManager::failed);
    EXPECT_EQ(manager->gpsAddress()->addressState, 1);
    EXPECT_EQ(service.headingStopCount(), 1);
    EXPECT_EQ(posted(), (Names { "DidStart", "DidError 1" }));

    // Outside China the address of 0, 0 is asked for.
    manager->startGpsWithoutNotification();
    // A fix in Paris has no offset position, so the lookup goes out with 0, 0.
    locate(service, 48.8584, 2.2945);
    EXPECT_EQ(transport().last().urlText(), "http://maps.test/maps/api/geocode/json?latlng=0.000000,0.000000&sensor=true&language=zh-CN");
}

TEST_F(LocationTest, TheRepeatingUpdateRestartsEveryThirtySeconds)
{
    auto manager = KDGpsManager::sharedInstance();
    manager->autoUpdateGps();
    auto& service = *manager->locationManager();
    for (int round = 1; round <= 2; ++round) {
        // Each 30 s of fixture time starts the service once more.
        clock().advance(30);
        base::drainGlobal();
        EXPECT_EQ(service.startCount(), round);
    }
    // The manual start adds one start and stops the timer, so 60 s later the count is still 3.
    manager->startGps();
    clock().advance(60);
    base::drainGlobal();
    EXPECT_EQ(service.startCount(), 3) << "a manual start stops the timer";
}

TEST_F(LocationTest, TheSecondManagerReportsEveryStep)
{
    auto manager = KDGpsManagerV2::sharedInstance();
    auto& service = *manager->locationManager();
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManagerV2::stopped);

    manager->startGps();
    locate(service, latitude, longitude);
    // Unlike the first manager, this one also posts GettingAddress while the lookup is pending,
    // and addressState reads 0.
    EXPECT_EQ(posted(), (Names { "DidStart", "DidSuccess", "GettingAddress" }));
    EXPECT_EQ(manager->gpsAddress()->addressState, 0);

    // Resigning active cancels the lookup; the next start asks again.
    base::NotificationCenter::defaultCenter().post(base::notifications::applicationWillResignActive);
    // Resigning active cancels the lookup in flight; the next start sends it again.
    EXPECT_TRUE(transport().last().cancelled);
    manager->startGps();
    locate(service, latitude, longitude);
    EXPECT_EQ(posted(), (Names { "DidStart", "DidSuccess", "GettingAddress" }));
    answer(200, reply);
    EXPECT_EQ(manager->gpsAddress()->cityName, "北京");
    EXPECT_EQ(posted(), Names { "DidGetAddress" });

    // 50 m further the address stands without a request.
    auto const before = requestCount();
    manager->startGps();
    // A third of step150 is about 50 m, within the distance that keeps the address.
    locate(service, latitude + step150 / 3, longitude);
    EXPECT_EQ(requestCount(), before);
    EXPECT_EQ(posted(), (Names { "DidStart", "DidSuccess", "DidGetAddress" }));

    manager->stopGps();
    EXPECT_EQ(manager->gpsManagerState(), KDGpsManagerV2::stopped);
    EXPECT_FALSE(service.isUpdating());
}

namespace {

// Keeps the last result handed to the delegate, so each lookup's outcome can be checked.
struct CoordinateListener : app::KDLbsV2ApiDelegate {
    void getCoordinateByAddressFinish(base::Dictionary const& result) override { found = result; }
    base::Dictionary found;
};

} // namespace

TEST_F(LocationTest, TheAddressOfAForwardLookupIsOneQueryValue)
{
    auto api = app::KDLbsV2Api::create();
    auto listener = std::make_shared<CoordinateListener>();
    api->setDelegate(listener);
    ASSERT_TRUE(api->getCoordinateByAddressFromGoogle("北京 东长安街&output=xml"));
    // The whole address is percent-encoded as UTF-8, including "&" and "=", so the text cannot add
    // a query parameter of its own.
    EXPECT_EQ(transport().last().urlText(),
        "http://search.test/maps/geo?q=%E5%8C%97%E4%BA%AC%20%E4%B8%9C%E9%95%BF%E5%AE%89%E8%A1%97%26output%3Dxml");
    // The reply lists longitude first, then latitude, then altitude.
    answer(200, R"({"Placemark":[{"Point":{"coordinates":[116.403748,39.910132,0]}}]})");
    EXPECT_EQ(listener->found.get("latitude").toDouble(), 39.910132);
    EXPECT_EQ(listener->found.get("longitude").toDouble(), 116.403748);

    api->getCoordinateByAddressFromGoogle("火星");
    answer(200, R"({"Placemark":[]})");
    // An empty Placemark list yields the text "0" for both latitude and longitude.
    EXPECT_EQ(listener->found, (base::Dictionary { { "latitude", "0" }, { "longitude", "0" } }));
}
