#pragma once

#include "platform/base/Value.h"

#include <string>
#include <string_view>

// The core library's dictionary operations, used by every reply reader and the page bridge.
namespace kd {

// The value under the key, with JSON null read as nil. The flag is not consulted: a null never
// comes back, whatever it says (every caller passes true).
base::Value objectForKey(base::Dictionary const& dictionary, std::string_view key, bool convertNSNullToNil);
// The same on a value holding a dictionary (nil for anything else).
base::Value objectForKey(base::Value const& dictionary, std::string_view key, bool convertNSNullToNil);

// The dictionary as UTF-8 JSON, indented when `pretty`; "{}" when it can't be written.
std::string JSONString(base::Dictionary const& dictionary, bool pretty);

} // namespace kd
