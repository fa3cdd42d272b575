#pragma once

#include "framework/Core/Utilities/ArchivedValueArray.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace kd {

// A last-in first-out stack of values; the top is the end of its array. Archived under "_array";
// a copy holds its own array of the same objects. Not thread-safe.
class KDStack : public base::Object {
    BASE_CLASS(KDStack)
public:
    void push(base::Value object);
    // The top object, removed; nil when the stack is empty.
    base::Value pop();
    std::size_t count() const { return m_array.values.size(); }

    std::shared_ptr<KDStack> copy() const;
    // The values as one array (the archived property).
    base::Value array() const { return m_array.value(); }
    void setArray(base::Value const& array) { m_array.assign(array); }

private:
    ArchivedValueArray m_array;
};

inline base::PropertyList<KDStack, base::Object> basePropertiesOf(KDStack const*)
{
    return { { "array", [](KDStack const& self) { return self.array(); }, [](KDStack& self, base::Value const& array) { self.setArray(array); } } };
}
BASE_PROPERTY_RULES(KDStack, { .archiveKeys = { { "array", "_array" } } });

} // namespace kd
