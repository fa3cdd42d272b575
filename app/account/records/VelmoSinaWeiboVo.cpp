/*
 * Archives a partner account record (nickname, expiry date, access token and partner type), each
 * under a key named after its field; decode reads the same keys back.
 */
#include "app/account/records/VelmoSinaWeiboVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoSinaWeiboVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(kd::optionalValue(nickName), "nickName");
    coder.encodeObject(kd::optionalValue(expiresAt), "expiresAt");
    coder.encodeObject(kd::optionalValue(accessToken), "accessToken");
    coder.encodeInt32(partnerType, "partnerType");
}

void VelmoSinaWeiboVo::decode(base::KeyedUnarchiver& coder)
{
    nickName = kd::decodeOptionalText(coder, "nickName");
    expiresAt = coder.decodeDate("expiresAt");
    accessToken = kd::decodeOptionalText(coder, "accessToken");
    partnerType = coder.decodeInt32("partnerType");
}

} // namespace app
