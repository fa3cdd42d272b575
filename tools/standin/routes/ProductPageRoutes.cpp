#include "platform/base/Format.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/PassportUsers.h"
#include "tools/standin/routes/Routes.h"

#include <httplib.h>

#include <string>
#include <vector>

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

// The product's variants as the page sells them: "天蓝色 73cm" with its variant number, and whether
// it is in stock.
struct ProductVariant {
    std::string text;
    std::string skuNum;
    bool inStock = false;
};

std::vector<ProductVariant> productVariantsOf(base::Value const& skuInfo)
{
    std::vector<ProductVariant> variants;
    for (auto const& [key, colour] : skuInfo.isDictionary() ? skuInfo.dictionary() : base::Dictionary {}) {
        auto const first = colour["prop_1"]["vName"].toText();
        for (auto const& size : colour["prop_2"].isArray() ? colour["prop_2"].array() : base::Array {}) {
            auto const& property = size["property"];
            variants.push_back({ first + " " + size["vName"].toText(), property["skuNum"].toText(), property["activeProductCount"].toInt64() > 0 });
        }
    }
    return variants;
}

// The own shop's product page: picture, title, price, the variants (sold-out ones marked) and a buy
// button that opens the H5 order page of the buy host for the variant chosen: buy() takes the
// first one in stock, buy("天蓝色 73cm") the one named. The order page then pays through the app's
// bridge. The app's page parameters that name the buyer ("mId", "deviceId") go on to the order
// page, which knows the buyer by them.
std::string productPage(base::Value const& deal, base::Value const& product, Context& context, httplib::Request const& request)
{
    auto const title = base::escapeMarkup(deal["title"].toText());
    std::string page = "<img id=\"picture\" src=\"" + context.baseUrl("static") + "/" + base::escapeMarkup(deal["picture"].toText()) + "/normal_310x310.jpg\"/>";
    page += "<h1 id=\"title\">" + title + "</h1>";
    page += "<p id=\"price\">¥" + base::format("%g", static_cast<double>(deal["price"].toInt64()) / 100.0) + "</p>";
    page += "<p id=\"shop\">Mirelle自营</p><ul id=\"variants\">";
    base::Dictionary sold;
    for (auto const& variant : productVariantsOf(product["skuInfo"])) {
        page += "<li>" + base::escapeMarkup(variant.text) + (variant.inStock ? "" : "（已售罄）") + "</li>";
        if (variant.inStock)
            sold.set(variant.text, variant.skuNum);
    }
    page += "</ul><p id=\"status\"></p><button id=\"buy\" onclick=\"buy()\">立即购买</button>";
    auto const orderPage = context.baseUrl("buyApi") + "/h5/order/confirm.html?product_id=" + product["product"]["productId"].toText();
    auto const buyer = buyerPageParameters(request);
    auto const buyerQuery = buyer.empty() ? std::string() : "&" + base::queryString(buyer);
    page += "<script>var variants = " + scriptJson(base::Value(std::move(sold))) + ";\nvar orderPage = " + scriptJson(base::Value(orderPage))
        + ";\nvar buyer = " + scriptJson(base::Value(buyerQuery)) + ";\n"
        + R"(function buy(variant) {
    if (variant === undefined) for (var name in variants) { variant = name; break; }
    var sku = variants[variant];
    if (!sku) { document.getElementById('status').textContent = '该款式已售罄或不存在'; return; }
    location.href = orderPage + '&sku_num=' + encodeURIComponent(sku) + buyer;
}</script>)";
    return htmlPage(title, page);
}

} // namespace

// The own shop's product pages, "<h5Order>/product/<deal id>": the product with its variants
// (data/products.json) and a buy button that opens its order page (PaymentRoutes.cpp).
void addProductPageRoutes(Server& server, Context& context)
{
    std::string const order = "/h5"; // the role's path in hosts.json
    server.Get(order + R"(/product/(\d+))", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const id = std::stoll(request.matches[1].str());
        auto const* deal = context.sampleDeal(id);
        auto const* product = productOfDeal(context, id);
        if (!deal || !product)
            return replyPageMissing(response, "商品不存在");
        replyHtml(response, productPage(*deal, *product, context, request));
    });
}

} // namespace standin
