/*
 * Implements Value's conversions, printed forms and equality, and the insertion-ordered Dictionary
 * that Value holds. description() prints scalars directly and hands arrays and dictionaries to
 * describe(), which recurses with growing indentation and quotes only texts that need it. A
 * Dictionary keeps its entries in a vector and scans them while it has at most 16 keys. Beyond
 * that it keeps an open-addressed index of slots beside the vector, each slot holding a hash tag
 * and an entry position. Accessors asked for the wrong kind return references to function-local
 * static empty values instead of failing.
 */
#include "platform/base/Value.h"

#include "platform/base/Object.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace base {

namespace {

// One shared nil lets lookups that return Value const& hand back a reference for an absent key or
// a non-container, with no temporary that could dangle.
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

// Empty text is quoted so it prints as "" rather than vanishing. For example, "v1.2" prints bare,
// while "a b" is quoted because of its space.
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
        // Only the quote and the backslash are escaped, so the text say "hi" prints as "say
        // \"hi\"". Newlines and other bytes pass through unchanged.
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
            // Texts inside containers go through the quoting rule, whereas description() of a bare
            // text returns it raw. Nested containers recurse one level deeper, so each closing
            // bracket lines up with its opening line.
            if (items[i].isText())
                appendQuotedIfNeeded(items[i].text(), out);
            else
                describe(items[i], out, indent + 1);
            // No comma follows the last element: [1, 2] prints as "(\n    1,\n    2\n)".
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        appendIndent(out, indent);
        out += ")";
        return;
    }
    case Value::Type::Dictionary: {
        out += "{\n";
        // Entries print in insertion order, and every entry, the last included, ends with ";". So
        // {a: 1} prints as "{\n    a = 1;\n}".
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
    // A null char pointer leaves the value nil rather than making empty text.
    if (s)
        m_v = std::string(s);
}

Value::Value(base::Array a)
    : m_v(std::move(a))
{
}
Value::Value(base::Dictionary d)
    : m_v(std::move(d))
{
}
Value::Value(std::shared_ptr<base::Object> o)
{
    // An empty pointer leaves the value nil, so an Object value always holds a live pointer;
    // description() relies on this when it dereferences without a check.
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
        // NaN gives 0. Doubles at or beyond ±2^63 clamp to the int64 limits, because casting an
        // out-of-range double is undefined. Other doubles truncate toward zero: 1e19 gives
        // INT64_MAX and -2.5 gives -2.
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
        // Integers above 2^53 in magnitude may round to the nearest representable double.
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
    // The static empty string gives non-text values a reference that outlives the call.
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
    // A moved-from string is left in an unspecified state, so it is cleared to guarantee "". The
    // value stays of type Text.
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
        // Bools print as "1" and "0", the same as the equal integers.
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
            // A space goes before every fourth byte except the first, so the five bytes 0a 1b 2c
            // 3d 4e print as "<0a1b2c3d 4e>".
            if (i && i % 4 == 0)
                out += ' ';
            // Bytes are unsigned 8-bit values, so both the shift and the mask give indexes from 0
            // to 15.
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 15];
        }
        return out + ">";
    }
    // A date prints as its seconds, formatted like any double.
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
    // Every Type case above returns, so this is reached only by a type index outside the enum.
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
    if (auto const* a = std::get_if<base::Array>(&m_v))
        return *a;
    return empty;
}

base::Dictionary const& Value::dictionary() const
{
    static base::Dictionary const empty;
    if (auto const* d = std::get_if<base::Dictionary>(&m_v))
        return *d;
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
    // Any non-array value is replaced, not only nil. Text or a dictionary held here is discarded.
    if (!isArray())
        m_v = base::Array();
    return std::get<base::Array>(m_v);
}

base::Dictionary& Value::mutableDictionary()
{
    if (!isDictionary())
        m_v = base::Dictionary();
    return std::get<base::Dictionary>(m_v);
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
    // The result is returned by value, so a container found under the key is copied deeply;
    // operator[] reads without copying.
    return v.isNull() ? Value() : v;
}

