/*
 * Shared helpers for route handlers: writing JSON or HTML bodies with their status, reading
 * parameters, building pages, and looking up app settings and secrets. Settings and secrets both
 * come from one ApplicationConfig.json, parsed on first use and kept for the life of the process.
 * A non-empty environment variable, when set, takes precedence over a secret from that file.
 */
#include "tools/standin/Replies.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "tools/standin/Standin.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <httplib.h>
#include <sstream>

namespace standin {

namespace {

// The app's ApplicationConfig (MIRELLE_RESOURCES, else the source tree's resources/), read once.
base::Value const& applicationConfig()
{
    // A static local's initializer runs once, even when several threads reach it first. A missing
    // or unparsable file leaves a nil config, so lookups in it find nothing.
    static base::Value const config = [] {
        char const* folder = std::getenv("MIRELLE_RESOURCES");
        std::ifstream file((folder && *folder ? std::filesystem::path(folder) : Standin::defaultHostsTemplate().parent_path()) / "ApplicationConfig.json");
        std::stringstream text;
        text << file.rdbuf();
        return base::parseJson(text.str()).value_or(base::Value());
    }();
    return config;
}

} // namespace

std::string appSetting(std::string const& name)
{
    return applicationConfig()[name].toText();
}

std::string appSecret(std::string const& name)
{
    // Each capital gets an underscore before it and lowercase letters are raised, so "weiboAppKey"
    // becomes MIRELLE_SECRET_WEIBO_APP_KEY; an empty variable does not override the file.
    std::string environment = "MIRELLE_SECRET_";
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            environment += '_';
        environment += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (char const* value = std::getenv(environment.c_str()); value && *value)
        return value;
    return applicationConfig()["secrets"][name].toText();
}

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

std::string scriptJson(base::Value const& value)
{
    // Only "</" is changed: a backslash before "/" is a valid JSON escape, so the script still
    // reads the same value.
    return base::replaceAll(base::writeJson(value).value_or("null"), "</", "<\\/");
}

void replyHtml(httplib::Response& response, std::string const& page, int status)
{
    response.status = status;
    response.set_content(page, "text/html; charset=utf-8");
}

void replyPageMissing(httplib::Response& response, std::string_view what)
{
    // Unlike htmlPage, this writes no charset meta; the charset comes only from the reply's
    // content type.
    std::string page = "<html><head><title>";
    page.append(what).append("</title></head><body>").append(what);
    replyHtml(response, page + "</body></html>", 404);
}

} // namespace standin
