#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <span>
#include <string>

namespace base {
class Object;
}

namespace kd {

// One property of a record as key-value coding sees it: read and written as a Value.
struct PropertyAccessor {
    std::string name;
    std::function<base::Value(base::Object const&)> get;
    std::function<void(base::Object&, base::Value)> set;
};

// Sets to nil every property, among those the record's own class declares (not its base
// classes'), that holds JSON null. Record readers call it after filling a record from a reply.
// FIXME: take the record's own properties from the class's property table once the platform
// has it, so callers pass only the record.
void resetNullProperty(base::Object& object, std::span<PropertyAccessor const> ownProperties);

} // namespace kd
