#pragma once

#include "platform/base/Forward.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

struct FormPart;

// Request bodies of form requests.
namespace formBody {

using Fields = std::vector<std::pair<std::string, std::string>>;

// UTF-8 bytes with everything but RFC 3986 unreserved characters as %XX (space is %20).
std::string encodeComponent(std::string_view text);
// "a=1&b=x%20y" in field order.
base::Data urlEncoded(Fields const& fields);
// Fields first, then files, each part separated by `boundary`.
base::Data multipart(Fields const& fields, std::vector<FormPart> const& parts, std::string const& boundary);
// A boundary that is practically certain not to occur in any part.
std::string makeBoundary();

} // namespace formBody

} // namespace net
