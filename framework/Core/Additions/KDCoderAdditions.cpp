/*
 * Maps optional record fields to and from base::Value. An absent text or date becomes nil. A
 * stored value reads back as text only when it is a text or a number, and as absent otherwise;
 * decodeOptionalText applies that rule to one keyed archive entry.
 */
#include "framework/Core/Additions/KDCoderAdditions.h"

#include "platform/base/KeyedArchiver.h"

namespace kd {

base::Value optionalValue(std::optional<std::string> const& text)
{
    return text ? base::Value(*text) : base::Value();
}

base::Value optionalValue(std::optional<base::Date> const& date)
{
    return date ? base::Value(*date) : base::Value();
}

std::optional<std::string> optionalText(base::Value const& value)
{
    if (value.isText() || value.isNumber())
        return value.toText();
    return std::nullopt;
}

std::optional<std::string> decodeOptionalText(base::KeyedUnarchiver const& coder, std::string_view key)
{
    return optionalText(coder.decodeObject(key));
}

} // namespace kd
