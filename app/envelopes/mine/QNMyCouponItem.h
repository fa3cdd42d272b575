#pragma once

#include "platform/base/Object.h"

#include <optional>
#include <string>

namespace app {

// One row of the my-coupons list, read from a coupon record of the envelope server; nil where
// the record has no such member.
struct QNMyCouponItem : base::Object {
    BASE_CLASS(QNMyCouponItem)
public:
    std::optional<std::string> nameOfBusinessString; // "shop_name"
    std::optional<std::string> codeOfCouponString; // "ticket_name", the coupon code
    std::optional<std::string> overdueDateString; // "yyyy.MM.dd" from "prize_end_time"
    std::optional<std::string> urlOfCouponString; // "prize_descript_url", where the coupon is used
    std::optional<std::string> descriptionOfCoupon; // "prize_rule", the rules text
    std::optional<std::string> logoImageString; // "shop_logo_image"
    std::optional<std::string> urlOfCouponImageString; // "prize_page_image", the rules page picture
    std::optional<std::string> contentBackGroundColorString; // "0x" + "prize_bg_color"
};

} // namespace app
