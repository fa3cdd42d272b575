#include "platform/base/Json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

namespace base {

namespace {

Value convert(simdjson::dom::element element)
{
    switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
        Array items;
        simdjson::dom::array array;
        if (element.get_array().get(array))
            return Value();
        items.reserve(array.size());
        for (simdjson::dom::element child : array)
            items.push_back(convert(child));
        return Value(std::move(items));
    }
    case simdjson::dom::element_type::OBJECT: {
        Dictionary dictionary;
        simdjson::dom::object object;
        if (element.get_object().get(object))
            return Value();
        for (auto field : object)
            dictionary.set(std::string(field.key), convert(field.value));
        return Value(std::move(dictionary));
    }
    case simdjson::dom::element_type::INT64:
        return Value(std::int64_t(element.get_int64().value_unsafe()));
    case simdjson::dom::element_type::UINT64:
        // Beyond the signed range: kept as a double, as the platform's parser does.
        return Value(static_cast<double>(std::uint64_t(element.get_uint64().value_unsafe())));
    case simdjson::dom::element_type::DOUBLE:
        return Value(double(element.get_double().value_unsafe()));
    case simdjson::dom::element_type::STRING: {
        std::string_view text;
        if (element.get_string().get(text))
            return Value();
        return Value(std::string(text));
    }
    case simdjson::dom::element_type::BOOL:
        return Value(bool(element.get_bool().value_unsafe()));
    case simdjson::dom::element_type::NULL_VALUE:
        return Value::null();
    }
    return Value();
}

template<typename Writer>
bool write(Writer& writer, Value const& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return writer.Null();
    case Value::Type::Bool:
        return writer.Bool(value.toBool());
    case Value::Type::Int:
        return writer.Int64(value.toInt64());
    case Value::Type::Double:
        return writer.Double(value.toDouble());
    case Value::Type::Text:
        return writer.String(value.text().data(), static_cast<rapidjson::SizeType>(value.text().size()), true);
    case Value::Type::Array:
        if (!writer.StartArray())
            return false;
        for (auto const& item : value.array()) {
            if (!write(writer, item))
                return false;
        }
        return writer.EndArray();
    case Value::Type::Dictionary:
        if (!writer.StartObject())
            return false;
        for (auto const& [key, item] : value.dictionary()) {
            if (!writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true))
                return false;
            if (!write(writer, item))
                return false;
        }
        return writer.EndObject();
    default:
        return false;
    }
}

} // namespace

std::optional<Value> parseJson(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // One parser per thread: replies are parsed on the main thread, caches on the global queue.
    thread_local simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    return convert(root);
}

std::optional<Value> parseJson(Data const& bytes)
{
    return parseJson(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
}

std::optional<std::string> writeJson(Value const& value, JsonStyle style)
{
    rapidjson::StringBuffer buffer;
    bool ok;
    if (style == JsonStyle::Pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        ok = write(writer, value);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        ok = write(writer, value);
    }
    if (!ok)
        return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace base
