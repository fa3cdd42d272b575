#include "platform/base/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace base {

namespace {

Value convert(simdjson::dom::element element);

Dictionary convertObject(simdjson::dom::object object)
{
    // The members are collected first and indexed once, as a whole.
    std::vector<Dictionary::Entry> entries;
    entries.reserve(object.size());
    for (auto field : object)
        entries.emplace_back(std::string(field.key), convert(field.value));
    return Dictionary::fromEntries(std::move(entries));
}

Value convert(simdjson::dom::element element)
{
    switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
        simdjson::dom::array array = element.get_array().value_unsafe();
        Array items;
        items.reserve(array.size());
        for (simdjson::dom::element child : array)
            items.push_back(convert(child));
        return Value(std::move(items));
    }
    case simdjson::dom::element_type::OBJECT:
        return Value(convertObject(element.get_object().value_unsafe()));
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

// A number simdjson refuses (an integer beyond 64 bits, an exponent out of a double's range)
// reads as the nearest double: infinity when too large, zero when too small.
Value numberFromText(std::string_view text)
{
    bool integral = text.find_first_of(".eE") == std::string_view::npos;
    if (integral) {
        std::int64_t whole = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (error == std::errc() && end == text.data() + text.size())
            return Value(whole);
    }
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) {
        auto exponent = text.find_first_of("eE");
        bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
        bool negative = text.starts_with('-');
        number = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return Value(negative ? -number : number);
    }
    return Value(number);
}

// Builds a Value from RapidJSON's events for a document whose numbers were each replaced by
// "0" (see maskNumbers); the numbers' own texts come, in document order, from `numbers`. Used
// only for documents whose numbers simdjson refuses; nesting is limited as simdjson's is.
class ValueBuilder {
public:
    static constexpr std::size_t depthLimit = 1024;

    explicit ValueBuilder(std::vector<std::string_view> numbers)
        : m_numbers(std::move(numbers))
    {
    }

    bool Null() { return add(Value::null()); }
    bool Bool(bool b) { return add(Value(b)); }
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(char const*, rapidjson::SizeType, bool)
    {
        if (m_next >= m_numbers.size())
            return false;
        return add(numberFromText(m_numbers[m_next++]));
    }
    bool String(char const* text, rapidjson::SizeType length, bool)
    {
        return !hasSurrogate({ text, length }) && add(Value(std::string(text, length)));
    }
    bool StartObject() { return open(Value::emptyDictionary()); }
    bool Key(char const* text, rapidjson::SizeType length, bool)
    {
        m_open.back().key.assign(text, length);
        return !hasSurrogate({ text, length });
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(Value::emptyArray()); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Value take() { return std::move(m_root); }

private:
    // A lone surrogate written as a \u escape, which RapidJSON lets through as the bytes of
    // the code point: not text, and refused as simdjson refuses it.
    static bool hasSurrogate(std::string_view text)
    {
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0)
                return true;
        }
        return false;
    }

    struct Open {
        Value container;
        std::string key;
    };

    bool add(Value value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return true;
        }
        auto& top = m_open.back();
        if (top.container.isArray())
            top.container.mutableArray().push_back(std::move(value));
        else
            top.container.mutableDictionary().set(std::move(top.key), std::move(value));
        return true;
    }
    bool open(Value container)
    {
        if (m_open.size() >= depthLimit)
            return false;
        m_open.push_back({ std::move(container), {} });
        return true;
    }
    bool close()
    {
        Value done = std::move(m_open.back().container);
        m_open.pop_back();
        return add(std::move(done));
    }

    std::vector<Open> m_open;
    Value m_root;
    std::vector<std::string_view> m_numbers;
    std::size_t m_next = 0;
};

// Whether the text is one JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view n)
{
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n.size() && n[i] == '-')
        ++i;
    if (i < n.size() && n[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n.size() && n[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
        ++i;
        if (i < n.size() && (n[i] == '+' || n[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n.size();
}

// Copies the document with every number outside strings replaced by "0" (RapidJSON refuses
// exponents beyond a double's range) and collects the numbers' texts; nothing when a number is
// malformed. Structure and strings are left for RapidJSON to check.
std::optional<std::string> maskNumbers(std::string_view text, std::vector<std::string_view>& numbers)
{
    std::string masked;
    masked.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            std::size_t start = i++;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            i = std::min(i + 1, text.size());
            masked.append(text.substr(start, i - start));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t start = i;
            while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos)
                ++i;
            auto number = text.substr(start, i - start);
            if (!isJsonNumber(number))
                return std::nullopt;
            numbers.push_back(number);
            masked += '0';
        } else {
            masked += c;
            ++i;
        }
    }
    return masked;
}

std::optional<Value> parseWithTextNumbers(std::string_view text)
{
    // RapidJSON's streams end at a NUL byte, which is never valid in a JSON document.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> numbers;
    auto masked = maskNumbers(text, numbers);
    if (!masked)
        return std::nullopt;
    rapidjson::MemoryStream stream(masked->data(), masked->size());
    ValueBuilder builder(std::move(numbers));
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag
        | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<flags>(stream, builder).IsError())
        return std::nullopt;
    return builder.take();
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
    // A UTF-8 byte-order mark before the document is skipped.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.empty())
        return std::nullopt;
    // One parser per thread: replies are parsed on the main thread, caches on the global queue.
    thread_local simdjson::dom::parser parser;
    // The text goes to a padded buffer kept beside the parser (up to a size), so a reply costs
    // no allocation of its size.
    constexpr std::size_t keptBufferLimit = 1 << 20;
    thread_local std::string buffer;
    simdjson::padded_string large;
    char const* padded;
    if (text.size() <= keptBufferLimit) {
        buffer.resize(std::max(buffer.size(), text.size() + simdjson::SIMDJSON_PADDING));
        std::copy(text.begin(), text.end(), buffer.begin());
        std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(text.size()), simdjson::SIMDJSON_PADDING, '\0');
        padded = buffer.data();
    } else {
        large = simdjson::padded_string(text);
        padded = large.data();
    }
    simdjson::dom::element root;
    auto error = parser.parse(padded, text.size(), false).get(root);
    if (error == simdjson::NUMBER_ERROR)
        return parseWithTextNumbers(text);
    if (error != simdjson::SUCCESS)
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
