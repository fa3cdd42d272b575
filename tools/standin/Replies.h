#pragma once

#include "platform/base/Value.h"

#include <string>
#include <string_view>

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

// A web page in UTF-8. Title and body go in as they stand: escape what comes from data.
std::string htmlPage(std::string_view title, std::string_view body);
// `value` as JSON for a page's script block, "</" written "<\/" so it can't end the block;
// "null" for a value that can't be JSON.
std::string scriptJson(base::Value const& value);
// Sets `page` as the reply body, as HTML.
void replyHtml(httplib::Response& response, std::string const& page, int status = 200);
// A setting of the app's ApplicationConfig ("weiboRedirectUrl"), "" when it has none.
std::string appSetting(std::string const& name);
// A secret the app reads ("weiboAppKey"): MIRELLE_SECRET_WEIBO_APP_KEY, else ApplicationConfig's
// "secrets"; "" when neither sets it.
std::string appSecret(std::string const& name);
// Answers 404 with a page whose title and text say what is missing ("商品不存在").
void replyPageMissing(httplib::Response& response, std::string_view what);

} // namespace standin
