#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

std::string yuan(long long cents)
{
    return base::format("%g", static_cast<double>(cents) / 100.0);
}

// One deal's page: the picture, title, prices, shop and the reason it is recommended; the detail
// page adds the points it gives back and a buy link to the marketplace.
std::string dealPage(base::Value const& deal, Context& context, bool detail)
{
    auto const title = base::escapeMarkup(deal["title"].toText());
    std::string page = "<img id=\"picture\" src=\"" + context.baseUrl("static") + "/" + base::escapeMarkup(deal["picture"].toText()) + "/normal_310x310.jpg\"/>";
    page += "<h1 id=\"title\">" + title + "</h1>";
    page += "<p id=\"price\">¥" + yuan(deal["price"].toInt64()) + " <del>¥" + yuan(deal["list_price"].toInt64()) + "</del></p>";
    if (auto const& shop = deal["shop"]; shop.isDictionary())
        page += "<p id=\"shop\">" + base::escapeMarkup(shop["name"].toText()) + "</p>";
    page += "<p id=\"reason\">" + base::escapeMarkup(deal["recommend_reason"].toText()) + "</p>";
    if (detail) {
        if (deal["fanjifen"].toBool())
            page += "<p id=\"points\">购买返积分</p>";
        page += base::format("<a id=\"buy\" href=\"%s?id=%lld\">去购买</a>", context.baseUrl("dealOutLink").c_str(), deal["id"].toInt64());
    }
    return htmlPage(title, page);
}

} // namespace

// The mobile site's deal pages, "/m/deal/<id>" and "/m/deal/<id>/detail", for the deals of
// data/deals.json, and "/m/s/<id>", where a shared deal's link leads (the deal's page).
void addDealPageRoutes(Server& server, Context& context)
{
    auto serve = [&context](httplib::Request const& request, httplib::Response& response, bool detail) {
        auto const id = std::stoll(request.matches[1].str());
        if (auto const* deal = context.sampleDeal(id))
            replyHtml(response, dealPage(*deal, context, detail));
        else
            replyPageMissing(response, "商品不存在");
    };
    server.Get(R"(/m/deal/(\d+)(/detail)?)", [serve](httplib::Request const& request, httplib::Response& response) {
        serve(request, response, request.matches[2].matched);
    });
    server.Get(R"(/m/s/(\d+))", [serve](httplib::Request const& request, httplib::Response& response) {
        serve(request, response, false);
    });
}

} // namespace standin
