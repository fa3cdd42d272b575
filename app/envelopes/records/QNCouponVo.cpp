/*
 * Turns a shake reply's "shopprize" object into a QNCouponVo. Each member is read through
 * couponTextOf, which keeps text and numbers as text and reads every other kind as absent.
 * resetNullProperty runs over the finished record before it is returned.
 */
#include "app/envelopes/records/QNCouponVo.h"

#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Core/Additions/KDObjectExtend.h"

namespace app {

namespace {

// Text members may come as numbers; anything else (objects, arrays, null) reads as absent.
std::optional<std::string> couponTextOf(base::Value const& object, char const* key)
{
    auto value = kd::objectForKey(object, key, true);
    if (value.isText() || value.isNumber())
        return value.toText();
    return std::nullopt;
}

} // namespace

std::shared_ptr<QNCouponVo> QNCouponVo::fromShopPrize(base::Value const& shopPrize)
{
    // A non-object, or an object whose "id" reads as nil, yields no record at all rather than an
    // empty one.
    if (!shopPrize.isDictionary() || kd::objectForKey(shopPrize, "id", true).isNil())
        return nullptr;
    auto vo = std::make_shared<QNCouponVo>();
    // A numeric id such as 12 is stored as the text "12", so ids are compared as text.
    vo->shopPriceId = couponTextOf(shopPrize, "id");
    vo->prizeImageString = couponTextOf(shopPrize, "prize_image");
    vo->ticketIdString = couponTextOf(shopPrize, "ticket_id");
    vo->ticketName = couponTextOf(shopPrize, "ticket_name");
    vo->descriptUrl = couponTextOf(shopPrize, "descript_url");
    vo->shareString = couponTextOf(shopPrize, "share_text");
    kd::resetNullProperty(*vo);
    return vo;
}

} // namespace app
