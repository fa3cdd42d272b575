#pragma once

#include "platform/base/Coding.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Writes a value, and the records in it, as a JSON document in which each record names its
// class. Records are objects that implement Coding or declare properties; any other object is
// stored as nil. A record met again inside itself is stored as nil there.
class KeyedArchiver {
public:
    static std::optional<Data> archivedData(Value const& root);
    // Atomic write, mode 0600 (archives hold user data).
    static bool archiveToFile(Value const& root, std::string const& path);

    // Any Value, records included. A nil value stores nothing.
    void encodeObject(Value const& value, std::string const& key);
    void encodeBool(bool value, std::string const& key);
    void encodeInt32(std::int32_t value, std::string const& key);
    void encodeInt64(std::int64_t value, std::string const& key);
    void encodeDouble(double value, std::string const& key);
    // Every declared property of the object, by name.
    void encodeProperties(Object const& object);

private:
    explicit KeyedArchiver(std::vector<Object const*>* inProgress);
    Value encodeValue(Value const& value);
    std::optional<Value> encodeRecord(std::shared_ptr<Object> const& object);

    Dictionary m_fields;
    std::vector<Object const*>* m_inProgress;
};

// Reads what KeyedArchiver wrote, recreating records through the class registry; a record of
// an unknown class reads as nil at its place. A missing key reads as nil, NO, 0 or "".
class KeyedUnarchiver {
public:
    // nil when the bytes are no archive.
    static Value unarchive(Data const& bytes);
    // nil when the file is missing. Anything else that can't be read or decoded (a file larger
    // than `limit` bytes, a folder, a pipe, a link) is moved aside ("<name>.unreadable-<time>")
    // unread, and logged, so the app starts afresh; no other file is touched.
    static Value unarchiveFile(std::string const& path, std::uint64_t limit);

    bool containsValue(std::string_view key) const;
    // Numbers come back as numbers, texts as texts, records as objects.
    Value decodeObject(std::string_view key) const;
    bool decodeBool(std::string_view key) const;
    std::int32_t decodeInt32(std::string_view key) const;
    std::int64_t decodeInt64(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    // "" when absent or not a text.
    std::string decodeText(std::string_view key) const;
    Data decodeData(std::string_view key) const;
    std::optional<Date> decodeDate(std::string_view key) const;
    // Sets every declared property of the object that the archive holds.
    void decodeProperties(Object& object) const;

private:
    explicit KeyedUnarchiver(Dictionary const& fields);
    static std::optional<Value> rootOf(Data const& bytes);
    static Value decodeRecord(Dictionary const& tag);

    Dictionary const& m_fields;
};

} // namespace base
