#include "platform/base/Value.h"

#include "platform/base/Object.h"
#include "platform/base/Text.h"

#include <cmath>
#include <functional>

namespace base {

namespace {

Value const& nilValue()
{
    static Value const nil;
    return nil;
}

void describe(Value const& value, std::string& out, int indent);

void appendIndent(std::string& out, int indent)
{
    out.append(static_cast<std::size_t>(indent) * 4, ' ');
}

bool needsQuotes(std::string const& text)
{
    if (text.empty())
        return true;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '.' || c >= 0x80;
        if (!plain)
            return true;
    }
    return false;
}

void appendQuotedIfNeeded(std::string const& text, std::string& out)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

// Containers print in the platform's property-list style:
// arrays "(\n    a,\n    b\n)", dictionaries "{\n    key = value;\n}".
void describe(Value const& value, std::string& out, int indent)
{
    switch (value.type()) {
    case Value::Type::Array: {
        out += "(\n";
        auto const& items = value.array();
        for (std::size_t i = 0; i < items.size(); ++i) {
            appendIndent(out, indent + 1);
            if (items[i].isText())
                appendQuotedIfNeeded(items[i].text(), out);
            else
                describe(items[i], out, indent + 1);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        appendIndent(out, indent);
        out += ")";
        return;
    }
    case Value::Type::Dictionary: {
        out += "{\n";
        for (auto const& [key, item] : value.dictionary()) {
            appendIndent(out, indent + 1);
            appendQuotedIfNeeded(key, out);
            out += " = ";
            if (item.isText())
                appendQuotedIfNeeded(item.text(), out);
            else
                describe(item, out, indent + 1);
            out += ";\n";
        }
        appendIndent(out, indent);
        out += "}";
        return;
    }
    default:
        out += value.description();
    }
}

} // namespace

Value::Value(char const* s)
{
    if (s)
        m_v = std::string(s);
}

Value::Value(base::Array a)
    : m_v(Boxed<base::Array>(std::move(a)))
{
}
Value::Value(base::Dictionary d)
    : m_v(Boxed<base::Dictionary>(std::move(d)))
{
}
Value::Value(std::shared_ptr<base::Object> o)
{
    if (o)
        m_v = std::move(o);
}

Value Value::emptyArray() { return Value(base::Array {}); }
Value Value::emptyDictionary() { return Value(base::Dictionary {}); }

bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v);
    case Type::Int:
        return std::get<std::int64_t>(m_v) != 0;
    case Type::Double:
        return std::get<double>(m_v) != 0;
    case Type::Text:
        return truthValue(std::get<std::string>(m_v));
    default:
        return false;
    }
}

std::int64_t Value::toInt64() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Type::Int:
        return std::get<std::int64_t>(m_v);
    case Type::Double: {
        double d = std::get<double>(m_v);
        if (std::isnan(d))
            return 0;
        if (d >= 9.2233720368547758e18)
            return INT64_MAX;
        if (d <= -9.2233720368547758e18)
            return INT64_MIN;
        return static_cast<std::int64_t>(d);
    }
    case Type::Text:
        return base::toInt64(std::get<std::string>(m_v));
    default:
        return 0;
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Type::Int:
        return static_cast<double>(std::get<std::int64_t>(m_v));
    case Type::Double:
        return std::get<double>(m_v);
    case Type::Text:
        return base::toDouble(std::get<std::string>(m_v));
    default:
        return 0;
    }
}

std::string const& Value::text() const
{
    static std::string const empty;
    if (auto const* s = std::get_if<std::string>(&m_v))
        return *s;
    return empty;
}

std::string Value::takeText()
{
    auto* s = std::get_if<std::string>(&m_v);
    if (!s)
        return {};
    std::string taken = std::move(*s);
    s->clear();
    return taken;
}

std::string Value::toText() const
{
    switch (type()) {
    case Type::Text:
        return std::get<std::string>(m_v);
    case Type::Bool:
    case Type::Int:
    case Type::Double:
        return description();
    default:
        return {};
    }
}

