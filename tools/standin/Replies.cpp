#include "tools/standin/Replies.h"

#include "platform/base/Json.h"

#include <httplib.h>

namespace standin {

void replyJson(httplib::Response& response, base::Value const& value, int status)
{
    response.status = status;
    response.set_content(base::writeJson(value).value_or("null"), "application/json; charset=utf-8");
}

std::string parameter(httplib::Request const& request, char const* name)
{
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

} // namespace standin
