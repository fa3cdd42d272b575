/*
 * Archives the four optional texts of a recharge record under keys equal to their field names;
 * decode reads the same keys back.
 */
#include "app/orders/records/VelmoMobileRecordVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoMobileRecordVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(kd::optionalValue(status), "status");
    coder.encodeObject(kd::optionalValue(number), "number");
    coder.encodeObject(kd::optionalValue(time), "time");
    coder.encodeObject(kd::optionalValue(price), "price");
}

// Each key must match the one encode writes for that field to come back.
void VelmoMobileRecordVo::decode(base::KeyedUnarchiver& coder)
{
    status = kd::decodeOptionalText(coder, "status");
    number = kd::decodeOptionalText(coder, "number");
    time = kd::decodeOptionalText(coder, "time");
    price = kd::decodeOptionalText(coder, "price");
}

} // namespace app
