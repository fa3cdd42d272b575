/*
 * Turns Values into a versioned JSON archive and back. Encoding runs through taggedJson with
 * encodeRecord as its hook for objects. Each record gets a nested KeyedArchiver that shares one
 * in-progress stack, fills its own m_fields through the object's Coding::encode or its property
 * table, and is wrapped as $class/$fields. Decoding checks the header in rootOf. Then
 * taggedJson::decode calls decodeRecord, which builds the object by class name through
 * ClassRegistry and gives a nested KeyedUnarchiver over its $fields to decode or decodeProperties.
 */
#include "platform/base/KeyedArchiver.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/TaggedJson.h"

#include <algorithm>

namespace base {

// The document: {"$archive": 1, "$root": <value>}, values tagged as taggedJson describes;
// a record is {"$class": name, "$fields": {key: value}}.
namespace {
constexpr char const* archiveKey = "$archive";
constexpr char const* rootKey = "$root";
constexpr std::int64_t archiveVersion = 1;
} // namespace

// The stack is borrowed: archivedData owns the vector, and every nested archiver of that call
// points at it.
KeyedArchiver::KeyedArchiver(std::vector<Object const*>* inProgress)
    : m_inProgress(inProgress)
{
}

std::optional<Data> KeyedArchiver::archivedData(Value const& root)
{
    std::vector<Object const*> inProgress;
    KeyedArchiver archiver(&inProgress);
    Dictionary document;
    document.set(archiveKey, archiveVersion);
    document.set(rootKey, archiver.encodeValue(root));
    auto text = writeJson(Value(std::move(document)));
    if (!text)
        return std::nullopt;
    return Data(text->begin(), text->end());
}

bool KeyedArchiver::archiveToFile(Value const& root, std::string const& path)
{
    auto bytes = archivedData(root);
    return bytes && FileManager::writeAtomically(path, *bytes, FileProtection::UserData);
}

Value KeyedArchiver::encodeValue(Value const& value)
{
    auto encoded = taggedJson::encode(value, [this](std::shared_ptr<Object> const& object) {
        return encodeRecord(object);
    });
    // A value taggedJson can't encode becomes nil.
    return encoded ? std::move(*encoded) : Value();
}

std::optional<Value> KeyedArchiver::encodeRecord(std::shared_ptr<Object> const& object)
{
    // A null object is refused, and so is one already on the stack. When A holds B and B holds A,
    // the inner A finds A on the stack.
    if (!object || std::find(m_inProgress->begin(), m_inProgress->end(), object.get()) != m_inProgress->end())
        return std::nullopt;
    auto const* coding = dynamic_cast<Coding const*>(object.get());
    if (!coding && !PropertyTable::forClass(object->className()))
        return std::nullopt;

    // The object is pushed before encoding and popped after, so only nesting counts. One object
    // held by two siblings is encoded in full both times.
    m_inProgress->push_back(object.get());
    KeyedArchiver nested(m_inProgress);
    if (coding)
        coding->encode(nested);
    else
        nested.encodeProperties(*object);
    m_inProgress->pop_back();

    Dictionary tag;
    tag.set("$class", object->className());
    tag.set("$fields", std::move(nested.m_fields));
    return Value(std::move(tag));
}

void KeyedArchiver::encodeObject(Value const& value, std::string const& key)
{
    // Nothing is stored for nil, so containsValue reports the key as absent on decode.
    if (value.isNil())
        return;
    m_fields.set(key, encodeValue(value));
}

void KeyedArchiver::encodeBool(bool value, std::string const& key)
{
    m_fields.set(key, value);
}

void KeyedArchiver::encodeInt32(std::int32_t value, std::string const& key)
{
    m_fields.set(key, value);
}

void KeyedArchiver::encodeInt64(std::int64_t value, std::string const& key)
{
    m_fields.set(key, value);
}

// Unlike the integer and bool setters, a double goes through taggedJson encoding.
void KeyedArchiver::encodeDouble(double value, std::string const& key)
{
    m_fields.set(key, encodeValue(value));
}

void KeyedArchiver::encodeProperties(Object const& object)
{
    auto table = PropertyTable::forClass(object.className());
    if (!table)
        return;
    for (auto const& property : table->all())
        if (property.archived)
            encodeObject(property.get(object), property.archiveKey.empty() ? property.name : property.archiveKey);
}

// Only a reference is kept, so the dictionary must outlive the unarchiver. In decodeRecord it is
// the tag's $fields.
KeyedUnarchiver::KeyedUnarchiver(Dictionary const& fields)
    : m_fields(fields)
{
}

std::optional<Value> KeyedUnarchiver::rootOf(Data const& bytes)
{
    auto document = parseJson(bytes);
    // Refused unless the document is a dictionary whose $archive is the integer 1 and which holds
    // $root. A document with "$archive": 2 reads as no archive.
    if (!document || !document->isDictionary() || !(*document)[archiveKey].isInt()
        || (*document)[archiveKey].toInt64() != archiveVersion || !document->contains(rootKey))
        return std::nullopt;
    return (*document)[rootKey];
}

Value KeyedUnarchiver::decodeRecord(Dictionary const& tag)
{
    // An unknown or missing class name gives a null object, and so nil.
    auto object = ClassRegistry::shared().create(tag["$class"].text());
    if (!object)
        return Value();
    KeyedUnarchiver unarchiver(tag["$fields"].dictionary());
    if (auto* coding = dynamic_cast<Coding*>(object.get()))
        coding->decode(unarchiver);
    else
        unarchiver.decodeProperties(*object);
    return Value(std::move(object));
}

Value KeyedUnarchiver::unarchive(Data const& bytes)
{
    auto root = rootOf(bytes);
    return root ? taggedJson::decode(*root, decodeRecord) : Value();
}

Value KeyedUnarchiver::unarchiveFile(std::string const& path, std::uint64_t limit)
{
    auto bytes = FileManager::readKeptFile(path, limit);
    // When readKeptFile gives nothing, nil is returned with no setAside call from here. Only bytes
    // that fail rootOf are set aside by this method.
    if (!bytes)
        return Value();
    auto root = rootOf(*bytes);
    if (!root) {
        FileManager::setAside(path, "is no archive");
        return Value();
    }
    return taggedJson::decode(*root, decodeRecord);
}

bool KeyedUnarchiver::containsValue(std::string_view key) const
{
    return m_fields.contains(key);
}

Value KeyedUnarchiver::decodeObject(std::string_view key) const
{
    return taggedJson::decode(m_fields.get(key), decodeRecord);
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const
{
    return taggedJson::decode(m_fields.get(key)).toBool();
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const
{
    // Narrowed by static_cast, which keeps the low 32 bits: 4294967301 (2^32 + 5) reads as 5.
    return static_cast<std::int32_t>(decodeInt64(key));
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key) const
{
    return taggedJson::decode(m_fields.get(key)).toInt64();
}

double KeyedUnarchiver::decodeDouble(std::string_view key) const
{
    return taggedJson::decode(m_fields.get(key)).toDouble();
}

std::string KeyedUnarchiver::decodeText(std::string_view key) const
{
    // Read as stored, without taggedJson decoding.
    return m_fields.get(key).text();
}

Data KeyedUnarchiver::decodeData(std::string_view key) const
{
    return taggedJson::decode(m_fields.get(key)).data();
}

std::optional<Date> KeyedUnarchiver::decodeDate(std::string_view key) const
{
    Value value = taggedJson::decode(m_fields.get(key));
    if (!value.isDate())
        return std::nullopt;
    return value.date();
}

void KeyedUnarchiver::decodeProperties(Object& object) const
{
    auto table = PropertyTable::forClass(object.className());
    if (!table)
        return;
    for (auto const& property : table->all()) {
        auto const& key = property.archiveKey.empty() ? property.name : property.archiveKey;
        // Only archived, settable properties that the archive holds are set; the others keep their
        // current values.
        if (property.archived && property.set && containsValue(key))
            property.set(object, decodeObject(key));
    }
}

} // namespace base
