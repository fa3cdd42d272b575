#pragma once

#include "framework/Core/Utilities/ArchivedValueArray.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace kd {

// A first-in first-out queue of values; the head is the start of its array. Archived under
// "_array"; a copy holds its own array of the same objects. Not thread-safe.
class KDQueue : public base::Object {
    BASE_CLASS(KDQueue)
public:
    void addObject(base::Value object);
    // The head object, removed; nil when the queue is empty.
    base::Value takeObject();
    // The objects from the newest to the oldest.
    std::vector<base::Value> objectEnumerator() const;
    std::size_t count() const { return m_array.values.size(); }

    std::shared_ptr<KDQueue> copy() const;
    // The values as one array (the archived property).
    base::Value array() const { return m_array.value(); }
    void setArray(base::Value const& array) { m_array.assign(array); }

private:
    ArchivedValueArray m_array;
};

inline base::PropertyList<KDQueue, base::Object> basePropertiesOf(KDQueue const*)
{
    return { { "array", [](KDQueue const& self) { return self.array(); }, [](KDQueue& self, base::Value const& array) { self.setArray(array); } } };
}
BASE_PROPERTY_RULES(KDQueue, { .archiveKeys = { { "array", "_array" } } });

} // namespace kd
