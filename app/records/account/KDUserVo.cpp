/*
 * Builds the signed-in user from a passport reply and copies it by the property rules, which leave
 * the campus fields out of a copy.
 */
#include "app/records/account/KDUserVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/base/Clock.h"

namespace app {

std::shared_ptr<KDUserVo> KDUserVo::convertJSONToUser(base::Value const& reply)
{
    auto user = std::make_shared<KDUserVo>();
    user->userId = kd::optionalText(reply.get("id"));
    user->phone = kd::optionalText(reply.get("phone_number"));
    user->token = kd::optionalText(reply.get("access_token"));
    user->name = kd::optionalText(reply.get("user_name"));
    user->inviteCode = kd::optionalText(reply.get("invite_code"));
    // Any nonzero "active_status" gives 2 (activated); zero or a missing value gives 1.
    user->userStatus = reply.get("active_status").toInt64() != 0 ? 2 : 1;
    // Stamps the sign-in time with the clock's current whole seconds.
    user->lastLoginTime = base::Date { base::Clock::nowSeconds() };
    return user;
}

std::shared_ptr<KDUserVo> KDUserVo::copy() const
{
    auto copy = std::make_shared<KDUserVo>();
    // The password is copied; hasCampusInformation and campusCode keep their defaults.
    base::copyProperties(*this, *copy);
    return copy;
}

// NOTE: "password" is neither written nor read: the password must never reach a file.

} // namespace app
