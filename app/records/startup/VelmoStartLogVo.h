#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// One day of the start log: the day, the time of the last start that day and the number of
// starts. The start log store reads and writes it as a row of its table.
struct VelmoStartLogVo : base::Object {
    BASE_CLASS(VelmoStartLogVo)
public:
    // The day as "yyyyMMdd".
    std::optional<std::string> startId;
    std::optional<base::Date> date;
    std::int32_t startCount = 0;
};

} // namespace app
