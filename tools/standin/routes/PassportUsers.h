#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>

namespace standin {

class Context;

// The passport's accounts, for other route groups that need to know who a token belongs to:
// the user as the sign-in reply gives it ({"id", "phone_number", "user_name", ...}), or nothing
// for an unknown or signed-out token.
std::optional<base::Value> passportUserByToken(Context& context, std::string const& token);
// The account whose invite code is `inviteCode`, when it is signed in on the device `device` (a
// session the sign-in opened there, not yet ended): the one way the H5 pages, which carry no
// token, may show an account's own records to the phone that asks.
std::optional<long long> passportUserOnDevice(Context& context, std::string const& inviteCode, std::string const& device);

} // namespace standin
