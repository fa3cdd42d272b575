// Replies, caches and settings files are JSON from outside: reading any bytes must not crash,
// and what reads and writes back must read again to the same value.
#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto value = base::parseJson(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!value)
        return 0;
    // Infinite numbers (from exponents out of range) have no JSON text.
    auto written = base::writeJson(*value);
    if (!written)
        return 0;
    auto again = base::parseJson(*written);
    if (!again || !(*again == *value))
        std::abort();
    return 0;
}
