/*
 * Tests DateFormatter against fixed instants and against ICU itself. It covers formatting one
 * instant in two device zones, parsing back what it formats, the window for two-digit years,
 * rejecting text that doesn't fit, and following device zone changes across threads. The last two
 * tests build ICU's SimpleDateFormat with the same pattern, zone and locale. They require
 * identical text on writing, and the same instant or none on reading, over instants gathered
 * around each zone's offset changes. useZone runs before formatters are used, since the formatter
 * follows DeviceLocale's current zone and locale.
 */
#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceLocale.h"
#include "tests/support/TestFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unicode/basictz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/tztrans.h>
#include <vector>

using base::Date;
using base::DateFormatter;
using base::DeviceLocale;

namespace {

class DateFormatterTest : public testing_support::MirelleTest {
protected:
    // ASSERT inside a void helper ends only the helper, not the test, but a refused zone still
    // shows as a failure.
    static void useZone(char const* zone, char const* locale)
    {
        ASSERT_TRUE(DeviceLocale::setTimeZone(zone));
        DeviceLocale::setLocale(locale);
    }
};

// 2024-02-29 19:04:05.75 UTC: already 1 March in Shanghai; the fraction must be cut, not rounded.
constexpr Date leapEvening { 1709233445.75 };

// The expected text for one pattern in Asia/Shanghai, which is UTC+8, and in UTC.
struct FormatCase {
    char const* pattern;
    char const* shanghai;
    char const* utc;
};

FormatCase const formatCases[] = {
    { "yyyy-MM-dd HH:mm:ss", "2024-03-01 03:04:05", "2024-02-29 19:04:05" },
    { "yyyy-MM-dd", "2024-03-01", "2024-02-29" },
    { "yyyyMMdd", "20240301", "20240229" },
    { "yyyy.MM.dd", "2024.03.01", "2024.02.29" },
    { "yyMMddHHmmss", "240301030405", "240229190405" },
    { "yyyyMMddHHmmss", "20240301030405", "20240229190405" },
    { "yyMMddHHmmss zzz", "240301030405 GMT+8", "240229190405 UTC" },
    { "yyyy-MM-dd zzz", "2024-03-01 GMT+8", "2024-02-29 UTC" },
    // 12-hour clock without a marker: the evening hour reads 07.
    { "MM/dd hh:mm", "03/01 03:04", "02/29 07:04" },
};

} // namespace

TEST_F(DateFormatterTest, FormatsTheSameInstantInEachZone)
{
    for (auto const& c : formatCases) {
        // The zone is set again on each pass because the previous step switched it to UTC.
        useZone("Asia/Shanghai", "zh_CN");
        EXPECT_EQ(DateFormatter(c.pattern).format(leapEvening), c.shanghai) << c.pattern;
        useZone("UTC", "en_US_POSIX");
        EXPECT_EQ(DateFormatter(c.pattern).format(leapEvening), c.utc) << c.pattern;
    }
}

TEST_F(DateFormatterTest, ParsesWhatItFormats)
{
    for (char const* zone : { "Asia/Shanghai", "UTC" }) {
        // UTC is paired with en_US_POSIX and Shanghai with zh_CN, as in the table.
        useZone(zone, zone == std::string("UTC") ? "en_US_POSIX" : "zh_CN");
        for (auto const& c : formatCases) {
            DateFormatter formatter(c.pattern);
            auto text = formatter.format(leapEvening);
            // Parsing can lose what the pattern drops, such as seconds or the year, so the round
            // trip is checked on the reformatted text rather than on the instant.
            auto parsed = formatter.parse(text);
            ASSERT_TRUE(parsed) << zone << " " << c.pattern << " " << text;
            EXPECT_EQ(formatter.format(*parsed), text) << zone << " " << c.pattern;
        }
    }
    useZone("Asia/Shanghai", "zh_CN");
    // The .75 fraction is gone because the text carries only whole seconds, so the result is
    // 1709233445.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").parse("2024-03-01 03:04:05"), Date { 1709233445 });
    // Midnight on 1 March in Shanghai is 16:00 on 29 February UTC. 1709233445 − 1709222400 = 11045
    // s, or 3 h 04 min 05 s, the Shanghai time of day in the first case.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd").parse("2024-03-01"), Date { 1709222400 });
    // Fields the pattern lacks come from the year 2000, so a year-less leap day reads.
    auto leapDay = DateFormatter("MM/dd hh:mm").parse("02/29 07:04");
    ASSERT_TRUE(leapDay);
    // The 07 read through hh with no marker comes back as 07:04 in 24-hour form, on 29 February
    // 2000.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm").format(*leapDay), "2000-02-29 07:04");
    // A zone in the text wins over the device zone.
    EXPECT_EQ(DateFormatter("yyMMddHHmmss zzz").parse("240229190405 UTC"), Date { 1709233445 });
}

