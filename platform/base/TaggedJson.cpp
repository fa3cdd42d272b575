/*
 * Converts Values to JSON-safe Values and back. Nil, NaN and the infinities, bytes, dates and
 * application objects become one-entry dictionaries whose key starts with '$'. decode recognizes
 * these tags by the first entry of a dictionary. A dictionary whose own keys begin with '$' is
 * wrapped in $dict so that decode doesn't mistake it for a tag. Objects go through encoder and
 * decoder functions that the caller supplies.
 */
#include "platform/base/TaggedJson.h"

#include "platform/base/Digest.h"
#include "platform/base/Value.h"

#include <cmath>

namespace base::taggedJson {

namespace {

Value tag(char const* name, Value value)
{
    Dictionary tagged;
    tagged.set(name, std::move(value));
    return tagged;
}

bool needsWrapping(Dictionary const& dictionary)
{
    for (auto const& [key, value] : dictionary) {
        // Any key starting with '$' forces wrapping, because decode checks only the first entry,
        // whichever key that turns out to be.
        if (!key.empty() && key[0] == '$')
            return true;
    }
    return false;
}

} // namespace

std::optional<Value> encode(Value const& value, ObjectEncoder const& encodeObject)
{
    switch (value.type()) {
    case Value::Type::Nil:
        return tag("$nil", true);
    case Value::Type::Double: {
        double d = value.toDouble();
        // Finite doubles stay plain numbers; NaN and the infinities have no JSON form, so they are
        // tagged with a text name.
        if (std::isnan(d))
            return tag("$double", "nan");
        if (std::isinf(d))
            return tag("$double", d > 0 ? "inf" : "-inf");
        return value;
    }
    case Value::Type::Data:
        return tag("$data", base64Encode(value.data()));
    case Value::Type::Date: {
        // The seconds are encoded recursively, so non-finite seconds get the $double tag too; a
        // double always encodes, so the dereference holds.
        auto encoded = encode(Value(value.date().seconds));
        return tag("$date", std::move(*encoded));
    }
    case Value::Type::Array: {
        Array items;
        items.reserve(value.array().size());
        for (auto const& item : value.array()) {
            auto encoded = encode(item, encodeObject);
            // One element that can't be encoded fails the whole array, and with it the whole
            // encode.
            if (!encoded)
                return std::nullopt;
            items.push_back(std::move(*encoded));
        }
        return Value(std::move(items));
    }
    case Value::Type::Dictionary: {
        Dictionary entries;
        for (auto const& [key, item] : value.dictionary()) {
            auto encoded = encode(item, encodeObject);
            if (!encoded)
                return std::nullopt;
            entries.set(key, std::move(*encoded));
        }
        if (needsWrapping(entries))
            return tag("$dict", std::move(entries));
        return Value(std::move(entries));
    }
    case Value::Type::Object: {
        // Without an encoder the object can't be written, so encode fails; an encoder that answers
        // null stores $nil instead.
        if (!encodeObject)
            return std::nullopt;
        auto encoded = encodeObject(value.object());
        return encoded ? std::move(*encoded) : tag("$nil", true);
    }
    default:
        return value;
    }
}

Value decode(Value const& json, ObjectDecoder const& decodeObject)
{
    if (json.isArray()) {
        Array items;
        items.reserve(json.array().size());
        for (auto const& item : json.array())
            items.push_back(decode(item, decodeObject));
        return items;
    }
    if (!json.isDictionary())
        return json;
    auto const& dictionary = json.dictionary();
    auto decodeEntries = [&](Dictionary const& entries) {
        Dictionary decoded;
        for (auto const& [key, item] : entries)
            decoded.set(key, decode(item, decodeObject));
        return Value(std::move(decoded));
    };
    // A plain dictionary: it is empty, or its first key doesn't start with '$'.
    if (dictionary.empty() || dictionary.begin()->first.empty() || dictionary.begin()->first[0] != '$')
        return decodeEntries(dictionary);

    auto const& [name, content] = *dictionary.begin();
    if (name == "$dict")
        return content.isDictionary() ? decodeEntries(content.dictionary()) : Value();
    if (name == "$data") {
        auto bytes = base64Decode(content.text());
        return bytes ? Value(std::move(*bytes)) : Value();
    }
    if (name == "$date") {
        // Decoded without the object decoder, so seconds stored under a $double tag still yield a
        // date.
        Value seconds = decode(content);
        return seconds.isNumber() ? Value(Date { seconds.toDouble() }) : Value();
    }
    if (name == "$double") {
        if (content.text() == "nan")
            return Value(std::nan(""));
        if (content.text() == "inf")
            return Value(HUGE_VAL);
        if (content.text() == "-inf")
            return Value(-HUGE_VAL);
        return Value();
    }
    if (name == "$class" && decodeObject)
        return decodeObject(dictionary);
    // Unknown tags, $nil, and $class without a decoder all end here as an empty Value.
    return Value();
}

} // namespace base::taggedJson
