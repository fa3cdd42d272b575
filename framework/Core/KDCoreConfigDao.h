#pragma once

#include "framework/Core/KDCoreDao.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <optional>

namespace kd {

// Binary values by integer key in the table "kd_config" (kd_key, kd_value) of the holder's
// database. The table is not created here: it comes with the database file, and without it
// every statement fails (logged) and reads find nothing.
class KDCoreConfigDao : public KDCoreDao {
    BASE_CLASS(KDCoreConfigDao)
public:
    using KDCoreDao::KDCoreDao;

    // Stores entry["pValue"] under entry["pKey"], replacing what the key held.
    bool saveValue(base::Dictionary const& entry);
    // The value stored under the key; none when the key holds nothing.
    std::optional<base::Data> getValue(base::Value const& key);
    // Every key that holds a value.
    std::map<std::int64_t, base::Data> getValues();
};

} // namespace kd
