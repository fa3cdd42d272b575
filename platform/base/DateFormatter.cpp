#include "platform/base/DateFormatter.h"

#include "platform/base/IcuSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <vector>

namespace base {

namespace {

// Local midnight of the first day of the year in the formatter's zone and calendar.
UDate startOfYear(icu::SimpleDateFormat const& formatter, int32_t year)
{
    std::unique_ptr<icu::Calendar> calendar(formatter.getCalendar()->clone());
    calendar->clear();
    calendar->set(year, UCAL_JANUARY, 1, 0, 0, 0);
    UErrorCode status = U_ZERO_ERROR;
    return calendar->getTime(status);
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string const& pattern, icu_support::DeviceSnapshot const& device)
{
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        icu_support::fromUtf8(pattern), icu::Locale(device.locale.c_str()), status);
    if (U_FAILURE(status))
        return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu_support::fromUtf8(device.timeZone)));
    formatter->setLenient(false);
    // Two-digit years read as 1950-2049, counted in local time.
    formatter->set2DigitYearStart(startOfYear(*formatter, 1950), status);
    // ICU accepts letters that name no field when the pattern is applied and only fails on the
    // first format; find out now, so a bad pattern neither formats nor parses.
    icu::UnicodeString probe;
    formatter->format(0.0, probe, nullptr, status);
    if (U_FAILURE(status))
        return nullptr;
    return formatter;
}

icu::SimpleDateFormat* formatterFor(std::string const& pattern)
{
    thread_local icu_support::PerThreadCache<icu::SimpleDateFormat> cache;
    auto const& device = icu_support::deviceSnapshot();
    return cache.get(pattern, device.generation, [&] { return makeFormatter(pattern, device); });
}

// Patterns of numbers only ("yyyyMMdd", "yyMMddHHmmss", "yyyy-MM-dd HH:mm") are written here
// from the zone's offset, without building an ICU formatter: that build loads the locale's
// calendar, symbols and number formats, a large part of ICU's code and data, which the app's
// start would otherwise pay for its few date stamps. The offset still comes from ICU's zone
// rules; the text is ICU's for the locales whose dates are Gregorian with ASCII digits. Texts
// of such patterns written as ICU writes them (every field at its width, a full date with a
// four-digit year, a local time that occurs exactly once) are read here too, for the same
// reason (the start advert reads its begin and expiry times); any other text is ICU's to read.
namespace numeric {

struct Piece {
    char field = 0; // 0 for a literal character
    char literal = 0;
    int width = 0;
};

// The pieces of a pattern made only of numeric fields and plain punctuation; empty when it
// has anything else (text fields, quotes, letters ICU would read as fields).
std::vector<Piece> piecesOf(std::string const& pattern)
{
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        bool const letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            if (c == '\'' || static_cast<unsigned char>(c) >= 0x80)
                return {};
            for (std::size_t k = 0; k < run; ++k)
                pieces.push_back({ 0, c, 1 });
        } else if (c == 'y' ? (run == 2 || run == 4) : (c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's') && run <= 2) {
            pieces.push_back({ c, 0, static_cast<int>(run) });
        } else {
            return {};
        }
        i += run;
    }
    return pieces;
}

// Whether ICU writes the locale's dates in the Gregorian calendar with ASCII digits: English
// and Chinese, in the regions checked against ICU (others, such as Thailand's Buddhist
// calendar or Saudi Arabia's Islamic one, go through ICU).
bool plainLocale(std::string const& locale)
{
    static constexpr std::array<std::string_view, 10> allowed { "Hans", "Hant", "US", "GB", "CN", "TW", "HK", "SG",
        "IN", "POSIX" };
    std::string_view rest(locale);
    auto language = rest.substr(0, rest.find('_'));
    if (language != "en" && language != "zh")
        return false;
    rest.remove_prefix(language.size());
    while (!rest.empty()) {
        rest.remove_prefix(1);
        auto part = rest.substr(0, rest.find('_'));
        if (std::find(allowed.begin(), allowed.end(), part) == allowed.end())
            return false;
        rest.remove_prefix(part.size());
    }
    return true;
}

icu::TimeZone* zoneFor(icu_support::DeviceSnapshot const& device)
{
    thread_local icu_support::PerThreadCache<icu::TimeZone> cache;
    return cache.get(device.timeZone, device.generation, [&] {
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu_support::fromUtf8(device.timeZone)));
    });
}

