#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>

namespace standin {

class Context;

// One delivery address of a user as the address API keeps it ({"id", "provinceId", ...}), for
// route groups that need the receiver of an order; nothing for an id that is not the user's.
std::optional<base::Value> addressOfUser(Context& context, std::string const& user, std::string const& id);
// The address an order of the user goes to when the user names none: the default one, else the
// first; nothing when the user has none.
std::optional<base::Value> receiverOfUser(Context& context, std::string const& user);

} // namespace standin
