#pragma once

#include "platform/base/Forward.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Parses JSON text into a Value: numbers keep integer vs double, null becomes JSON null, keys
// keep document order. Invalid or empty text gives no value; the parser never throws.
std::optional<Value> parseJson(std::string_view text);
std::optional<Value> parseJson(Data const& bytes);

enum class JsonStyle {
    Compact,
    Pretty,
};

// Writes a Value as UTF-8 JSON (non-ASCII kept as is). A value that can't be JSON (data, date,
// object, nil inside a container) gives no text.
std::optional<std::string> writeJson(Value const& value, JsonStyle style = JsonStyle::Compact);

} // namespace base
