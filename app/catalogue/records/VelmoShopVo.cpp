#include "app/catalogue/records/VelmoShopVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoShopVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(kd::optionalValue(clickUrl), "clickUrl");
    coder.encodeObject(kd::optionalValue(picUrl), "picUrl");
    coder.encodeObject(kd::optionalValue(name), "name");
    coder.encodeObject(kd::optionalValue(rate), "rate");
    coder.encodeInt32(shopCreditName, "shopCreditName");
    coder.encodeInt32(shopCreditOffset, "shopCreditOffset");
    coder.encodeInt32(itemsCount, "itemsCount");
    coder.encodeObject(shopId, "shopId");
}

void VelmoShopVo::decode(base::KeyedUnarchiver& coder)
{
    clickUrl = kd::decodeOptionalText(coder, "clickUrl");
    picUrl = kd::decodeOptionalText(coder, "picUrl");
    name = kd::decodeOptionalText(coder, "name");
    rate = kd::decodeOptionalText(coder, "rate");
    shopCreditName = coder.decodeInt32("shopCreditName");
    shopCreditOffset = coder.decodeInt32("shopCreditOffset");
    itemsCount = coder.decodeInt32("itemsCount");
    shopId = coder.decodeObject("shopId");
}

} // namespace app
