#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// One phone-recharge order of the user, as the recharge order list gives it.
struct VelmoMobileRecordVo : base::Object {
    BASE_CLASS(VelmoMobileRecordVo)
public:
    std::optional<std::string> status;
    // The recharged phone number.
    std::optional<std::string> number;
    std::optional<std::string> time;
    std::optional<std::string> price;
};
BASE_PROPERTIES(VelmoMobileRecordVo, base::Object, status, number, time, price);

} // namespace app
