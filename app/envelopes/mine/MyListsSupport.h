#pragma once

#include "platform/base/Value.h"

#include <string>

// What the my-envelopes and my-coupons models share: the device part of their query and the
// reading of the server's times.
namespace app::mylists {

// The advertising id from system 6.0 on while tracking is allowed, else "".
std::string fdidString();

// "platform", "openudid" (only when the device has one), "fdid" and "token".
base::Dictionary deviceQuery();

// A "yyyy-MM-dd HH:mm:ss" time written with `pattern` in the device's time zone; "" when the
// text is no such time.
std::string reformatTime(std::string const& time, char const* pattern);

} // namespace app::mylists
