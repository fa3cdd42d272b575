#pragma once

namespace base {
class Object;
}

namespace kd {

// Sets to nil every property, among those the record's own class declares (not its base
// classes'), that holds JSON null. Record readers call it after filling a record from a reply.
void resetNullProperty(base::Object& object);

} // namespace kd
