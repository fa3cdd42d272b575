/*
 * Reads and writes the integer-keyed binary settings table through the inherited connection. Every
 * method first checks db() and answers false, none or an empty map when the holder was made
 * without a connection.
 */
#include "framework/Core/KDCoreConfigDao.h"

#include "platform/store/Database.h"

namespace kd {

bool KDCoreConfigDao::saveValue(base::Dictionary const& entry)
{
    if (!db())
        return false;
    // "replace into" overwrites the row already under pKey instead of failing on the duplicate
    // key.
    return db()->executeUpdate("replace into kd_config(kd_key, kd_value) values(?, ?);", entry.get("pKey"), entry.get("pValue"));
}

std::optional<base::Data> KDCoreConfigDao::getValue(base::Value const& key)
{
    if (!db())
        return std::nullopt;
    auto rows = db()->query("select * from kd_config where kd_key=?", key);
    // Only the first matching row is read, and a stored SQL NULL counts as no value.
    if (!rows.next() || rows.columnIsNull("kd_value"))
        return std::nullopt;
    return rows.columnBlob("kd_value");
}

std::map<std::int64_t, base::Data> KDCoreConfigDao::getValues()
{
    std::map<std::int64_t, base::Data> values;
    if (!db())
        return values;
    auto rows = db()->query("select * from kd_config");
    while (rows.next()) {
        if (!rows.columnIsNull("kd_value"))
            values[rows.columnInt64("kd_key")] = rows.columnBlob("kd_value");
    }
    return values;
}

} // namespace kd
