#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/ui/NavigationController.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"
#include "tools/standin/Standin.h"

namespace mirelle {

namespace {

// The product `productId` of the stand-in's credits-order catalogue (data/payment.json), as the
// order screen takes it.
std::shared_ptr<app::VelmoPaymentProductVo> sampleProduct(std::string const& productId)
{
    auto text = base::FileManager::readText((standin::Standin::defaultDataFolder() / "payment.json").string());
    // A missing or unparseable file gives nullptr, the same result as an unknown product id.
    auto data = text ? base::parseJson(*text) : std::nullopt;
    if (!data)
        return nullptr;
    // With duplicate ids, the first matching entry wins.
    for (auto const& product : (*data)["products"].array()) {
        if (product["productId"].toText() != productId)
            continue;
        // A nil field stays nullopt instead of becoming text, so absent fields remain
        // distinguishable.
        auto text = [](base::Value const& value) { return value.isNil() ? std::nullopt : std::optional<std::string>(value.toText()); };
        auto vo = std::make_shared<app::VelmoPaymentProductVo>();
        vo->sellerId = text(product["sellerId"]);
        vo->tradeCode = text(product["tradeCode"]);
        vo->productId = text(product["productId"]);
        vo->skuNum = text(product["skuNum"]);
        vo->sku1 = text(product["sku1"]);
        vo->sku2 = text(product["sku2"]);
        vo->score = text(product["score"]);
        vo->price = text(product["price"]);
        vo->title = text(product["title"]);
        // The image URL is the "static" host's base URL, a slash and the picture field, e.g. base
        // + "/" + name.
        vo->imageUrl = kd::HostTable::shared().baseUrl("static") + "/" + product["picture"].toText();
        vo->maxBuyLimit = static_cast<int>(product["maxBuyLimit"].toInt());
        vo->stockCount = static_cast<int>(product["stockCount"].toInt());
        vo->postType = static_cast<int>(product["postType"].toInt());
        vo->noFree = text(product["noFree"]);
        vo->firstPostPrice = text(product["firstPostPrice"]);
        vo->addPostPrice = text(product["addPostPrice"]);
        return vo;
    }
    return nullptr;
}

bool openOrderScreen(Console& console, Console::Line const& line)
{
    // With no argument the product is P77012, and arguments after the first are ignored.
    auto const productId = line.arguments.empty() ? std::string("P77012") : line.arguments[0];
    auto product = sampleProduct(productId);
    if (!product)
        return console.fail("buy: no product " + productId + " in the stand-in's payment.json (P77012, P77031, P77058)");
    if (auto why = openingRefusal(); !why.empty())
        return console.fail(why);
    auto top = pageToOpenFrom();
    if (!top)
        return console.fail("buy: no page to open it from");
    // The screen receives the product object under "productVo"; the route key names the screen to
    // open.
    base::Dictionary params { { "productVo", base::Value(std::static_pointer_cast<base::Object>(product)) },
        { app::VelmoForwardSegue::routeKey, "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL" } };
    if (!app::VelmoForwardSegue::ForwardTo(base::Value(params), top))
        return console.fail("buy: the order screen could not be opened");
    // The product id stands in when the product has no title.
    console.out() << "opened the order screen for " << product->title.value_or(productId) << '\n';
    return true;
}

} // namespace

void addOrderCommands(Console& console)
{
    console.addCommand(Console::touching({ "buy", "buy [PRODUCT]", "open the app's order screen for a stand-in product (P77012, P77031, P77058)", openOrderScreen }));
}

} // namespace mirelle
