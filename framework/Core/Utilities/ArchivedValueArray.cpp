#include "framework/Core/Utilities/ArchivedValueArray.h"

#include "platform/base/KeyedArchiver.h"

namespace kd {

namespace {
constexpr std::size_t initialCapacity = 300;
}

ArchivedValueArray::ArchivedValueArray()
{
    values.reserve(initialCapacity);
}

void ArchivedValueArray::encode(base::KeyedArchiver& archiver) const
{
    archiver.encodeObject(base::Array(values.begin(), values.end()), "_array");
}

void ArchivedValueArray::decode(base::KeyedUnarchiver& unarchiver)
{
    values.clear();
    auto array = unarchiver.decodeObject("_array");
    if (!array.isArray())
        return;
    for (auto const& value : array.array())
        values.push_back(value);
}

} // namespace kd