std::string Value::description() const
{
    switch (type()) {
    case Type::Nil:
        return "(null)";
    case Type::Null:
        return "<null>";
    case Type::Bool:
        return std::get<bool>(m_v) ? "1" : "0";
    case Type::Int:
        return std::to_string(std::get<std::int64_t>(m_v));
    case Type::Double:
        return formatDouble(std::get<double>(m_v));
    case Type::Text:
        return std::get<std::string>(m_v);
    case Type::Data: {
        // "<0a1b2c3d 4e5f>": hex in groups of four bytes.
        static char const digits[] = "0123456789abcdef";
        std::string out = "<";
        auto const& bytes = std::get<base::Data>(m_v);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i && i % 4 == 0)
                out += ' ';
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 15];
        }
        return out + ">";
    }
    case Type::Date:
        return formatDouble(std::get<base::Date>(m_v).seconds);
    case Type::Array:
    case Type::Dictionary: {
        std::string out;
        describe(*this, out, 0);
        return out;
    }
    case Type::Object: {
        auto const& o = std::get<std::shared_ptr<base::Object>>(m_v);
        return "<" + o->className() + ">";
    }
    }
    return {};
}

base::Data const& Value::data() const
{
    static base::Data const empty;
    if (auto const* d = std::get_if<base::Data>(&m_v))
        return *d;
    return empty;
}

base::Date Value::date() const
{
    if (auto const* d = std::get_if<base::Date>(&m_v))
        return *d;
    return {};
}

base::Array const& Value::array() const
{
    static base::Array const empty;
    if (auto const* a = std::get_if<Boxed<base::Array>>(&m_v))
        return a->get();
    return empty;
}

base::Dictionary const& Value::dictionary() const
{
    static base::Dictionary const empty;
    if (auto const* d = std::get_if<Boxed<base::Dictionary>>(&m_v))
        return d->get();
    return empty;
}

std::shared_ptr<base::Object> const& Value::object() const
{
    static std::shared_ptr<base::Object> const none;
    if (auto const* o = std::get_if<std::shared_ptr<base::Object>>(&m_v))
        return *o;
    return none;
}

base::Array& Value::mutableArray()
{
    if (!isArray())
        m_v = Boxed<base::Array>();
    return std::get<Boxed<base::Array>>(m_v).get();
}

base::Dictionary& Value::mutableDictionary()
{
    if (!isDictionary())
        m_v = Boxed<base::Dictionary>();
    return std::get<Boxed<base::Dictionary>>(m_v).get();
}

Value const& Value::operator[](std::string_view key) const
{
    if (!isDictionary())
        return nilValue();
    return dictionary().get(key);
}

bool Value::contains(std::string_view key) const
{
    return isDictionary() && dictionary().contains(key);
}

Value Value::get(std::string_view key) const
{
    Value const& v = (*this)[key];
    return v.isNull() ? Value() : v;
}

void Value::set(std::string key, Value value)
{
    mutableDictionary().set(std::move(key), std::move(value));
}

Value const& Value::at(std::size_t index) const
{
    auto const& items = array();
    return index < items.size() ? items[index] : nilValue();
}

std::size_t Value::count() const
{
    switch (type()) {
    case Type::Array:
        return array().size();
    case Type::Dictionary:
        return dictionary().size();
    default:
        return 0;
    }
}

bool operator==(Value const& a, Value const& b)
{
    // Numbers compare by value across bool, integer and double.
    if (a.isNumber() && b.isNumber()) {
        if (a.isDouble() || b.isDouble())
            return a.toDouble() == b.toDouble();
        return a.toInt64() == b.toInt64();
    }
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Nil:
    case Value::Type::Null:
        return true;
    case Value::Type::Text:
        return a.text() == b.text();
    case Value::Type::Data:
        return a.data() == b.data();
    case Value::Type::Date:
        return a.date() == b.date();
    case Value::Type::Array:
        return a.array() == b.array();
    case Value::Type::Dictionary:
        return a.dictionary() == b.dictionary();
    case Value::Type::Object:
        return a.object() == b.object();
    default:
        return false;
    }
}

