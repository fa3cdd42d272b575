#pragma once

#include <cstddef>
#include <limits>

namespace base {

// A span of a text or a list: where it starts and how long it is. Text ranges count UTF-16
// code units, as the phone's text does (a CJK character is one unit, an emoji two).
struct Range {
    // The location of a search that found nothing.
    static constexpr std::size_t notFound = std::numeric_limits<std::size_t>::max();

    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool found() const { return location != notFound; }
    bool contains(std::size_t index) const { return found() && index >= location && index - location < length; }

    friend bool operator==(Range, Range) = default;
};

} // namespace base
