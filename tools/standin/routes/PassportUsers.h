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

} // namespace standin
