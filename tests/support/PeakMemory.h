#pragma once

namespace testing_support {

// The test process's peak resident size, in kB, since the last resetPeakMemory() (or its start).
long peakMemoryKb();
// Starts a new peak from the present resident size.
void resetPeakMemory();

} // namespace testing_support
