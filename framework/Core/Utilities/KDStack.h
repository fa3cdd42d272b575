#pragma once

#include "framework/Core/Utilities/ArchivedValueArray.h"
#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace kd {

// A last-in first-out stack of values; the top is the end of its array. Archived under "_array";
// a copy holds its own array of the same objects. Not thread-safe.
class KDStack : public base::Object
    , public base::Coding {
    BASE_CLASS(KDStack)
public:
    void push(base::Value object);
    // The top object, removed; nil when the stack is empty.
    base::Value pop();
    std::size_t count() const { return m_array.values.size(); }

    std::shared_ptr<KDStack> copy() const;
    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

private:
    ArchivedValueArray m_array;
};

} // namespace kd