TEST_F(DateFormatterTest, TwoDigitYearsFallIn1950To2049)
{
    // Two-digit years map into a fixed century window, so the split falls between 49 and 50.
    DateFormatter formatter("yyMMddHHmmss");
    DateFormatter full("yyyy-MM-dd HH:mm:ss");
    struct {
        char const* text;
        char const* expected;
    } const cases[] = {
        { "491231235959", "2049-12-31 23:59:59" },
        { "500101000000", "1950-01-01 00:00:00" },
        { "240301030405", "2024-03-01 03:04:05" },
    };
    for (auto const& c : cases) {
        auto parsed = formatter.parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(full.format(*parsed), c.expected);
    }
}

TEST_F(DateFormatterTest, RejectsTextThatDoesNotFitThePattern)
{
    // Each text fails the whole pattern: empty, too short, hour 24, a trailing space or extra
    // fields, a leap day in a common year, month 13, letters, wrong separators, and an unquoted T
    // in the pattern.
    struct {
        char const* pattern;
        char const* text;
    } const cases[] = {
        { "yyyy-MM-dd HH:mm:ss", "" },
        { "yyyy-MM-dd HH:mm:ss", "2024-03-01" },
        { "yyyy-MM-dd HH:mm:ss", "2024-03-01 24:30:00" },
        { "yyyy-MM-dd", "2024-03-01 " },
        { "yyyy-MM-dd", "2024-03-01 03:04:05" },
        { "yyyy-MM-dd", "2023-02-29" },
        { "yyyy-MM-dd", "2024-13-01" },
        { "yyyy-MM-dd", "abc" },
        { "yyyyMMdd", "2024-03-01" },
        { "yyyy.MM.dd", "2024-03-01" },
        { "yyyy-MM-ddTHH", "2024-03-01T03" }, // not a valid pattern
    };
    for (auto const& c : cases)
        EXPECT_FALSE(DateFormatter(c.pattern).parse(c.text)) << c.pattern << " / " << c.text;
    // A pattern that can't be built formats to the empty string.
    EXPECT_EQ(DateFormatter("yyyy-MM-ddTHH").format(leapEvening), "");
}

TEST_F(DateFormatterTest, FiveMinutesBeforeEightInTheEvening)
{
    // None of these zones changes offset near 20:00 on 15 November 2023, so subtracting 300 s
    // moves the local clock back exactly five minutes.
    for (char const* zone : { "Asia/Shanghai", "UTC", "America/New_York" }) {
        useZone(zone, "zh_CN");
        DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
        auto eight = formatter.parse("2023-11-15 20:00:00");
        ASSERT_TRUE(eight) << zone;
        EXPECT_EQ(formatter.format(eight->addingSeconds(-300)), "2023-11-15 19:55:00") << zone;
    }
}

TEST_F(DateFormatterTest, FollowsTheDeviceZoneOnEveryThread)
{
    // The expected 03:04 is the Shanghai time, the zone in force before useZone is called.
    DateFormatter formatter("HH:mm");
    EXPECT_EQ(formatter.format(leapEvening), "03:04");
    useZone("UTC", "en_US_POSIX");
    // The formatter cached for Shanghai must not be reused.
    EXPECT_EQ(formatter.format(leapEvening), "19:04");
    std::string onOtherThread;
    // A thread that has never formatted before must also see the current device zone.
    std::thread([&] { onOtherThread = formatter.format(leapEvening); }).join();
    EXPECT_EQ(onOtherThread, "19:04");
}

