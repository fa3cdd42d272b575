#pragma once

#include "platform/base/Date.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class Object;
class Value;
class Dictionary;

using Array = std::vector<Value>;
using Data = std::vector<std::uint8_t>;

// Marker for JSON null (the platform's null object), which is distinct from nil.
struct Null {
    friend bool operator==(Null, Null) { return true; }
};

// A dictionary that keeps insertion order; setting an existing key replaces its value in place.
// Lookups take constant time: beyond a handful of keys an index of positions by hash sits beside
// the ordered entries. Keys must not be changed through the mutable iterators. A value holds its
// dictionary in place (the entries are the one allocation), so the class comes before Value and
// its members that need a whole Value are defined after it.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(Dictionary const& other);
    Dictionary(Dictionary&& other) noexcept = default;
    Dictionary& operator=(Dictionary const& other);
    Dictionary& operator=(Dictionary&& other) noexcept = default;
    ~Dictionary();

    // The entries in the order given; a repeated key keeps its first place and the last value
    // given for it (as set() one by one would), with one pass to index them. For readers that
    // collect a whole object before making its dictionary.
    static Dictionary fromEntries(std::vector<Entry> entries);

    Value const* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value for the key, nil when absent.
    Value const& get(std::string_view key) const;
    Value const& operator[](std::string_view key) const { return get(key); }
    void set(std::string key, Value value);
    // set() for a key the caller knows is not there yet (a reader that has checked): no lookup.
    void appendNew(std::string key, Value value);
    bool remove(std::string_view key);
    void clear();
    void reserve(std::size_t count);

    std::size_t size() const;
    bool empty() const;
    std::vector<std::string> keys() const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

    friend bool operator==(Dictionary const& a, Dictionary const& b);

private:
    // Position of the entry with the key, or -1.
    std::ptrdiff_t position(std::string_view key, std::uint64_t hash) const;
    std::size_t slotCount() const { return m_index ? static_cast<std::size_t>(m_index[0]) : 0; }
    void indexEntry(std::size_t position, std::uint64_t hash);
    // Indexes the entry just appended; `hash` is its key's when already known (0 otherwise).
    void indexLastEntry(std::uint64_t hash);
    void rebuildIndex();

    std::vector<Entry> m_entries;
    // Open-addressed slots after a first word holding their count; each holds the key's hash in
    // the high half (so a probe rarely needs to look at the entry) and entry position + 1 in the
    // low half (0 = free). None while the dictionary is small enough for a scan.
    std::unique_ptr<std::uint64_t[]> m_index;
};

// The dynamic value of the app: what replies, page parameters, user defaults and archives hold.
// nil (absent) and JSON null are distinct; containers are values (a copy is a deep, mutable
// copy); objects inside are shared. Dictionaries keep insertion order.
class Value {
public:
    enum class Type {
        Nil,
        Null,
        Bool,
        Int,
        Double,
        Text,
        Data,
        Date,
        Array,
        Dictionary,
        Object,
    };

    // clang-format off
    Value() = default;
    Value(Null) : m_v(Null {}) { }
    Value(bool b) : m_v(b) { }
    template<std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I i) : m_v(static_cast<std::int64_t>(i)) { }
    Value(double d) : m_v(d) { }
    Value(float f) : m_v(static_cast<double>(f)) { }
    Value(char const* s);
    Value(std::string s) : m_v(std::move(s)) { }
    Value(std::string_view s) : m_v(std::string(s)) { }
    Value(base::Data d) : m_v(std::move(d)) { }
    Value(base::Date d) : m_v(d) { }
    Value(base::Array a);
    Value(base::Dictionary d);
    Value(std::shared_ptr<base::Object> o);
    template<typename T>
        requires std::derived_from<T, base::Object>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<base::Object>(std::move(o))) { }
    // clang-format on
    Value(std::nullptr_t) = delete; // say Value() for nil or Value::null() for JSON null

    static Value null() { return Value(Null {}); }
    static Value emptyArray();
    static Value emptyDictionary();

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isNull() const { return type() == Type::Null; }
    bool isNilOrNull() const { return isNil() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isBool() || isInt() || isDouble(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }
    explicit operator bool() const = delete; // ambiguous: use isNil() or toBool()

    // Conversions with the app's rules: numbers from text by the leading-number rule, bool from
    // text by the truth rule, 0 / NO / "" otherwise.
    bool toBool() const;
    std::int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const;
    // The text when this is text, else "". See description() for the printed form of any value.
    std::string const& text() const;
    // Moves the text out, leaving "" in its place; "" when this is not text. For readers that own
    // a parsed reply and keep its texts in records.
    std::string takeText();
    // Text for text, the printed form for numbers, "" for nil, null and the rest.
    std::string toText() const;
    // What "%@" prints: "(null)" for nil, "<null>" for JSON null, numbers in decimal.
    std::string description() const;

    base::Data const& data() const;
    base::Date date() const;
    base::Array const& array() const;
    base::Dictionary const& dictionary() const;
    std::shared_ptr<base::Object> const& object() const;
    template<typename T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }

    // Mutable access; turns nil into an empty container of that kind first.
    base::Array& mutableArray();
    base::Dictionary& mutableDictionary();

    // Dictionary lookups (nil when this is not a dictionary or the key is absent).
    Value const& operator[](std::string_view key) const;
    bool contains(std::string_view key) const;
    // The value with JSON null turned into nil.
    Value get(std::string_view key) const;
    void set(std::string key, Value value);
    // Array element (nil when out of range or not an array).
    Value const& at(std::size_t index) const;
    std::size_t count() const;

    friend bool operator==(Value const& a, Value const& b);

private:
    std::variant<std::monostate, Null, bool, std::int64_t, double, std::string, base::Data, base::Date,
        base::Array, base::Dictionary, std::shared_ptr<base::Object>>
        m_v;
};

inline std::size_t Dictionary::size() const
{
    return m_entries.size();
}
inline bool Dictionary::empty() const
{
    return m_entries.empty();
}

} // namespace base
