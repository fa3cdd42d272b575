#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// A coupon won by a shake, read from the shake reply's "shopprize". Held by the shake model
// until the shake screen has shown it; never archived. Main thread only.
struct QNCouponVo : base::Object {
    BASE_CLASS(QNCouponVo)
public:
    // "id", as text whatever JSON kind the server sent.
    std::optional<std::string> shopPriceId;
    std::optional<std::string> ticketIdString;
    // The coupon's name.
    std::optional<std::string> ticketName;
    // The page on which the coupon is used.
    std::optional<std::string> descriptUrl;
    std::optional<std::string> prizeImageString;
    // The text offered when the coupon is shared.
    std::optional<std::string> shareString;

    // A record from a "shopprize" object; none unless it is an object with an "id". JSON null
    // members read as absent.
    static std::shared_ptr<QNCouponVo> fromShopPrize(base::Value const& shopPrize);
};
BASE_PROPERTIES(QNCouponVo, base::Object, shopPriceId, ticketIdString, ticketName, descriptUrl, prizeImageString,
    shareString);

// The shake screen's holder of a won coupon; made with an empty record.
struct QNCouponItem : base::Object {
    BASE_CLASS(QNCouponItem)
public:
    std::shared_ptr<QNCouponVo> vo = std::make_shared<QNCouponVo>();
};

} // namespace app
