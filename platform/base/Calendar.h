#pragma once

#include "platform/base/Date.h"

namespace base {

// Calendar fields of a date in the device time zone. Weekday counts from 1 = Sunday to
// 7 = Saturday; month from 1.
struct DateComponents {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // read only: ignored by Calendar::date

    friend bool operator==(DateComponents const&, DateComponents const&) = default;
};

// The Gregorian calendar in the device time zone (DeviceLocale) as it is at each call.
// Usable from any thread.
class Calendar {
public:
    static DateComponents components(Date date);
    // Local midnight that starts the day of the date.
    static Date startOfDay(Date date);
    // Local midnights passed going from one date to the other (negative going back), so
    // 23:59 to 00:01 the next day is one day and 00:01 to 23:59 the same day is none.
    static int daysBetween(Date from, Date to);
    // The date of the given local fields; out-of-range fields carry over (month 13 is January
    // of the next year), as the app's date arithmetic expects.
    static Date date(DateComponents const& components);
};

} // namespace base
