#pragma once

#include "framework/Core/Utilities/ArchivedValueArray.h"
#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace kd {

// A first-in first-out queue of values; the head is the start of its array. Archived under
// "_array"; a copy holds its own array of the same objects. Not thread-safe.
class KDQueue : public base::Object
    , public base::Coding {
    BASE_CLASS(KDQueue)
public:
    void addObject(base::Value object);
    // The head object, removed; nil when the queue is empty.
    base::Value takeObject();
    // The objects from the newest to the oldest.
    std::vector<base::Value> objectEnumerator() const;
    std::size_t count() const { return m_array.values.size(); }

    std::shared_ptr<KDQueue> copy() const;
    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

private:
    ArchivedValueArray m_array;
};

} // namespace kd
