#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

// The core library's byte operations: digests, Base64 and JSON.
namespace kd {

// Lower-case hex digests of the bytes (32 and 40 digits).
std::string md5Hash(base::Data const& bytes);
std::string sha1Hash(base::Data const& bytes);

// Standard Base64 with "=" padding; the empty text for no bytes.
std::string base64Encoding(base::Data const& bytes);
// Empty data for the empty text. White space and "=" are skipped; no value when any other
// character is outside the alphabet or the last group holds a single character.
std::optional<base::Data> dataWithBase64EncodedString(std::string_view text);

// The bytes parsed as a JSON object or array, or nil when they are not JSON or hold a bare value
// at their top (as JSONValue of the text).
base::Value JSONValue(base::Data const& bytes);

} // namespace kd
