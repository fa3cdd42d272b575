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

std::string htmlPage(std::string_view title, std::string_view body)
{
    std::string page = "<html><head><meta charset=\"utf-8\"><title>";
    page.append(title).append("</title></head><body>").append(body);
    return page + "</body></html>";
}

void replyHtml(httplib::Response& response, std::string const& page, int status)
{
    response.status = status;
    response.set_content(page, "text/html; charset=utf-8");
}

void replyPageMissing(httplib::Response& response, std::string_view what)
{
    std::string page = "<html><head><title>";
    page.append(what).append("</title></head><body>").append(what);
    replyHtml(response, page + "</body></html>", 404);
}

} // namespace standin
