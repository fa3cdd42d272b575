#pragma once

namespace testing_support {

// Whether the tests run under AddressSanitizer, which keeps freed blocks out of use for a while (its
// quarantine) and pads each block: there many small blocks freed in turn add to the peak.
#if defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define MIRELLE_PEAK_UNDER_ADDRESS_SANITIZER 1
#    endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MIRELLE_PEAK_UNDER_ADDRESS_SANITIZER)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

// The test process's peak resident size, in kB, since the last resetPeakMemory() (or its start).
long peakMemoryKb();
// Starts a new peak from the present resident size.
void resetPeakMemory();

} // namespace testing_support
