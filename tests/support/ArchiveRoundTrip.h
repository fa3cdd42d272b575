#pragma once

#include "platform/base/KeyedArchiver.h"

#include <memory>
#include <string>

namespace testing_support {

// The record written to a keyed archive and read back (null when either step fails).
template<typename T>
std::shared_ptr<T> archiveRoundTrip(std::shared_ptr<T> const& record)
{
    auto bytes = base::KeyedArchiver::archivedData(record);
    if (!bytes)
        return nullptr;
    return base::KeyedUnarchiver::unarchive(*bytes).template objectAs<T>();
}

// The record of class `className` read from an archive whose fields are the JSON object
// `fieldsJson`, as an older or foreign writer may have left it.
template<typename T>
std::shared_ptr<T> unarchiveFields(std::string const& className, std::string const& fieldsJson)
{
    std::string document = R"({"$archive": 1, "$root": {"$class": ")" + className + R"(", "$fields": )" + fieldsJson + "}}";
    return base::KeyedUnarchiver::unarchive(base::Data(document.begin(), document.end())).template objectAs<T>();
}

// The archive of a value as text, to compare records field by field or to search.
inline std::string archiveText(base::Value const& value)
{
    auto bytes = base::KeyedArchiver::archivedData(value);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

} // namespace testing_support
