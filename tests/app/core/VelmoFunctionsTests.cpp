/*
 * Checks the free helper functions of the app core against a pinned clock: price and discount
 * texts, local-day comparison, date texts against now, days since a date, today's day text, the
 * update decision and the hairline width. Each test walks a table of cases and tags every
 * expectation with its inputs, so a failure names its row. SetUp pins now to noon of one day, so
 * any helper that reads the clock sees the same moment unless a test moves it.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "tests/support/TestFixture.h"

#include <cmath>
#include <limits>

using app::ComparisonResult;
using app::VelmoDataModelSingleton;

namespace {

// Gives every test a known now and a way to turn local date-time texts into dates.
class VelmoFunctionsTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the fixture's clock and device zone are ready before now
        // is pinned.
        MirelleTest::SetUp();
        clock().setNow(at("2024-03-05 12:00:00").seconds);
    }

    // A local time of the device zone (the fixture's Asia/Shanghai).
    static base::Date at(char const* text)
    {
        auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text);
        // A text that fails to parse fails the test here but still yields a default date, so the
        // remaining rows keep running.
        EXPECT_TRUE(date) << text;
        return date.value_or(base::Date {});
    }
};

TEST_F(VelmoFunctionsTest, PriceTexts)
{
    // Cents are shown as units of 100 with trailing zeros dropped and at most six significant
    // digits: 1990 gives 19.9, and 123456789 (1234567.89) switches to exponent form 1.23457e+06.
    struct Cents {
        int cents;
        char const* text;
    } const cents[] = {
        { 990, "9.9" },
        { 1000, "10" },
        { 1990, "19.9" },
        { 1, "0.01" },
        { 0, "0" },
        { -250, "-2.5" },
        { 123456789, "1.23457e+06" },
    };
    for (auto const& c : cents)
        EXPECT_EQ(app::centsToPriceText(c.cents), c.text) << c.cents;

    // Prices round to one decimal and drop a trailing zero: 9.96 rounds to 10.0 and prints as 10,
    // 9.94 to 9.9, 0.05 up to 0.1 and 0.04 down to 0.
    struct Price {
        float price;
        char const* text;
    } const prices[] = {
        { 10.0f, "10" },
        { 10.04f, "10" },
        { 9.96f, "10" },
        { 9.94f, "9.9" },
        { 9.9f, "9.9" },
        { 0.04f, "0" },
        { 0.05f, "0.1" },
    };
    for (auto const& p : prices)
        EXPECT_EQ(app::formatPriceText(p.price), p.text) << p.price;

    auto nan = std::numeric_limits<float>::quiet_NaN();
    // The discount is price over list price in tenths, rounded to one decimal: 25/50 gives 5, 1/3
    // gives 3.33 and so 3.3. A zero list price gives 10 even for a NaN price, while a NaN price
    // against a real list price gives 0 for either sign of NaN.
    struct Discount {
        float listPrice;
        float price;
        char const* text;
    } const discounts[] = {
        { 50, 25, "5" },
        { 100, 99, "9.9" },
        { 1990, 990, "5" },
        { 3, 1, "3.3" },
        { 0, 25, "10" },
        { 0, nan, "10" },
        { 100, nan, "0" },
        { 100, -nan, "0" },
    };
    for (auto const& d : discounts)
        EXPECT_EQ(app::discountText(d.listPrice, d.price), d.text) << d.listPrice << " " << d.price;
}

// Only the local calendar day counts: one second across midnight is a different day, almost a
// whole day inside it is the same, and a differing month or year alone is enough to differ.
TEST_F(VelmoFunctionsTest, SameDayComparesYearMonthAndDay)
{
    struct Case {
        char const* first;
        char const* second;
        bool same;
    } const cases[] = {
        { "2024-03-05 00:01:00", "2024-03-05 23:59:00", true },
        { "2024-03-05 23:59:59", "2024-03-06 00:00:00", false },
        { "2024-03-05 12:00:00", "2024-04-05 12:00:00", false },
        { "2024-03-05 12:00:00", "2023-03-05 12:00:00", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(app::isSameDay(at(c.first), at(c.second)), c.same) << c.first << " / " << c.second;
}

// Order reads the text against now, so a later time is Descending and an earlier one Ascending.
// The five-minute window only bounds the future side: any past time counts as within, and one
// second past five minutes ahead does not. The hour is the local hour of the text.
TEST_F(VelmoFunctionsTest, DateTextsAgainstNow)
{
    struct Case {
        char const* text;
        int hour;
        ComparisonResult order;
        bool withinFiveMinutes;
    } const cases[] = {
        { "2024-03-05 12:00:00", 12, ComparisonResult::Same, true },
        { "2024-03-05 12:05:00", 12, ComparisonResult::Descending, true },
        { "2024-03-05 12:05:01", 12, ComparisonResult::Descending, false },
        { "2024-03-05 11:59:59", 11, ComparisonResult::Ascending, true },
        { "2020-01-01 00:00:00", 0, ComparisonResult::Ascending, true },
        { "2024-03-06 23:30:00", 23, ComparisonResult::Descending, false },
        // Texts that don't read as a time count as one that never comes.
        { "2024-03-05", 0, ComparisonResult::Descending, false },
        { "", 0, ComparisonResult::Descending, false },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(app::hourOfDateText(c.text), c.hour) << c.text;
        EXPECT_EQ(app::compareDateTextWithNow(c.text), c.order) << c.text;
        EXPECT_EQ(app::isDateTextWithinFiveMinutes(c.text), c.withinFiveMinutes) << c.text;
    }
}

// Days are counted between the local midnights of the two days, not by elapsed time: a minute
// before midnight seen a second after it is 1 day back, a later date gives 0, and across the leap
// day at the end of February two days are counted.
TEST_F(VelmoFunctionsTest, DaysSinceDateCountFromTheDaysMidnight)
{
    struct Case {
        char const* now;
        char const* date;
        int days;
    } const cases[] = {
        { "2024-03-05 12:00:00", "2024-03-05 00:00:00", 0 },
        { "2024-03-05 12:00:00", "2024-03-05 23:59:59", 0 },
        { "2024-03-05 00:00:01", "2024-03-04 23:59:00", 1 },
        { "2024-03-05 12:00:00", "2024-03-02 18:00:00", 3 },
        { "2024-03-05 12:00:00", "2024-03-06 00:00:00", 0 },
        { "2024-03-01 00:00:00", "2024-02-28 08:00:00", 2 },
    };
    for (auto const& c : cases) {
        // SetUp pins now only once per test, so each row sets its own now before the date is read.
        clock().setNow(at(c.now).seconds);
        EXPECT_EQ(app::daysSinceDate(at(c.date)), c.days) << c.now << " / " << c.date;
    }
}

TEST_F(VelmoFunctionsTest, TodayIsTheLocalDay)
{
    // The day turns at local midnight, 16:00 UTC.
    clock().setNow(at("2024-12-31 23:59:59").seconds);
    // The day text is the local day as year, month and day digits; one second later all three
    // change together at the turn of the year.
    EXPECT_EQ(app::todayDateText(), "20241231");
    clock().advance(1);
    EXPECT_EQ(app::todayDateText(), "20250101");
}

// Versions are compared part by part as numbers, so 1.10.0 is newer than 1.9.9. A newer server
// version gives the optional code, or the required code when the record says it must update; an
// equal, older or missing server version gives none whatever mustUpdate says.
TEST_F(VelmoFunctionsTest, UpdateDecision)
{
    struct Case {
        std::optional<std::string> current;
        std::optional<std::string> server;
        bool mustUpdate;
        int code;
    } const cases[] = {
        { "1.2.3", "1.2.4", false, app::updateCodeOptional },
        { "1.2.3", "1.2.4", true, app::updateCodeRequired },
        { "1.9.9", "1.10.0", false, app::updateCodeOptional },
        { "1.9.9", "2.0.0", true, app::updateCodeRequired },
        { "1.2.3", "1.3.0", false, app::updateCodeOptional },
        { "1.2.3", "1.2.3", true, app::updateCodeNone },
        { "1.2.3", "0.9.9", true, app::updateCodeNone },
        { "1.10.0", "1.9.9", true, app::updateCodeNone },
        { "1.2.3", "1.1.9", false, app::updateCodeNone },
        { "1.2.3", std::nullopt, true, app::updateCodeNone },
        // Missing parts count as 0; parts past the third are not read.
        { "1.2", "1.2.0", true, app::updateCodeNone },
        { "1.2", "1.2.1", false, app::updateCodeOptional },
        { "1.2.3", "2", true, app::updateCodeRequired },
        { "1.2.3", "1.2", true, app::updateCodeNone },
        { "1.2.3", "1.2.3.9", true, app::updateCodeNone },
        { "1.2.3", "", true, app::updateCodeNone },
        { "1.2.3", "beta", true, app::updateCodeNone },
        // No running version reads as 0.0.0.
        { std::nullopt, "1.0.0", false, app::updateCodeOptional },
        { std::nullopt, std::nullopt, true, app::updateCodeNone },
    };
    // The shared state outlives the rows, so each row overwrites the running version before
    // asking.
    auto state = VelmoDataModelSingleton::sharedInstance();
    for (auto const& c : cases) {
        state->versions().currentVersion = c.current;
        auto record = std::make_shared<app::VelmoSoftVo>();
        record->version = c.server;
        record->mustUpdate = c.mustUpdate;
        EXPECT_EQ(app::updateCheckCode(record), c.code)
            << c.current.value_or("nil") << " -> " << c.server.value_or("nil") << (c.mustUpdate ? " must" : "");
    }
    // A missing record gives no update rather than failing.
    EXPECT_EQ(app::updateCheckCode(nullptr), app::updateCodeNone);
}

// The cases expect half a point on the phone and handheld profiles and one point on the tablet, on
// a phone at scale 1 with a 320-pixel-wide mode, and when there is no current display mode.
TEST_F(VelmoFunctionsTest, HairlineIsHalfAPointOnlyOnWideHighResolutionPhones)
{
    // Copies the standard phone profile and drops its display mode.
    auto noMode = base::DeviceProfile::phone();
    noMode.currentMode.reset();
    // A short phone brought down to scale 1 with a 320 by 480 pixel mode.
    auto lowResolution = base::DeviceProfile::phone(480);
    lowResolution.scale = 1;
    lowResolution.currentMode = base::PixelSize { 320, 480 };
    struct Case {
        char const* name;
        base::DeviceProfile profile;
        float width;
    } const cases[] = {
        { "tall phone", base::DeviceProfile::phone(), 0.5f },
        { "short phone", base::DeviceProfile::phone(480), 0.5f },
        { "iPod", base::DeviceProfile::ipod(), 0.5f },
        { "tablet", base::DeviceProfile::tablet(), 1.0f },
        { "320-pixel phone", lowResolution, 1.0f },
        { "no display mode", noMode, 1.0f },
    };
    for (auto const& c : cases) {
        // The device profile is global, so each row installs its own before measuring.
        base::DeviceProfile::setCurrent(c.profile);
        EXPECT_EQ(app::hairlineWidth(), c.width) << c.name;
    }
}

} // namespace
