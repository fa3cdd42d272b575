#include "platform/base/DateFormatter.h"

#include "platform/base/IcuSupport.h"

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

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

} // namespace

std::string DateFormatter::format(Date date) const
{
    auto* formatter = formatterFor(m_pattern);
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(date.seconds * 1000.0, text);
    return icu_support::toUtf8(text);
}

std::optional<Date> DateFormatter::parse(std::string_view text) const
{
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
