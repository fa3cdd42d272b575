#include "platform/base/Format.h"
#include "platform/base/Json.h"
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

base::Value const* dealById(Context& context, long long id)
{
    for (auto const& deal : context.data("deals")["deals"].array()) {
        if (deal["id"].toInt64() == id)
            return &deal;
    }
    return nullptr;
}

base::Value const* productOfDeal(Context& context, long long id)
{
    for (auto const& product : context.data("products")["products"].array()) {
        if (product["dealId"].toInt64() == id)
            return &product;
    }
    return nullptr;
}

void notFound(httplib::Response& response, char const* what)
{
    response.status = 404;
    response.set_content(std::string("<html><head><title>") + what + "</title></head><body>" + what + "</body></html>", kHtml);
}

// The own shop's product page: picture, title, price and a buy button that hands the product and
// its variants to the app ("selectSku"), which shows its variant chooser.
std::string productPage(base::Value const& deal, base::Value const& product, Context& context)
{
    auto const title = escaped(deal["title"].toText());
    base::Dictionary order { { "product", product["product"] }, { "skuInfo", product["skuInfo"] } };
    // The data goes into the page as a JSON text inside a script; "</" can't end the script early.
    auto data = base::writeJson(base::Value(std::move(order))).value_or("{}");
    for (std::size_t at = data.find("</"); at != std::string::npos; at = data.find("</", at + 2))
        data.replace(at, 2, "<\\/");
    std::string page = "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>";
    page += "<img id=\"picture\" src=\"" + context.baseUrl("static") + "/" + escaped(deal["picture"].toText()) + "/normal_310x310.jpg\"/>";
    page += "<h1 id=\"title\">" + title + "</h1>";
    page += "<p id=\"price\">¥" + base::format("%g", static_cast<double>(deal["price"].toInt64()) / 100.0) + "</p>";
    page += "<p id=\"shop\">Mirelle自营</p>";
    page += "<button id=\"buy\" onclick=\"buy()\">立即购买</button>";
    page += "<script>var order = " + data + ";\n"
                                            "function buy() { MirelleBridge.callHandler('selectSku', JSON.stringify(order), function () {}); }</script>";
    return page + "</body></html>";
}

} // namespace

// The own shop's product pages, "<h5Order>/product/<deal id>": the product with its variants
// (data/products.json) and a buy button that hands them to the app.
void addProductPageRoutes(Server& server, Context& context)
{
    std::string const order = "/h5"; // the role's path in hosts.json
    server.Get(order + R"(/product/(\d+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = std::stoll(request.matches[1].str());
        auto const* deal = dealById(context, id);
        auto const* product = productOfDeal(context, id);
        if (!deal || !product)
            return notFound(response, "商品不存在");
        response.set_content(productPage(*deal, *product, context), kHtml);
    });
}

} // namespace standin
