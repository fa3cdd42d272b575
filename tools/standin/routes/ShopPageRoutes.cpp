#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

// A shop's page on the mobile site, "/m/shop/<id>", for the shops of the sample deals
// (Context::sampleShop).
void addShopPageRoutes(Server& server, Context& context)
{
    std::string const mobile = "/m"; // the role's path in hosts.json
    server.Get(mobile + R"(/shop/(\d+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = std::stoll(request.matches[1].str());
        if (auto const* found = context.sampleShop(id)) {
            auto const& shop = *found;
            auto const name = base::escapeMarkup(shop["name"].toText());
            std::string page = "<h1 id=\"name\">" + name + "</h1><p id=\"rate\">店铺评分 " + base::escapeMarkup(shop["rate"].toText()) + "</p>";
            page += base::format("<p id=\"items\">共%lld件宝贝</p>", shop["items_count"].toInt64());
            replyHtml(response, htmlPage(name, page));
            return;
        }
        replyPageMissing(response, "店铺不存在");
    });
}

} // namespace standin