void Value::set(std::string key, Value value)
{
    mutableDictionary().set(std::move(key), std::move(value));
}

Value const& Value::at(std::size_t index) const
{
    auto const& items = array();
    // An index out of range, or a value that is not an array, yields the shared nil.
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
        // Objects are equal only when they are the same shared instance.
        return a.object() == b.object();
    default:
        return false;
    }
}

// Each entry goes through set(), so a repeated key keeps its first position and takes the last
// value given for it.
Dictionary::Dictionary(std::initializer_list<Entry> entries)
{
    m_entries.reserve(entries.size());
    for (auto const& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(Dictionary const& other)
    : m_entries(other.m_entries)
{
    if (other.m_index) {
        // The extra word is the leading slot count. The buffer skips zero-filling because every
        // word is then overwritten.
        std::size_t words = other.slotCount() + 1;
        m_index = std::make_unique_for_overwrite<std::uint64_t[]>(words);
        std::copy_n(other.m_index.get(), words, m_index.get());
    }
}

Dictionary& Dictionary::operator=(Dictionary const& other)
{
    // The copy is made first and then moved in. The self-check avoids copying when the dictionary
    // is assigned to itself.
    if (this != &other)
        *this = Dictionary(other);
    return *this;
}

Dictionary::~Dictionary() = default;

void Dictionary::reserve(std::size_t count)
{
    m_entries.reserve(count);
}

namespace {

// Up to this many keys a scan is as quick as hashing and costs no index.
constexpr std::size_t scanLimit = 16;

// This is a final avalanche step, so every input bit affects both the low bits that pick the slot
// and the high half that forms the tag.
std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t load8(char const* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint64_t load4(char const* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// The index's hash: eight bytes at a time (the last eight overlapping the ones before), then a
// full mix, so both the slot (low bits) and the tag (high half) vary with every byte. Keys are
// short, so this stays a few fixed-size loads and multiplies.
std::uint64_t hashKey(std::string_view key)
{
    constexpr std::uint64_t k = 0x9e3779b97f4a7c15ULL;
    std::uint64_t h = k ^ key.size();
    char const* p = key.data();
    std::size_t n = key.size();
    if (n >= 8) {
        // The loop stops while more than eight bytes remain, and the final load takes the last
        // eight. For 20 bytes it loads 0–7 and 8–15, then 12–19. For exactly 8 bytes only the
        // final load runs.
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            h = (h ^ load8(p + at)) * k;
            h ^= h >> 29;
        }
        h = (h ^ load8(p + n - 8)) * k;
    } else if (n >= 4) {
        // The first and last four bytes are loaded and overlap when fewer than eight exist; for 5
        // bytes they cover 0–3 and 1–4. The length, already folded into h, tells apart keys whose
        // loads coincide.
        h = (h ^ (load4(p) << 32 | load4(p + n - 4))) * k;
    } else if (n > 0) {
        auto byte = [p](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[at])); };
        // The first, middle and last bytes are combined; for a one-byte key all three are byte 0.
        // An empty key hashes only its zero length.
        h = (h ^ (byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1))) * k;
    }
    return mix(h);
}

// A cheap signature bit of a key, for telling keys apart in an object too small to index: keys
// with different bits surely differ.
std::uint64_t signatureBit(std::string_view key)
{
    // The bit index is the length times 7 plus weighted first, middle and last bytes, modulo 64.
    // For "ab" that is 14 + 97*3 + 98 + 98*5 = 893, and 893 & 63 = 61.
    std::size_t mixed = key.size() * 7;
    if (!key.empty())
        mixed += static_cast<unsigned char>(key.front()) * 3u + static_cast<unsigned char>(key.back()) + static_cast<unsigned char>(key[key.size() / 2]) * 5u;
    return std::uint64_t(1) << (mixed & 63);
}

} // namespace