TEST_F(DateFormatterTest, DistantFutureIsTheYear4001)
{
    useZone("UTC", "en_US_POSIX");
    // distantFuture lands exactly on 4001-01-01 00:00:00 in UTC.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").format(Date::distantFuture()), "4001-01-01 00:00:00");
}

namespace {

// ICU's own formatter for the pattern in the zone and locale.
std::unique_ptr<icu::SimpleDateFormat> icuFormatter(char const* pattern, char const* zone, char const* locale)
{
    // Returns null when ICU reports a failure building the formatter, and callers assert against
    // that.
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), icu::Locale(locale), status);
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    return U_SUCCESS(status) ? std::move(formatter) : nullptr;
}

std::string icuText(icu::SimpleDateFormat const& formatter, Date date)
{
    icu::UnicodeString text;
    // ICU's UDate counts milliseconds since 1970, hence the factor 1000, and fractions of a
    // millisecond pass through.
    formatter.format(date.seconds * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Instants around each of the zone's offset changes from 1940 to 2040, with a spread of others
// from 1583 to 9999, before 1970 included, some with fractions of a millisecond.
std::vector<Date> instantsOf(char const* zone)
{
    std::vector<Date> instants;
    std::unique_ptr<icu::TimeZone> timeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    // Only a BasicTimeZone can list its transitions. For any other kind the loop is skipped and
    // only the fixed spread below is used.
    auto const* rules = dynamic_cast<icu::BasicTimeZone const*>(timeZone.get());
    icu::TimeZoneTransition transition;
    // from starts at the 1940 bound, and the loop stops at the 2040 one; both are in milliseconds.
    UDate from = -946771200000.0;
    // inclusive is false, so a transition exactly at from is not returned again and each step
    // moves past the previous one.
    while (rules && rules->getNextTransition(from, false, transition) && transition.getTime() < 2208988800000.0) {
        from = transition.getTime();
        // Four instants per change, in milliseconds before dividing by 1000: an hour and a
        // millisecond before, half a millisecond before, at the change, and a millisecond short of
        // an hour after.
        for (double delta : { -3600001.0, -0.5, 0.0, 3599999.0 })
            instants.push_back(Date { (from + delta) / 1000.0 });
    }
    // Each step is about 23.3 mean Gregorian years plus 3607.7 s, so successive instants fall on
    // different dates and times of day between 1583 and 9999.
    for (double seconds = -12212553600.0; seconds < 253402214400.0; seconds += 86400.0 * 365.2425 * 23.3 + 3607.7)
        instants.push_back(Date { seconds });
    // The edges: both ends of the range, one millisecond before the start, just before and at
    // 1970, fractions near a millisecond boundary, and the leap evening.
    for (double seconds : { -12212553600.0, -12212553600.001, -1.0, -0.0005, 0.0, 0.9995, 1709233445.75, 253402214399.999, 253402214400.0 })
        instants.push_back(Date { seconds });
    return instants;
}

} // namespace

TEST_F(DateFormatterTest, WritesWhatIcuWritesAcrossZonesLocalesAndOffsetChanges)
{
    // The patterns include one-digit fields, a quoted literal T and non-ASCII literals.
    char const* const patterns[] = { "yyMMddHHmmss", "yyyy-MM-dd HH:mm:ss", "M/d/yy H.m:s", "yyyy年MM月dd日", "yy'T'HH" };
    char const* const zones[] = { "Etc/UTC", "Asia/Shanghai", "America/New_York", "Europe/London", "Australia/Lord_Howe",
        "Asia/Kolkata", "Pacific/Chatham", "America/St_Johns", "Pacific/Apia", "Etc/GMT+5" };
    // English and Chinese, and locales whose dates are in other calendars or digits.
    char const* const locales[] = { "en_US_POSIX", "en_US", "en_GB", "en_IN", "en_SG", "zh_CN", "zh_Hans_CN", "zh_Hant_TW",
        "zh_Hant_HK", "zh", "en_TH", "th_TH", "fa_IR", "ar_EG", "en_US@calendar=japanese", "zh_CN@numbers=hanidec" };
    for (char const* zone : zones) {
        auto const instants = instantsOf(zone);
        for (char const* locale : locales) {
            // The device zone and locale must match what icuFormatter gets, or the two sides would
            // differ by setup alone.
            useZone(zone, locale);
            for (char const* pattern : patterns) {
                DateFormatter const formatter(pattern);
                auto const icu = icuFormatter(pattern, zone, locale);
                ASSERT_TRUE(icu) << pattern;
                for (auto instant : instants) {
                    // ASSERT stops at the first mismatch, since one wrong rule would otherwise
                    // fail for thousands of instants.
                    ASSERT_EQ(formatter.format(instant), icuText(*icu, instant))
                        << pattern << " " << zone << " " << locale << " " << std::fixed << instant.seconds;
                }
            }
        }
    }
}

namespace {

// What ICU's own formatter, set up as DateFormatter sets it (strict, the missing fields from
// 2000-01-01 local), reads from the text: the instant, or none.
std::optional<Date> icuRead(icu::SimpleDateFormat& formatter, std::string const& text)
{
    formatter.setLenient(false);
    // A clone of the formatter's calendar keeps its zone and calendar system. clear and set then
    // give 2000-01-01 00:00 local as the base for the fields the pattern lacks.
    std::unique_ptr<icu::Calendar> calendar(formatter.getCalendar()->clone());
    calendar->clear();
    calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
    icu::ParsePosition position(0);
    auto input = icu::UnicodeString::fromUTF8(text);
    // parse fills the calendar in place and advances position, and a failure sets its error index.
    formatter.parse(input, *calendar, position);
    // Text left unread after a match counts as a failure, so trailing extra fields are rejected.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // getTime can still fail on fields that don't form a valid time, and that also counts as no
    // instant.
    UDate millis = calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date { millis / 1000.0 };
}

} // namespace

// Reading gives what ICU reads: texts as ICU writes them around every offset change, local times
// the clocks skip or repeat, and texts ICU writes otherwise (short fields, other digits).
TEST_F(DateFormatterTest, ReadsWhatIcuReadsAcrossZonesAndOffsetChanges)
{
    char const* const patterns[] = { "yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss", "yyyy-MM-dd", "yyyy.M.d H:m" };
    char const* const zones[] = { "Etc/UTC", "Asia/Shanghai", "America/New_York", "Europe/London", "Australia/Lord_Howe",
        "Pacific/Chatham", "Pacific/Apia" };
    char const* const locales[] = { "zh_CN", "en_US_POSIX", "th_TH" };
    // Local times near offset changes in the listed zones, a date in 1582, 30 February, and
    // single-digit fields: none of these come from ICU's own writing.
    std::vector<std::string> const awkward { "2024-03-10 02:30:00", "2024-11-03 01:30:00", "2024-03-31 01:30:00", "2024-10-27 01:30:00",
        "2024-10-06 02:15:00", "2024-04-07 01:45:00", "1582-12-31 00:00:00", "2024-02-30 00:00:00", "2024-3-1 00:00:00", "2024-03-01 3:04:05" };
    for (char const* zone : zones) {
        auto const instants = instantsOf(zone);
        for (char const* locale : locales) {
            useZone(zone, locale);
            for (char const* pattern : patterns) {
                DateFormatter const formatter(pattern);
                auto const icu = icuFormatter(pattern, zone, locale);
                ASSERT_TRUE(icu) << pattern;
                // Each zone, locale and pattern reads the awkward texts plus ICU's text for every
                // instant.
                std::vector<std::string> texts = awkward;
                for (auto instant : instants)
                    texts.push_back(icuText(*icu, instant));
                // Both sides must also agree on failure, so nullopt on one side against an instant
                // on the other is a mismatch.
                for (auto const& text : texts)
                    ASSERT_EQ(formatter.parse(text), icuRead(*icu, text)) << pattern << " " << zone << " " << locale << " " << text;
            }
        }
    }
}
