#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// A cash coupon the user may spend on an order. Never archived.
struct KDPaymentCashCouponVo : base::Object {
    BASE_CLASS(KDPaymentCashCouponVo)
public:
    std::optional<std::string> scopeDesc;
    std::optional<std::string> couponNumber;
    // The day part of "start_time" ("2014-05-01").
    std::optional<std::string> startDate;
    std::optional<std::string> endDate;
    std::int32_t couponState = 0;
    double price = 0;
    std::int32_t couponType = 0;
    std::optional<std::string> msg;
    std::optional<std::string> limitDes;
    std::int32_t sendChannel = 0;
    std::int32_t selectType = 0;

    // The coupon as the payment API reads it; nil for nil.
    static std::shared_ptr<KDPaymentCashCouponVo> fromPaymentApi(base::Value const& coupon);
    // As the payment service reads it: without startDate and limitDes.
    static std::shared_ptr<KDPaymentCashCouponVo> fromPaymentService(base::Value const& coupon);
    // One coupon per element of a list; an empty list for anything else.
    static base::Array listFromPaymentApi(base::Value const& list);
    static base::Array listFromPaymentService(base::Value const& list);
};
BASE_PROPERTIES(KDPaymentCashCouponVo, base::Object, scopeDesc, couponNumber, startDate, endDate, couponState, price,
    couponType, msg, limitDes, sendChannel, selectType);
BASE_PROPERTY_RULES(KDPaymentCashCouponVo,
    { .notArchived = { "scopeDesc", "couponNumber", "startDate", "endDate", "couponState", "price", "couponType", "msg",
          "limitDes", "sendChannel", "selectType" } });

} // namespace app
