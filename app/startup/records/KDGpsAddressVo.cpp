/*
 * A saved address record. copy is member-wise, and encode and decode write and read each field
 * under a key named after it. The two methods must keep the same keys and value kinds for archived
 * records to read back.
 */
#include "app/startup/records/KDGpsAddressVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<KDGpsAddressVo> KDGpsAddressVo::copy() const
{
    return std::make_shared<KDGpsAddressVo>(*this);
}

void KDGpsAddressVo::encode(base::KeyedArchiver& coder) const
{
    // Optional texts are wrapped by optionalValue here and read back by decodeOptionalText, so
    // each field's pair of calls must change together.
    coder.encodeObject(kd::optionalValue(cityName), "cityName");
    coder.encodeObject(kd::optionalValue(name), "name");
    coder.encodeObject(kd::optionalValue(address), "address");
    coder.encodeObject(kd::optionalValue(description), "description");
    coder.encodeObject(kd::optionalValue(created), "created");
    coder.encodeBool(gpsLocation, "gpsLocation");
    coder.encodeDouble(longitude, "longitude");
    coder.encodeDouble(latitude, "latitude");
    // quotations is stored as a value of any kind and read back by decodeObject with no
    // conversion.
    coder.encodeObject(quotations, "quotations");
}

void KDGpsAddressVo::decode(base::KeyedUnarchiver& coder)
{
    cityName = kd::decodeOptionalText(coder, "cityName");
    name = kd::decodeOptionalText(coder, "name");
    address = kd::decodeOptionalText(coder, "address");
    description = kd::decodeOptionalText(coder, "description");
    created = coder.decodeDate("created");
    gpsLocation = coder.decodeBool("gpsLocation");
    longitude = coder.decodeDouble("longitude");
    latitude = coder.decodeDouble("latitude");
    quotations = coder.decodeObject("quotations");
}

} // namespace app
