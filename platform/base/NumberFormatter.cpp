/*
 * Formats one double with an ICU DecimalFormat from a thread-local cache keyed by the pattern and
 * the device snapshot's generation. The factory builds it with that snapshot's locale symbols.
 */
#include "platform/base/NumberFormatter.h"

#include "platform/base/IcuSupport.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>

namespace base {

std::string NumberFormatter::format(double value) const
{
    thread_local icu_support::PerThreadCache<icu::DecimalFormat> cache;
    auto const& device = icu_support::deviceSnapshot();
    auto* formatter = cache.get(m_pattern, device.generation, [&]() -> std::unique_ptr<icu::DecimalFormat> {
        UErrorCode status = U_ZERO_ERROR;
        auto* symbols = new icu::DecimalFormatSymbols(icu::Locale(device.locale.c_str()), status);
        // The formatter adopts the symbols even when it fails.
        auto formatter = std::make_unique<icu::DecimalFormat>(icu_support::fromUtf8(m_pattern), symbols, status);
        if (U_FAILURE(status))
            return nullptr;
        // With pattern "0.0" and '.' as the separator, half-even gives 0.25 → "0.2" and 0.75 →
        // "0.8".
        formatter->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
        formatter->setGroupingUsed(false);
        return formatter;
    });
    // When the factory fails (for example on an invalid pattern) it gives null, and format returns
    // an empty string.
    if (!formatter)
        return {};
    icu::UnicodeString text;
    formatter->format(value, text);
    return icu_support::toUtf8(text);
}

} // namespace base
