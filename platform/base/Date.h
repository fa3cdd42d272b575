#pragma once

#include "platform/base/Clock.h"

#include <compare>
#include <cstdint>

namespace base {

// A point in time: seconds since 1970 (UTC), as a double. A plain value; calendar fields and
// texts come from Calendar and DateFormatter, which read it in the device time zone.
struct Date {
    double seconds = 0;

    // The clock's now (base::Clock), so tests that install a ManualClock see their own time.
    static Date now();
    // A date later than any the app meets (the year 4001), for open-ended waits.
    static Date distantFuture() { return { Clock::distantFuture }; }
    static Date fromMilliseconds(std::int64_t milliseconds) { return { static_cast<double>(milliseconds) / 1000.0 }; }

    // Whole seconds and whole milliseconds since 1970, the fraction cut toward zero (what the
    // servers expect in "time" and "timestamp" fields).
    std::int64_t wholeSeconds() const { return static_cast<std::int64_t>(seconds); }
    std::int64_t milliseconds() const { return static_cast<std::int64_t>(seconds * 1000.0); }

    Date addingSeconds(double delta) const { return { seconds + delta }; }
    double secondsSince(Date earlier) const { return seconds - earlier.seconds; }

    friend bool operator==(Date, Date) = default;
    friend auto operator<=>(Date, Date) = default;
};

} // namespace base
