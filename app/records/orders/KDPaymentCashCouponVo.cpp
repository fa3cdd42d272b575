/*
 * Reads cash coupons from two payment replies that share most keys. commonFields fills the shared
 * part; fromPaymentApi adds the start day and the limit text. listOf applies either reader to a
 * list and keeps only the coupons it returns.
 */
#include "app/records/orders/KDPaymentCashCouponVo.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

using score_reading::text;

namespace {

// Fills the fields both replies carry: status, saving, number, end date, type, message, scope,
// select type and send channel.
std::shared_ptr<KDPaymentCashCouponVo> commonFields(base::Value const& coupon)
{
    auto record = std::make_shared<KDPaymentCashCouponVo>();
    record->couponState = coupon["status"].toInt();
    record->price = coupon["save_on"].toDouble();
    record->couponNumber = text(coupon["coupon_no"]);
    // "coupon_no" wins; "couponNo" is read only when the first key yields no text.
    if (!record->couponNumber)
        record->couponNumber = text(coupon["couponNo"]);
    record->endDate = text(coupon["end_date"]);
    record->couponType = coupon["type"].toInt();
    record->msg = text(coupon["msg"]);
    record->scopeDesc = text(coupon["scope_desc"]);
    record->selectType = coupon["select_type"].toInt();
    record->sendChannel = coupon["sendChannel"].toInt();
    return record;
}

// Elements the reader turns down (nil or JSON null) are skipped, so the result can be shorter than
// the list.
base::Array listOf(base::Value const& list, std::shared_ptr<KDPaymentCashCouponVo> (*read)(base::Value const&))
{
    base::Array coupons;
    if (!list.isArray())
        return coupons;
    for (auto const& element : list.array()) {
        if (auto coupon = read(element))
            coupons.push_back(base::Value(coupon));
    }
    return coupons;
}

} // namespace

std::shared_ptr<KDPaymentCashCouponVo> KDPaymentCashCouponVo::fromPaymentApi(base::Value const& coupon)
{
    if (coupon.isNilOrNull())
        return nullptr;
    auto record = commonFields(coupon);
    // An absent start time becomes "", so startDate is then empty text rather than nil.
    auto start = text(coupon["start_time"]).value_or("");
    // Keeps the part before the first space: "2014-05-01 10:00:00" gives "2014-05-01". Text with
    // no space is kept whole.
    record->startDate = start.substr(0, start.find(' '));
    record->limitDes = text(coupon["limit_des"]);
    return record;
}

std::shared_ptr<KDPaymentCashCouponVo> KDPaymentCashCouponVo::fromPaymentService(base::Value const& coupon)
{
    if (coupon.isNilOrNull())
        return nullptr;
    // Same as the API reader, minus startDate and limitDes, which stay nil.
    return commonFields(coupon);
}

base::Array KDPaymentCashCouponVo::listFromPaymentApi(base::Value const& list)
{
    return listOf(list, &KDPaymentCashCouponVo::fromPaymentApi);
}

base::Array KDPaymentCashCouponVo::listFromPaymentService(base::Value const& list)
{
    return listOf(list, &KDPaymentCashCouponVo::fromPaymentService);
}

} // namespace app
