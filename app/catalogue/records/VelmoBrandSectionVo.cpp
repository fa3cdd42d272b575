/*
 * Archives a brand section's name, discount and logo image as optional texts under keys named like
 * the fields. Decode reads the same three keys back.
 */
#include "app/catalogue/records/VelmoBrandSectionVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoBrandSectionVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(kd::optionalValue(name), "name");
    coder.encodeObject(kd::optionalValue(discount), "discount");
    coder.encodeObject(kd::optionalValue(logoImage), "logoImage");
}

void VelmoBrandSectionVo::decode(base::KeyedUnarchiver& coder)
{
    name = kd::decodeOptionalText(coder, "name");
    discount = kd::decodeOptionalText(coder, "discount");
    logoImage = kd::decodeOptionalText(coder, "logoImage");
}

} // namespace app
