/*
 * Copying and archiving of the app-update record. copy is member-wise, and encode and decode pair
 * each field with one key.
 */
#include "app/startup/records/VelmoSoftVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoSoftVo> VelmoSoftVo::copy() const
{
    return std::make_shared<VelmoSoftVo>(*this);
}

void VelmoSoftVo::encode(base::KeyedArchiver& coder) const
{
    // Two keys differ from their field names: url is stored as "softVoUrl" and version as
    // "softVersion". decode uses the same keys.
    coder.encodeObject(kd::optionalValue(url), "softVoUrl");
    coder.encodeObject(kd::optionalValue(minVersion), "minVersion");
    coder.encodeObject(kd::optionalValue(version), "softVersion");
    coder.encodeBool(mustUpdate, "mustUpdate");
    coder.encodeObject(kd::optionalValue(softDescription), "softDescription");
}

void VelmoSoftVo::decode(base::KeyedUnarchiver& coder)
{
    url = kd::decodeOptionalText(coder, "softVoUrl");
    minVersion = kd::decodeOptionalText(coder, "minVersion");
    version = kd::decodeOptionalText(coder, "softVersion");
    // mustUpdate is the only bool; every other field is optional text.
    mustUpdate = coder.decodeBool("mustUpdate");
    softDescription = kd::decodeOptionalText(coder, "softDescription");
}

} // namespace app
