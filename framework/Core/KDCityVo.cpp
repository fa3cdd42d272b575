/*
 * Copies, describes and archives the city record. encode and decode use the same seven keys, so a
 * city archived here decodes with every archived field restored. Neither the archive nor copy()
 * carries cityOrder, and copy() also leaves out shopNextUpdateTime even though the archive keeps
 * it.
 */
#include "framework/Core/KDCityVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace kd {

std::shared_ptr<KDCityVo> KDCityVo::copy() const
{
    // The fields not assigned here (shopNextUpdateTime, cityOrder) keep their defaults, matching
    // the notCopied rule.
    auto city = std::make_shared<KDCityVo>();
    city->name = name;
    city->pinyin = pinyin;
    city->cityId = cityId;
    city->latitude = latitude;
    city->longitude = longitude;
    city->flag = flag;
    return city;
}

std::string KDCityVo::description() const
{
    return "<" + className() + ": self.cityId=" + optionalValue(cityId).description()
        + ", self.name=" + optionalValue(name).description() + ">";
}

void KDCityVo::encode(base::KeyedArchiver& coder) const
{
    // Empty optionals go through optionalValue, so the archive always holds all seven keys.
    coder.encodeObject(optionalValue(pinyin), "pinyin");
    coder.encodeObject(optionalValue(name), "name");
    coder.encodeObject(optionalValue(shopNextUpdateTime), "shopNextUpdateTime");
    coder.encodeObject(optionalValue(cityId), "cityId");
    coder.encodeDouble(longitude, "longitude");
    coder.encodeDouble(latitude, "latitude");
    coder.encodeInt32(flag, "flag");
}

void KDCityVo::decode(base::KeyedUnarchiver& coder)
{
    pinyin = decodeOptionalText(coder, "pinyin");
    name = decodeOptionalText(coder, "name");
    shopNextUpdateTime = decodeOptionalText(coder, "shopNextUpdateTime");
    cityId = decodeOptionalText(coder, "cityId");
    // The key names must match those in encode; the order of reads does not matter.
    longitude = coder.decodeDouble("longitude");
    latitude = coder.decodeDouble("latitude");
    flag = coder.decodeInt32("flag");
}

} // namespace kd
