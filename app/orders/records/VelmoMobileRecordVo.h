#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// One phone-recharge order of the user, as the recharge order list gives it.
struct VelmoMobileRecordVo : base::Object
    , base::Coding {
    BASE_CLASS(VelmoMobileRecordVo)
public:
    std::optional<std::string> status;
    // The recharged phone number.
    std::optional<std::string> number;
    std::optional<std::string> time;
    std::optional<std::string> price;

    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;
};
BASE_PROPERTIES(VelmoMobileRecordVo, base::Object, status, number, time, price);

} // namespace app
