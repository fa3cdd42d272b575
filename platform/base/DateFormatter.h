#pragma once

#include "platform/base/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Writes and reads dates as text with an ICU pattern ("yyyy-MM-dd HH:mm:ss", "MM/dd hh:mm"),
// in the device time zone and locale as they are at each call. A light value: the ICU
// formatter behind it is cached per thread, pattern, zone and locale, so making a
// DateFormatter for every call (the usage log does) costs no formatter build. Patterns of
// numeric fields only, in English and Chinese locales, are written without an ICU formatter.
// Two-digit years read as 1950-2049.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern)
        : m_pattern(std::move(pattern))
    {
    }

    std::string const& pattern() const { return m_pattern; }

    // "" when the pattern is not a valid ICU pattern.
    std::string format(Date date) const;
    // Strict: the whole text must match the pattern with valid field values; otherwise no date.
    std::optional<Date> parse(std::string_view text) const;

private:
    std::string m_pattern;
};

} // namespace base
