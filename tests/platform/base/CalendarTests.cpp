/*
 * Tests Calendar against the device time zone set through DeviceLocale: splitting an instant into
 * local components and rebuilding it, counting days between local midnights, start of day, and
 * normalizing fields that overflow. The `at` and `text` helpers parse and format local wall-clock
 * text in the current zone.
 */
#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceLocale.h"
#include "tests/support/TestFixture.h"

using base::Calendar;
using base::Date;
using base::DateComponents;
using base::DeviceLocale;

namespace {

class CalendarTest : public testing_support::MirelleTest {
protected:
    // A parse failure is recorded but the test keeps going with a default Date instead of
    // stopping.
    static Date at(char const* localText)
    {
        auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(localText);
        EXPECT_TRUE(date) << localText;
        return date.value_or(Date {});
    }
    static std::string text(Date date) { return base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(date); }
};

} // namespace

TEST_F(CalendarTest, ComponentsAreLocalToTheDeviceZone)
{
    struct {
        char const* zone;
        DateComponents expected;
    } const cases[] = {
        // 2024-02-29 19:04:05 UTC, a Thursday; already Friday 1 March in Shanghai.
        { "UTC", { 2024, 2, 29, 19, 4, 5, 5 } },
        { "Asia/Shanghai", { 2024, 3, 1, 3, 4, 5, 6 } },
        { "America/New_York", { 2024, 2, 29, 14, 4, 5, 5 } },
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(DeviceLocale::setTimeZone(c.zone));
        EXPECT_EQ(Calendar::components(Date { 1709233445.5 }), c.expected) << c.zone;
        // The half second is dropped from the components, so rebuilding gives the whole second
        // 1709233445.
        EXPECT_EQ(Calendar::date(c.expected), Date { 1709233445 }) << c.zone;
    }
}

TEST_F(CalendarTest, DaysAreCountedFromLocalMidnight)
{
    struct {
        char const* zone;
        char const* from;
        char const* to;
        int days;
        char const* startOfTo;
    } const cases[] = {
        { "Asia/Shanghai", "2024-02-29 23:59:00", "2024-03-01 00:01:00", 1, "2024-03-01 00:00:00" },
        { "Asia/Shanghai", "2024-03-01 00:00:00", "2024-03-01 23:59:59", 0, "2024-03-01 00:00:00" },
        { "Asia/Shanghai", "2024-03-01 00:01:00", "2024-02-29 23:59:00", -1, "2024-02-29 00:00:00" },
        { "Asia/Shanghai", "2023-12-31 12:00:00", "2024-12-31 11:00:00", 366, "2024-12-31 00:00:00" },
        // The 23-hour day of the spring clock change still counts as one day.
        { "America/New_York", "2024-03-09 00:30:00", "2024-03-11 00:10:00", 2, "2024-03-11 00:00:00" },
        { "America/New_York", "2024-03-10 00:00:00", "2024-03-10 23:30:00", 0, "2024-03-10 00:00:00" },
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(DeviceLocale::setTimeZone(c.zone));
        EXPECT_EQ(Calendar::daysBetween(at(c.from), at(c.to)), c.days) << c.zone << " " << c.from << " " << c.to;
        EXPECT_EQ(text(Calendar::startOfDay(at(c.to))), c.startOfTo) << c.zone << " " << c.to;
    }
    // The same instants are one day apart in one zone and none in another.
    ASSERT_TRUE(DeviceLocale::setTimeZone("UTC"));
    // In UTC, 19:04 plus 6 hours is 01:04 the next day, which counts as 1. In Shanghai, 03:04 plus
    // 6 hours stays on the same day, which counts as 0.
    EXPECT_EQ(Calendar::daysBetween(Date { 1709233445 }, Date { 1709233445 + 6 * 3600 }), 1);
    ASSERT_TRUE(DeviceLocale::setTimeZone("Asia/Shanghai"));
    EXPECT_EQ(Calendar::daysBetween(Date { 1709233445 }, Date { 1709233445 + 6 * 3600 }), 0);
    // 1709222400 is 00:00 on 1 March in Shanghai, which is 11045 seconds (3:04:05) before the
    // instant.
    EXPECT_EQ(Calendar::startOfDay(Date { 1709233445 }), Date { 1709222400 });
}

TEST_F(CalendarTest, DateFromComponentsCarriesOverflowingFields)
{
    struct {
        DateComponents components;
        char const* expected;
    } const cases[] = {
        { { 2024, 3, 1, 3, 4, 5 }, "2024-03-01 03:04:05" },
        { { 2024, 13, 1 }, "2025-01-01 00:00:00" },
        { { 2023, 2, 29 }, "2023-03-01 00:00:00" },
        { { 2024, 3, 0, 24 }, "2024-03-01 00:00:00" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(text(Calendar::date(c.components)), c.expected);
}
