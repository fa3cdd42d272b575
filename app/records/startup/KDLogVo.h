#pragma once

#include "platform/base/Date.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <string>

namespace app {

// One usage-log record as the "ulog" table keeps it: when it was recorded, its record line and
// a size that is always 0. The row id orders records recorded at the same time; it is 0 until
// the record has been read back from the table.
struct KDLogVo : base::Object {
    BASE_CLASS(KDLogVo)
public:
    base::Date logtime;
    std::string content;
    std::int32_t contentSize = 0;
    std::int64_t logId = 0;
};

} // namespace app
