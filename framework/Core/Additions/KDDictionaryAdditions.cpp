/*
 * Helpers that read a dictionary entry with JSON null turned into nil, and write a dictionary out
 * as JSON text. The overload on a value unwraps the dictionary and reuses the first one.
 */
#include "framework/Core/Additions/KDDictionaryAdditions.h"

#include "platform/base/Json.h"

namespace kd {

base::Value objectForKey(base::Dictionary const& dictionary, std::string_view key, bool)
{
    base::Value const& value = dictionary.get(key);
    // A missing key and a JSON null both come back as a default-constructed value.
    return value.isNull() ? base::Value() : value;
}

base::Value objectForKey(base::Value const& dictionary, std::string_view key, bool convertNSNullToNil)
{
    return objectForKey(dictionary.dictionary(), key, convertNSNullToNil);
}

std::string JSONString(base::Dictionary const& dictionary, bool pretty)
{
    auto text = base::writeJson(base::Value(dictionary), pretty ? base::JsonStyle::Pretty : base::JsonStyle::Compact);
    // When writeJson yields no text, the fallback "{}" keeps callers from handling an empty
    // result.
    return text ? std::move(*text) : std::string("{}");
}

} // namespace kd
