#pragma once

#include "platform/base/Date.h"
#include "platform/base/Forward.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {
class KeyedUnarchiver;
}

// Helpers for records whose texts and dates may be absent: an absent value is archived as no
// entry at all, and reads back as absent.
namespace kd {

// nil for an absent text or date.
base::Value optionalValue(std::optional<std::string> const& text);
base::Value optionalValue(std::optional<base::Date> const& date);

// A text as a record field takes it: a text as it is, a number as its printed form, anything
// else (nil, JSON null, containers) as no text.
std::optional<std::string> optionalText(base::Value const& value);

// The text stored under a key, by the rule above.
std::optional<std::string> decodeOptionalText(base::KeyedUnarchiver const& coder, std::string_view key);

} // namespace kd
