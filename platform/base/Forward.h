#pragma once

// Names of base's value types for headers that only pass them by reference, pointer or in
// declarations; a file that makes, reads or stores one by value includes platform/base/Value.h.

#include <cstdint>
#include <vector>

namespace base {

class Object;
class Value;
class Dictionary;
struct Date;
struct Null;

using Array = std::vector<Value>;
using Data = std::vector<std::uint8_t>;

} // namespace base
