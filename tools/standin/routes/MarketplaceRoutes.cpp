#include "tools/standin/Context.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

constexpr char const* kHtml = "text/html; charset=utf-8";

} // namespace

// The partner marketplace's sign-in page, "<marketplaceMain>/login": a form the app recognises;
// the page sets the marketplace's cookie.
void addMarketplaceRoutes(Server& server, Context&)
{
    std::string const marketplace = "/tb"; // the role's path in hosts.json
    server.Get(marketplace + "/login", [marketplace](httplib::Request const&, httplib::Response& response) {
        response.set_header("Set-Cookie", "_tb_token_=e3b1f7; Path=" + marketplace);
        response.set_content("<html><head><meta charset=\"utf-8\"><title>淘宝网 - 登录</title></head><body>"
                             "<form id=\"J_Login\"><input name=\"TPL_username\" placeholder=\"手机号/会员名/邮箱\"/>"
                             "<input name=\"TPL_password\" type=\"password\"/><button>登录</button></form></body></html>",
            kHtml);
    });
}

} // namespace standin
