/*
 * Builds, copies and archives the user record: a passport reply becomes a new record stamped with
 * the current time, copy makes a separate record of the sign-in fields, and encode and decode
 * store the fields under fixed keys while the password stays in memory only.
 */
#include "app/account/records/KDUserVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/base/Clock.h"

namespace app {

// A reply key that is missing leaves its field empty through kd::optionalText. A non-zero
// active_status gives userStatus 2 and zero gives 1, so active_status 5 becomes 2.
std::shared_ptr<KDUserVo> KDUserVo::convertJSONToUser(base::Value const& reply)
{
    auto user = std::make_shared<KDUserVo>();
    user->userId = kd::optionalText(reply.get("id"));
    user->phone = kd::optionalText(reply.get("phone_number"));
    user->token = kd::optionalText(reply.get("access_token"));
    user->name = kd::optionalText(reply.get("user_name"));
    user->inviteCode = kd::optionalText(reply.get("invite_code"));
    user->userStatus = reply.get("active_status").toInt64() != 0 ? 2 : 1;
    // The sign-in time comes from the device clock when the reply is parsed, not from the reply.
    user->lastLoginTime = base::Date { base::Clock::nowSeconds() };
    return user;
}

std::shared_ptr<KDUserVo> KDUserVo::copy() const
{
    auto user = std::make_shared<KDUserVo>();
    user->userId = userId;
    user->name = name;
    // The password is carried into the copy in memory, even though encode never writes it.
    user->password = password;
    user->userStatus = userStatus;
    user->phone = phone;
    user->token = token;
    user->email = email;
    user->inviteCode = inviteCode;
    user->lastLoginTime = lastLoginTime;
    user->nameForLogin = nameForLogin;
    return user;
}

// NOTE: "password" is neither written nor read: the password must never reach a file.
void KDUserVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(kd::optionalValue(userId), "userId");
    coder.encodeObject(kd::optionalValue(name), "name");
    coder.encodeObject(kd::optionalValue(email), "email");
    coder.encodeInt32(userStatus, "userStatus");
    coder.encodeObject(kd::optionalValue(lastLoginTime), "lastLoginTime");
    coder.encodeObject(kd::optionalValue(phone), "phone");
    coder.encodeObject(kd::optionalValue(token), "token");
    coder.encodeObject(kd::optionalValue(inviteCode), "inviteCode");
    // The field nameForLogin is stored under the key stringUsedForLogin, and decode reads the same
    // key, so the two must change together.
    coder.encodeObject(kd::optionalValue(nameForLogin), "stringUsedForLogin");
    coder.encodeBool(hasCampusInformation, "hasCampusInformation");
    coder.encodeObject(kd::optionalValue(campusCode), "campusCode");
}

void KDUserVo::decode(base::KeyedUnarchiver& coder)
{
    userId = kd::decodeOptionalText(coder, "userId");
    name = kd::decodeOptionalText(coder, "name");
    email = kd::decodeOptionalText(coder, "email");
    userStatus = coder.decodeInt32("userStatus");
    lastLoginTime = coder.decodeDate("lastLoginTime");
    phone = kd::decodeOptionalText(coder, "phone");
    token = kd::decodeOptionalText(coder, "token");
    inviteCode = kd::decodeOptionalText(coder, "inviteCode");
    nameForLogin = kd::decodeOptionalText(coder, "stringUsedForLogin");
    hasCampusInformation = coder.decodeBool("hasCampusInformation");
    campusCode = kd::decodeOptionalText(coder, "campusCode");
}

} // namespace app