Dictionary::Dictionary(std::initializer_list<Entry> entries)
{
    m_entries.reserve(entries.size());
    for (auto const& [key, value] : entries)
        set(key, value);
}

namespace {

// Up to this many keys a scan is as quick as hashing and costs no index.
constexpr std::size_t scanLimit = 16;

std::size_t hashKey(std::string_view key)
{
    return std::hash<std::string_view> {}(key);
}

} // namespace

std::ptrdiff_t Dictionary::position(std::string_view key, std::size_t hash) const
{
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    std::size_t mask = m_index.size() - 1;
    auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t stored = m_index[slot];
        auto position = static_cast<std::uint32_t>(stored);
        if (!position)
            return -1;
        if (static_cast<std::uint32_t>(stored >> 32) == tag && m_entries[position - 1].first == key)
            return static_cast<std::ptrdiff_t>(position - 1);
    }
}

void Dictionary::indexEntry(std::size_t position, std::size_t hash)
{
    std::size_t mask = m_index.size() - 1;
    std::size_t slot = hash & mask;
    while (m_index[slot])
        slot = (slot + 1) & mask;
    m_index[slot] = (static_cast<std::uint64_t>(hash >> 32) << 32) | static_cast<std::uint32_t>(position + 1);
}

void Dictionary::rebuildIndex()
{
    m_index.clear();
    if (m_entries.size() <= scanLimit) {
        m_index.shrink_to_fit();
        return;
    }
    // At most half full, with room to double before the next rebuild.
    std::size_t slots = 64;
    while (slots < m_entries.size() * 4)
        slots *= 2;
    m_index.assign(slots, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        indexEntry(i, hashKey(m_entries[i].first));
}

Value const* Dictionary::find(std::string_view key) const
{
    auto at = position(key, m_index.empty() ? 0 : hashKey(key));
    return at < 0 ? nullptr : &m_entries[static_cast<std::size_t>(at)].second;
}

Value* Dictionary::find(std::string_view key)
{
    auto at = position(key, m_index.empty() ? 0 : hashKey(key));
    return at < 0 ? nullptr : &m_entries[static_cast<std::size_t>(at)].second;
}

Value const& Dictionary::get(std::string_view key) const
{
    Value const* v = find(key);
    return v ? *v : nilValue();
}

void Dictionary::set(std::string key, Value value)
{
    std::size_t hash = m_index.empty() ? 0 : hashKey(key);
    auto at = position(key, hash);
    if (at >= 0) {
        m_entries[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    m_entries.emplace_back(std::move(key), std::move(value));
    indexLastEntry(hash);
}

void Dictionary::appendNew(std::string key, Value value)
{
    m_entries.emplace_back(std::move(key), std::move(value));
    indexLastEntry(0);
}

void Dictionary::indexLastEntry(std::size_t hash)
{
    if (m_entries.size() <= scanLimit)
        return;
    if (m_index.empty() || m_entries.size() * 2 > m_index.size())
        rebuildIndex();
    else
        indexEntry(m_entries.size() - 1, hash ? hash : hashKey(m_entries.back().first));
}

bool Dictionary::remove(std::string_view key)
{
    auto at = position(key, m_index.empty() ? 0 : hashKey(key));
    if (at < 0)
        return false;
    m_entries.erase(m_entries.begin() + at);
    // Later entries moved down one place.
    if (!m_index.empty())
        rebuildIndex();
    return true;
}

void Dictionary::clear()
{
    m_entries.clear();
    m_index.clear();
}

std::vector<std::string> Dictionary::keys() const
{
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (auto const& entry : m_entries)
        out.push_back(entry.first);
    return out;
}

bool operator==(Dictionary const& a, Dictionary const& b)
{
    // Equal when they hold the same keys with equal values, whatever the order.
    if (a.size() != b.size())
        return false;
    for (auto const& [key, value] : a) {
        Value const* other = b.find(key);
        if (!other || !(*other == value))
            return false;
    }
    return true;
}

} // namespace base
