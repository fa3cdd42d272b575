/*
 * Keeps the values of a queue or stack in a vector and converts them to and from a single array
 * value.
 */
#include "framework/Core/Utilities/ArchivedValueArray.h"

namespace kd {

namespace {
constexpr std::size_t initialCapacity = 300;
}

ArchivedValueArray::ArchivedValueArray()
{
    values.reserve(initialCapacity);
}

base::Value ArchivedValueArray::value() const
{
    return base::Array(values.begin(), values.end());
}

void ArchivedValueArray::assign(base::Value const& array)
{
    // Cleared first, so a non-array input leaves no values behind.
    values.clear();
    if (!array.isArray())
        return;
    for (auto const& element : array.array())
        values.push_back(element);
}

} // namespace kd
