/*
 * Computes calendar fields and dates through ICU's Gregorian calendar. Each thread keeps its own
 * calendar in a cache keyed by the device time zone and its generation, and rebuilds it when
 * either changes. Every operation first sets that calendar to the date in question, so results
 * follow the zone current at the call. The shared calendar is reused by the next call on the same
 * thread, so a caller reads what it needs before calling calendarAt again.
 */
#include "platform/base/Calendar.h"

#include "platform/base/IcuSupport.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace base {

namespace {

// This thread's calendar in the current device zone, set to the date.
icu::GregorianCalendar& calendarAt(Date date)
{
    // ICU calendars keep mutable state, hence one per thread rather than one shared.
    thread_local icu_support::PerThreadCache<icu::GregorianCalendar> cache;
    auto const& device = icu_support::deviceSnapshot();
    auto* calendar = cache.get(device.timeZone, device.generation, [&] {
        UErrorCode status = U_ZERO_ERROR;
        // The GregorianCalendar constructor that takes a zone pointer adopts it, so the zone is
        // not deleted here.
        auto* zone = icu::TimeZone::createTimeZone(icu_support::fromUtf8(device.timeZone));
        return std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    });
    UErrorCode status = U_ZERO_ERROR;
    // Date seconds become ICU's milliseconds.
    calendar->setTime(date.seconds * 1000.0, status);
    return *calendar;
}

int field(icu::Calendar const& calendar, UCalendarDateFields which)
{
    UErrorCode status = U_ZERO_ERROR;
    return calendar.get(which, status);
}

Date timeOf(icu::Calendar const& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    return { calendar.getTime(status) / 1000.0 };
}

} // namespace

DateComponents Calendar::components(Date date)
{
    auto& calendar = calendarAt(date);
    DateComponents c;
    // The extended year counts through zero instead of switching era, so 1 BC is 0.
    c.year = field(calendar, UCAL_EXTENDED_YEAR);
    // ICU months count from 0, so January's 0 becomes 1.
    c.month = field(calendar, UCAL_MONTH) + 1;
    c.day = field(calendar, UCAL_DATE);
    c.hour = field(calendar, UCAL_HOUR_OF_DAY);
    c.minute = field(calendar, UCAL_MINUTE);
    c.second = field(calendar, UCAL_SECOND);
    c.weekday = field(calendar, UCAL_DAY_OF_WEEK);
    return c;
}

Date Calendar::startOfDay(Date date)
{
    auto& calendar = calendarAt(date);
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    return timeOf(calendar);
}

int Calendar::daysBetween(Date from, Date to)
{
    // The first Julian day is read before the second calendarAt resets the same calendar. Example:
    // 23:59 on one day to 00:01 on the next gives a difference of 1.
    int fromDay = field(calendarAt(from), UCAL_JULIAN_DAY);
    int toDay = field(calendarAt(to), UCAL_JULIAN_DAY);
    return toDay - fromDay;
}

Date Calendar::date(DateComponents const& components)
{
    auto& calendar = calendarAt({});
    // clear() drops the placeholder time set by calendarAt({}), so unset fields such as
    // milliseconds come out zero and only the given fields count.
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, components.year);
    calendar.set(UCAL_MONTH, components.month - 1);
    calendar.set(UCAL_DATE, components.day);
    calendar.set(UCAL_HOUR_OF_DAY, components.hour);
    calendar.set(UCAL_MINUTE, components.minute);
    calendar.set(UCAL_SECOND, components.second);
    return timeOf(calendar);
}

} // namespace base
