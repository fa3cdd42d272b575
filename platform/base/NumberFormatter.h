#pragma once

#include <string>

namespace base {

// Writes numbers with an ICU decimal pattern ("#.#") in the device locale: half-even rounding
// to the pattern's fraction digits, no grouping separators. A light value; the ICU formatter is
// cached per thread, pattern and locale.
class NumberFormatter {
public:
    explicit NumberFormatter(std::string pattern)
        : m_pattern(std::move(pattern))
    {
    }

    std::string const& pattern() const { return m_pattern; }

    // "" when the pattern is not a valid ICU decimal pattern.
    std::string format(double value) const;

private:
    std::string m_pattern;
};

} // namespace base
