#pragma once

#include "platform/base/Value.h"

#include <string>

namespace httplib {
struct Request;
struct Response;
}

namespace standin {

// Helpers for route handlers.

// Sets `value` as the reply body, written as JSON.
void replyJson(httplib::Response& response, base::Value const& value, int status = 200);
// A query or form parameter, "" when absent.
std::string parameter(httplib::Request const& request, char const* name);

} // namespace standin
