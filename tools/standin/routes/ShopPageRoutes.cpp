#include "platform/base/Format.h"
#include "tools/standin/Context.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

constexpr char const* kHtml = "text/html; charset=utf-8";

std::string escaped(std::string const& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void notFound(httplib::Response& response, char const* what)
{
    response.status = 404;
    response.set_content(std::string("<html><head><title>") + what + "</title></head><body>" + what + "</body></html>", kHtml);
}

} // namespace

// A shop's page on the mobile site, "/m/shop/<id>", for the shops of data/deals.json.
void addShopPageRoutes(Server& server, Context& context)
{
    std::string const mobile = "/m"; // the role's path in hosts.json
    server.Get(mobile + R"(/shop/(\d+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = std::stoll(request.matches[1].str());
        for (auto const& deal : context.data("deals")["deals"].array()) {
            auto const& shop = deal["shop"];
            if (shop["id"].toInt64() != id)
                continue;
            auto const name = escaped(shop["name"].toText());
            std::string page = "<html><head><meta charset=\"utf-8\"><title>" + name + "</title></head><body>";
            page += "<h1 id=\"name\">" + name + "</h1><p id=\"rate\">店铺评分 " + escaped(shop["rate"].toText()) + "</p>";
            page += base::format("<p id=\"items\">共%lld件宝贝</p>", shop["items_count"].toInt64());
            response.set_content(page + "</body></html>", kHtml);
            return;
        }
        notFound(response, "店铺不存在");
    });
}

} // namespace standin
