#pragma once

#include "platform/base/Value.h"

#include <vector>

namespace kd {

// The array behind KDQueue and KDStack: values in insertion order. Their one property is this
// array, archived under "_array".
struct ArchivedValueArray {
    ArchivedValueArray();

    base::Value value() const;
    // Replaces the values with those of an array; none for anything else.
    void assign(base::Value const& array);

    std::vector<base::Value> values;
};

} // namespace kd
