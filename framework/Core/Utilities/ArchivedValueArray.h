#pragma once

#include "platform/base/Value.h"

#include <vector>

namespace base {
class KeyedArchiver;
class KeyedUnarchiver;
}

namespace kd {

// The array behind KDQueue and KDStack: values in insertion order, archived under "_array".
struct ArchivedValueArray {
    ArchivedValueArray();

    void encode(base::KeyedArchiver& archiver) const;
    // Replaces the values with the archived ones; none when the archive holds no array.
    void decode(base::KeyedUnarchiver& unarchiver);

    std::vector<base::Value> values;
};

} // namespace kd