std::ptrdiff_t Dictionary::position(std::string_view key, std::uint64_t hash) const
{
    // Without an index the lookup is a plain scan and the hash argument is ignored, so callers
    // pass 0.
    if (!m_index) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    std::size_t mask = slotCount() - 1;
    std::uint64_t const* slots = m_index.get() + 1;
    auto tag = static_cast<std::uint32_t>(hash >> 32);
    // Linear probing always reaches a free slot, because the index is kept at most half full.
    // Removal rebuilds the index instead of leaving gaps, so a free slot reliably means the key is
    // absent.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t stored = slots[slot];
        auto position = static_cast<std::uint32_t>(stored);
        if (!position)
            return -1;
        // The tag is compared first, so most mismatches are rejected without comparing strings.
        if (static_cast<std::uint32_t>(stored >> 32) == tag && m_entries[position - 1].first == key)
            return static_cast<std::ptrdiff_t>(position - 1);
    }
}

void Dictionary::indexEntry(std::size_t position, std::uint64_t hash)
{
    std::size_t mask = slotCount() - 1;
    std::uint64_t* slots = m_index.get() + 1;
    std::size_t slot = hash & mask;
    while (slots[slot])
        slot = (slot + 1) & mask;
    // The position is stored plus one so that a zero slot means free. The tag is the hash's high
    // 32 bits, which is also what position() compares.
    slots[slot] = (static_cast<std::uint64_t>(hash >> 32) << 32) | static_cast<std::uint32_t>(position + 1);
}

void Dictionary::rebuildIndex()
{
    m_index.reset();
    // Dropping to 16 or fewer keys, for example after a removal, returns the dictionary to
    // scanning.
    if (m_entries.size() <= scanLimit)
        return;
    // At most half full, with room to double before the next rebuild.
    std::size_t slots = 64;
    // The slot count is a power of two, at least 64, so that a mask can pick the slot. For 17
    // entries, 68 rounds up to 128 slots, and the next rebuild comes when a 65th entry arrives.
    while (slots < m_entries.size() * 4)
        slots *= 2;
    // make_unique value-initializes the words to zero, so every slot starts free.
    m_index = std::make_unique<std::uint64_t[]>(slots + 1);
    m_index[0] = slots;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        indexEntry(i, hashKey(m_entries[i].first));
}

Dictionary Dictionary::fromEntries(std::vector<Entry> entries)
{
    Dictionary dictionary;
    dictionary.m_entries = std::move(entries);
    auto& items = dictionary.m_entries;
    bool repeated = false;
    // At 16 or fewer keys no index is needed afterwards, so repeats are found with signature bits
    // instead of hashing.
    if (items.size() <= scanLimit) {
        // A signature bit per key: a key whose bit is clear is surely new; only the rare
        // look-alike is compared with the keys before it.
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < items.size() && !repeated; ++i) {
            std::uint64_t bit = signatureBit(items[i].first);
            if (seen & bit) {
                for (std::size_t j = 0; j < i && !repeated; ++j)
                    repeated = items[j].first == items[i].first;
            }
            seen |= bit;
        }
    } else {
        // At most half full, with room for a quarter more before the next rebuild.
        std::size_t slots = 64;
        // For 17 entries, 42 rounds up to 64 slots; for 100 entries, 250 rounds up to 256.
        while (slots < items.size() * 5 / 2)
            slots *= 2;
        dictionary.m_index = std::make_unique<std::uint64_t[]>(slots + 1);
        dictionary.m_index[0] = slots;
        // A wide object's index is larger than the caches: each key's slot is fetched a few keys
        // ahead, so the lookups wait on memory together rather than one after another.
        constexpr std::size_t ahead = 8;
        std::uint64_t hashes[ahead];
        std::uint64_t const* slotsStart = dictionary.m_index.get() + 1;
        std::size_t mask = slots - 1;
        // The first eight hashes are primed here. After that, hashes[] acts as a ring indexed by i
        // % ahead.
        for (std::size_t i = 0; i < std::min(ahead, items.size()); ++i) {
            hashes[i] = hashKey(items[i].first);
            __builtin_prefetch(slotsStart + (hashes[i] & mask));
        }
        for (std::size_t i = 0; i < items.size() && !repeated; ++i) {
            auto hash = hashes[i % ahead];
            // Hash i is already held in the local, so its place in the ring takes the hash of
            // entry i + ahead.
            if (i + ahead < items.size()) {
                hashes[i % ahead] = hashKey(items[i + ahead].first);
                __builtin_prefetch(slotsStart + (hashes[i % ahead] & mask));
            }
            // Only entries before i have been indexed yet, so a hit means an earlier entry has the
            // same key.
            if (dictionary.position(items[i].first, hash) >= 0)
                repeated = true;
            else
                dictionary.indexEntry(i, hash);
        }
    }
    if (!repeated)
        return dictionary;
    // The rare object with a repeated key: set one by one.
    Dictionary merged;
    merged.reserve(items.size());
    for (auto& [key, value] : items)
        merged.set(std::move(key), std::move(value));
    return merged;
}

