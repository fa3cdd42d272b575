/*
 * Reads one voucher entry into a KDVoucherVo. Text fields go through score_reading::text, and the
 * three counts go through score_reading::number, which keeps a value's own kind but turns JSON
 * null into nil.
 */
#include "app/records/orders/KDVoucherVo.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

using score_reading::number;
using score_reading::text;

std::shared_ptr<KDVoucherVo> KDVoucherVo::fromElement(base::Value const& element)
{
    auto record = std::make_shared<KDVoucherVo>();
    record->voucher_value = text(element["voucher_value"]);
    record->voucher_expiration_time = text(element["voucher_expiration_time"]);
    record->description = text(element["description"]);
    record->title = text(element["title"]);
    record->image = text(element["image"]);
    // Because these stay base::Value, a count the server sends as text, such as "5", stays text.
    record->max_count = number(element["max_count"]);
    record->vid = number(element["id"]);
    record->voucher_effective_time = text(element["voucher_effective_time"]);
    record->point_count = number(element["point_count"]);
    return record;
}

} // namespace app
