#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <charconv>
#include <httplib.h>

namespace standin {

namespace {

constexpr char const* kHtml = "text/html; charset=utf-8";

// The deal of data/deals.json whose id is the request's "id"; null when there is none.
base::Value const* requestedDeal(Context& context, httplib::Request const& request)
{
    auto const id = parameter(request, "id");
    long long number = 0;
    auto const [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (id.empty() || error != std::errc() || end != id.data() + id.size())
        return nullptr;
    return context.sampleDeal(number);
}

} // namespace

// The partner marketplace: its sign-in page, "<marketplaceMain>/login" (a form the app
// recognises; the page sets the marketplace's cookie), and its page of a deal,
// "<marketplaceMain>/item.htm?id=<id>", for the deals of data/deals.json, whose buy button leads
// to the sign-in.
void addMarketplaceRoutes(Server& server, Context& context)
{
    std::string const marketplace = "/tb"; // the role's path in hosts.json
    server.Get(marketplace + "/item.htm", [&context, marketplace](httplib::Request const& request, httplib::Response& response) {
        auto const* deal = requestedDeal(context, request);
        if (!deal)
            return replyPageMissing(response, "宝贝不存在");
        auto const title = base::escapeMarkup((*deal)["title"].toText());
        std::string page = "<img id=\"picture\" src=\"" + context.baseUrl("static") + "/" + base::escapeMarkup((*deal)["picture"].toText()) + "/normal_310x310.jpg\"/>";
        page += "<h1 id=\"title\">" + title + "</h1>";
        page += "<p id=\"price\">¥" + base::format("%g", static_cast<double>((*deal)["list_price"].toInt64()) / 100.0) + "</p>";
        page += "<p id=\"shop\">" + base::escapeMarkup((*deal)["shop"]["name"].toText()) + "</p>";
        page += "<a id=\"buy\" href=\"" + marketplace + "/login\">立即购买</a>";
        replyHtml(response, htmlPage(title + " - 淘宝网", page));
    });
    server.Get(marketplace + "/login", [marketplace](httplib::Request const&, httplib::Response& response) {
        response.set_header("Set-Cookie", "_tb_token_=e3b1f7; Path=" + marketplace);
        response.set_content("<html><head><meta charset=\"utf-8\"><title>淘宝网 - 登录</title></head><body>"
                             "<form id=\"J_Login\"><input name=\"TPL_username\" placeholder=\"手机号/会员名/邮箱\"/>"
                             "<input name=\"TPL_password\" type=\"password\"/><button>登录</button></form></body></html>",
            kHtml);
    });
}

// The maker's out link of a deal, "<dealOutLink>?id=<id>", where a deal page's buy link and the
// deal's "deal_url" lead: sends the browser on to the deal's page on the marketplace.
void addDealOutLinkRoutes(Server& server, Context& context)
{
    server.Get("/out", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const* deal = requestedDeal(context, request);
        if (!deal)
            return replyPageMissing(response, "商品不存在");
        auto market = context.baseUrl("marketplaceMain");
        if (!market.empty() && market.back() == '/')
            market.pop_back();
        response.set_redirect(market + "/item.htm?id=" + (*deal)["id"].toText());
    });
}

} // namespace standin
