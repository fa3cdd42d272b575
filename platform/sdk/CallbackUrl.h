#pragma once

#include "platform/base/Forward.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class Url;
}

namespace sdk {

// What the vendor libraries share about the URLs other apps reopen this one with.
namespace callback {

// The query of a callback URL as a dictionary: parts split at "&", each at its first "=", keys
// and values percent-decoded (a value that does not decode is kept as written); the first of
// two equal keys wins.
base::Dictionary queryParameters(net::Url const& url);

// "scheme://hostAndPath" with the parameters as its query (each key and value encoded on its
// own), or without a query when there are none.
std::string makeUrl(std::string_view scheme, std::string_view hostAndPath, base::Dictionary const& parameters);

// Whether a callback URL may be taken from `sourceApplication`: any of `senders`, or no sender
// at all (the system does not always name the sending application, and then there is nothing
// to check).
bool isExpectedSender(std::string_view sourceApplication, std::vector<std::string> const& senders);

} // namespace callback

} // namespace sdk
