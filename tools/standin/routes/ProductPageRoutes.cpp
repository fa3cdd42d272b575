#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

namespace standin {

namespace {

base::Value const* productOfDeal(Context& context, long long id)
{
    for (auto const& product : context.data("products")["products"].array()) {
        if (product["dealId"].toInt64() == id)
            return &product;
    }
    return nullptr;
}

// The own shop's product page: picture, title, price and a buy button that hands the product and
// its variants to the app ("selectSku"), which shows its variant chooser.
std::string productPage(base::Value const& deal, base::Value const& product, Context& context)
{
    auto const title = base::escapeMarkup(deal["title"].toText());
    auto const picture = context.baseUrl("static") + "/" + deal["picture"].toText() + "/normal_310x310.jpg";
    // The product's picture is the deal's, on the running server.
    auto record = product["product"];
    record.set("imageUrl", picture);
    base::Dictionary order { { "product", std::move(record) }, { "skuInfo", product["skuInfo"] } };
    // The data goes into the page as a JSON text inside a script; "</" can't end the script early.
    auto data = base::writeJson(base::Value(std::move(order))).value_or("{}");
    for (std::size_t at = data.find("</"); at != std::string::npos; at = data.find("</", at + 2))
        data.replace(at, 2, "<\\/");
    std::string page = "<img id=\"picture\" src=\"" + base::escapeMarkup(picture) + "\"/>";
    page += "<h1 id=\"title\">" + title + "</h1>";
    page += "<p id=\"price\">¥" + base::format("%g", static_cast<double>(deal["price"].toInt64()) / 100.0) + "</p>";
    page += "<p id=\"shop\">Mirelle自营</p>";
    page += "<button id=\"buy\" onclick=\"buy()\">立即购买</button>";
    page += "<script>var order = " + data + ";\n"
                                            "function buy() { MirelleBridge.callHandler('selectSku', JSON.stringify(order), function () {}); }</script>";
    return htmlPage(title, page);
}

} // namespace

// The own shop's product pages, "<h5Order>/product/<deal id>": the product with its variants
// (data/products.json) and a buy button that hands them to the app.
void addProductPageRoutes(Server& server, Context& context)
{
    std::string const order = "/h5"; // the role's path in hosts.json
    server.Get(order + R"(/product/(\d+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = std::stoll(request.matches[1].str());
        auto const* deal = context.sampleDeal(id);
        auto const* product = productOfDeal(context, id);
        if (!deal || !product)
            return replyPageMissing(response, "商品不存在");
        replyHtml(response, productPage(*deal, *product, context));
    });
}

} // namespace standin
