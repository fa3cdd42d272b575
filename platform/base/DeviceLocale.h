#pragma once

#include <cstdint>
#include <string>

namespace base {

// The device's time zone and locale, process-wide: what dates are read and written in.
// Both start as the system's (TZ and /etc/localtime, LANG); tests pin them, e.g. "Asia/Shanghai"
// and "zh_CN". Safe to read and set from any thread.
class DeviceLocale {
public:
    // An IANA zone id ("Asia/Shanghai", "UTC").
    static std::string timeZone();
    // Refuses (false, nothing changed) an id the zone database does not know.
    static bool setTimeZone(std::string const& id);

    // An ICU locale id ("zh_CN", "en_US_POSIX").
    static std::string locale();
    static void setLocale(std::string const& id);

    // Changes whenever either setting changes, so caches of zone- or locale-bound objects can
    // tell that they are stale without comparing texts.
    static std::uint64_t generation();

    // Back to the system's zone and locale.
    static void resetForTesting();
};

} // namespace base
