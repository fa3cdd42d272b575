/*
 * Reads the peak resident size from /proc/self/status and restarts it by writing to
 * /proc/self/clear_refs.
 */
#include "tests/support/PeakMemory.h"

#include <fstream>
#include <string>

namespace testing_support {

long peakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    // Answers 0 when the file can't be read or has no VmHWM line.
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace testing_support
