/*
 * Tests Date's whole-second and millisecond views and that Date::now reads the fixture's manual
 * clock. It also checks that DeviceLocale refuses unknown zones, changes its generation on a
 * locale change, and restores the system settings on reset.
 */
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceLocale.h"
#include "tests/support/TestFixture.h"

using base::Date;
using base::DeviceLocale;

TEST(Date, WholeSecondAndMillisecondViewsCutTheFraction)
{
    struct {
        double seconds;
        std::int64_t whole;
        std::int64_t millis;
    } const cases[] = {
        { 1700000000.0, 1700000000, 1700000000000 },
        { 1700000000.9999, 1700000000, 1700000000999 },
        { 1700000000.123, 1700000000, 1700000000123 },
        { 0.5, 0, 500 },
        { -1.5, -1, -1500 },
    };
    for (auto const& c : cases) {
        // Truncation is toward zero: -1.5 gives -1 whole seconds and -1500 ms, and .9999 gives 999
        // ms, not 1000.
        EXPECT_EQ(Date { c.seconds }.wholeSeconds(), c.whole) << c.seconds;
        EXPECT_EQ(Date { c.seconds }.milliseconds(), c.millis) << c.seconds;
    }
    EXPECT_EQ(Date::fromMilliseconds(1700000000123).milliseconds(), 1700000000123);
}

using DateTest = testing_support::MirelleTest;

TEST_F(DateTest, NowComesFromTheInstalledClock)
{
    // clock() is the fixture's manual clock, and setNow fixes the instant Date::now returns.
    clock().setNow(1709233445.25);
    EXPECT_EQ(Date::now(), Date { 1709233445.25 });
    clock().advance(300);
    // advance(300) moves the clock to 1709233445.25 + 300, whose whole seconds are 1709233745.
    EXPECT_EQ(Date::now().wholeSeconds(), 1709233745);
}

TEST(DeviceLocale, RefusesUnknownZonesAndResetsToTheSystem)
{
    // Resetting first means the captured values are the system zone and locale, not ones left by
    // an earlier test.
    DeviceLocale::resetForTesting();
    auto systemZone = DeviceLocale::timeZone();
    auto systemLocale = DeviceLocale::locale();

    EXPECT_TRUE(DeviceLocale::setTimeZone("Asia/Tokyo"));
    EXPECT_FALSE(DeviceLocale::setTimeZone("Nowhere/Atlantis"));
    // A refused zone leaves the previous one, Asia/Tokyo, in place.
    EXPECT_FALSE(DeviceLocale::setTimeZone(""));
    EXPECT_EQ(DeviceLocale::timeZone(), "Asia/Tokyo");
    DeviceLocale::setLocale("zh_CN");
    auto generation = DeviceLocale::generation();
    DeviceLocale::setLocale("en_US_POSIX");
    // The generation changes when the locale changes.
    EXPECT_NE(DeviceLocale::generation(), generation);

    DeviceLocale::resetForTesting();
    EXPECT_EQ(DeviceLocale::timeZone(), systemZone);
    EXPECT_EQ(DeviceLocale::locale(), systemLocale);
}