void appendNumber(std::string& out, std::int64_t value, int width)
{
    auto digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Days since 1970-01-01 to the proleptic Gregorian year, month and day.
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    days += 719468;
    std::int64_t const era = (days >= 0 ? days : days - 146096) / 146097;
    auto const dayOfEra = static_cast<unsigned>(days - era * 146097);
    unsigned const yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned const monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

std::vector<Piece> const& cachedPiecesOf(std::string const& pattern)
{
    thread_local std::unordered_map<std::string, std::vector<Piece>> patterns;
    auto found = patterns.find(pattern);
    if (found == patterns.end()) {
        if (patterns.size() >= 64)
            patterns.clear();
        found = patterns.emplace(pattern, piecesOf(pattern)).first;
    }
    return found->second;
}

// Days since 1970-01-01 of the proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    std::int64_t const era = (year >= 0 ? year : year - 399) / 400;
    auto const yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned const dayOfYear = (153 * static_cast<unsigned>(month > 2 ? month - 3 : month + 9) + 2) / 5 + static_cast<unsigned>(day) - 1;
    unsigned const dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr std::array<int, 12> days { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The zone's whole offset at a moment, in milliseconds; nothing when ICU can't tell.
std::optional<std::int64_t> offsetAt(icu::TimeZone& zone, double millis)
{
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(millis, false, raw, daylight, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return static_cast<std::int64_t>(raw) + daylight;
}

// The date, or nothing when this pattern, locale or text is ICU's to read.
std::optional<Date> parse(std::string const& pattern, std::string_view text)
{
    auto const& pieces = cachedPiecesOf(pattern);
    auto const& device = icu_support::deviceSnapshot();
    if (pieces.empty() || !plainLocale(device.locale))
        return std::nullopt;
    std::int64_t year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::size_t at = 0;
    for (auto const& piece : pieces) {
        if (piece.field == 0) {
            if (at >= text.size() || text[at] != piece.literal)
                return std::nullopt;
            ++at;
            continue;
        }
        // A four-digit year; every other field at its width.
        if (piece.field == 'y' && piece.width != 4)
            return std::nullopt;
        int value = 0;
        for (int k = 0; k < piece.width; ++k, ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return std::nullopt;
            value = value * 10 + (text[at] - '0');
        }
        switch (piece.field) {
        case 'y':
            year = value;
            break;
        case 'M':
            month = value;
            break;
        case 'd':
            day = value;
            break;
        case 'H':
            hour = value;
            break;
        case 'm':
            minute = value;
            break;
        case 's':
            second = value;
            break;
        }
    }
    if (at != text.size() || year < 1583 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    auto* zone = zoneFor(device);
    if (!zone)
        return std::nullopt;
    double const local = static_cast<double>(daysFromCivil(year, month, day) * 86400000 + ((hour * 60 + minute) * 60 + second) * 1000);
    // The moments whose local time this is, tried with the offsets of a day before and after:
    // one answer, or ICU decides (a time skipped or repeated as the clocks change).
    std::optional<double> found;
    for (double probe : { local - 86400000.0, local + 86400000.0 }) {
        auto offset = offsetAt(*zone, probe);
        if (!offset)
            return std::nullopt;
        double const moment = local - static_cast<double>(*offset);
        auto check = offsetAt(*zone, moment);
        if (!check || *check != *offset)
            continue;
        if (found && *found != moment)
            return std::nullopt;
        found = moment;
    }
    if (!found)
        return std::nullopt;
    return Date { *found / 1000.0 };
}

// The text, or nothing when this pattern, locale or date is ICU's to write.
std::optional<std::string> format(std::string const& pattern, Date date)
{
    auto const& pieces = cachedPiecesOf(pattern);
    auto const& device = icu_support::deviceSnapshot();
    if (pieces.empty() || !plainLocale(device.locale))
        return std::nullopt;
    double const millis = std::floor(date.seconds * 1000.0);
    // Years 1583 to 9999: before, ICU's calendar is Julian; after, years have more digits.
    if (!(millis >= -12212553600000.0 && millis < 253402214400000.0))
        return std::nullopt;
    auto* zone = zoneFor(device);
    if (!zone)
        return std::nullopt;
    auto const offset = offsetAt(*zone, millis);
    if (!offset)
        return std::nullopt;
    auto const local = static_cast<std::int64_t>(millis) + *offset;
    std::int64_t days = local / 86400000;
    std::int64_t dayMillis = local % 86400000;
    if (dayMillis < 0) {
        dayMillis += 86400000;
        --days;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    if (year < 1583 || year > 9999)
        return std::nullopt;
    std::int64_t const seconds = dayMillis / 1000;
    std::string out;
    for (auto const& piece : pieces) {
        switch (piece.field) {
        case 0:
            out += piece.literal;
            break;
        case 'y':
            appendNumber(out, piece.width == 2 ? year % 100 : year, piece.width);
            break;
        case 'M':
            appendNumber(out, month, piece.width);
            break;
        case 'd':
            appendNumber(out, day, piece.width);
            break;
        case 'H':
            appendNumber(out, seconds / 3600, piece.width);
            break;
        case 'm':
            appendNumber(out, seconds / 60 % 60, piece.width);
            break;
        case 's':
            appendNumber(out, seconds % 60, piece.width);
            break;
        }
    }
    return out;
}

} // namespace numeric

} // namespace

std::string DateFormatter::format(Date date) const
{
    if (auto text = numeric::format(m_pattern, date))
        return *text;
    auto* formatter = formatterFor(m_pattern);
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(date.seconds * 1000.0, text);
    return icu_support::toUtf8(text);
}

std::optional<Date> DateFormatter::parse(std::string_view text) const
{
    if (auto date = numeric::parse(m_pattern, text))
        return date;
    auto* formatter = formatterFor(m_pattern);
    auto input = icu_support::fromUtf8(text);
    if (!formatter || input.isEmpty())
        return std::nullopt;
    // Fields the pattern lacks come from 2000-01-01 00:00:00 local, a leap year, so a year-less
    // "02/29" still reads.
    std::unique_ptr<icu::Calendar> calendar(formatter->getCalendar()->clone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(startOfYear(*formatter, 2000), status);
    icu::ParsePosition position(0);
    formatter->parse(input, *calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    UDate millis = calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date { millis / 1000.0 };
}

} // namespace base
