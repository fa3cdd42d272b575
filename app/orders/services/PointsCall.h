#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {
class VelmoBaseService;
}

// How the points-shop clients send a request and hand its reply to their callbacks.
namespace app::points_call {

using Completion = std::function<void(base::Value const&)>;
using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

struct Call {
    std::string method = "GET";
    std::string url;
    // Form fields of a POST, in order.
    base::Dictionary form;
    // The service-method code that labels a failure report; 0 for none.
    int code = 0;
    // Turns the parsed reply into what the completion receives; the reply itself when unset.
    std::function<base::Value(base::Value const&)> reading;
};

// The base URL of a host role of the host table.
std::string host(char const* role);
// A value as it goes into a URL: its text (numbers in decimal), percent-encoded on its own so it
// can add no path segment or parameter.
std::string part(base::Value const& value);

// Sends the call with the service as the request's delegate, compressed replies allowed and
// cookies on. A 2xx reply goes through `reading` to the completion; any other status, a failed
// connection and a URL that does not parse reach the failure with the request's error.
void send(VelmoBaseService& service, Call call, Completion completion, Failure failure);

} // namespace app::points_call