Value const* Dictionary::find(std::string_view key) const
{
    // The hash is computed only when an index exists, since a scan ignores it.
    auto at = position(key, m_index ? hashKey(key) : 0);
    return at < 0 ? nullptr : &m_entries[static_cast<std::size_t>(at)].second;
}

Value* Dictionary::find(std::string_view key)
{
    auto at = position(key, m_index ? hashKey(key) : 0);
    return at < 0 ? nullptr : &m_entries[static_cast<std::size_t>(at)].second;
}

Value const& Dictionary::get(std::string_view key) const
{
    Value const* v = find(key);
    return v ? *v : nilValue();
}

void Dictionary::set(std::string key, Value value)
{
    std::uint64_t hash = m_index ? hashKey(key) : 0;
    auto at = position(key, hash);
    if (at >= 0) {
        // Replacing a value in place keeps every position, so the index stays valid.
        m_entries[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    m_entries.emplace_back(std::move(key), std::move(value));
    indexLastEntry(hash);
}

void Dictionary::appendNew(std::string key, Value value)
{
    m_entries.emplace_back(std::move(key), std::move(value));
    // The caller guarantees the key is absent, since a duplicate would be stored twice. Passing 0
    // makes indexLastEntry hash the key itself.
    indexLastEntry(0);
}

void Dictionary::indexLastEntry(std::uint64_t hash)
{
    if (m_entries.size() <= scanLimit)
        return;
    // The index is rebuilt when the 17th entry first needs one, or when the entries would fill
    // more than half the slots. Otherwise the new entry only takes one slot. A real hash of 0 is
    // simply recomputed.
    if (!m_index || m_entries.size() * 2 > slotCount())
        rebuildIndex();
    else
        indexEntry(m_entries.size() - 1, hash ? hash : hashKey(m_entries.back().first));
}

bool Dictionary::remove(std::string_view key)
{
    auto at = position(key, m_index ? hashKey(key) : 0);
    if (at < 0)
        return false;
    // Removal costs a vector shift plus a full rebuild. The rebuild also drops the index if the
    // count falls to 16.
    m_entries.erase(m_entries.begin() + at);
    // Later entries moved down one place.
    if (m_index)
        rebuildIndex();
    return true;
}

void Dictionary::clear()
{
    m_entries.clear();
    // Clearing the index returns the dictionary to scanning.
    m_index.reset();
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
    // Keys are unique within each dictionary, so equal sizes plus every key of a being found in b
    // prove that the key sets match.
    for (auto const& [key, value] : a) {
        Value const* other = b.find(key);
        if (!other || !(*other == value))
            return false;
    }
    return true;
}

} // namespace base
