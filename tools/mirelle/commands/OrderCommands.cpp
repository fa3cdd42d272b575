#include "app/orders/records/VelmoPaymentProductVo.h"
#include "app/shell/navigation/QNForwardSingleton.h"
#include "app/shell/navigation/VelmoForwardSegue.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/sdk/Alipay.h"
#include "platform/ui/NavigationController.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"
#include "tools/standin/Standin.h"

namespace mirelle {

namespace {

// The product `productId` of the stand-in's credits-order catalogue (data/orders.json) with the
// SKU `skuNum` chosen (its first one when empty), as the order screen takes it.
std::shared_ptr<app::VelmoPaymentProductVo> sampleProduct(std::string const& productId, std::string const& skuNum)
{
    auto text = base::FileManager::readText((standin::Standin::defaultDataFolder() / "orders.json").string());
    auto data = text ? base::parseJson(*text) : std::nullopt;
    if (!data)
        return nullptr;
    for (auto const& product : (*data)["products"].array()) {
        if (product["productId"].toText() != productId)
            continue;
        for (auto const& sku : product["skus"].array()) {
            if (!skuNum.empty() && sku["skuNum"].toText() != skuNum)
                continue;
            auto text = [](base::Value const& value) { return value.isNil() ? std::nullopt : std::optional<std::string>(value.toText()); };
            auto vo = std::make_shared<app::VelmoPaymentProductVo>();
            vo->sellerId = text(product["sellerId"]);
            vo->tradeCode = text(product["tradeCode"]);
            vo->productId = text(product["productId"]);
            vo->skuNum = text(sku["skuNum"]);
            vo->sku1 = text(sku["sku1"]);
            vo->sku2 = text(sku["sku2"]);
            vo->score = text(product["score"]);
            vo->price = sku["price"].isNil() ? text(product["price"]) : text(sku["price"]);
            vo->title = text(product["title"]);
            vo->imageUrl = kd::HostTable::shared().baseUrl("static") + "/" + product["imageUrl"].toText();
            vo->maxBuyLimit = static_cast<int>(product["maxBuyLimit"].toInt());
            vo->stockCount = static_cast<int>(product["stockCount"].toInt());
            vo->postType = static_cast<int>(product["postType"].toInt());
            vo->noFree = text(product["noFree"]);
            vo->firstPostPrice = text(product["firstPostPrice"]);
            vo->addPostPrice = text(product["addPostPrice"]);
            return vo;
        }
    }
    return nullptr;
}

bool openOrder(Console& console, Console::Line const& line)
{
    auto const productId = line.arguments.empty() ? std::string("p-80231") : line.arguments[0];
    auto const skuNum = line.arguments.size() > 1 ? line.arguments[1] : std::string();
    auto product = sampleProduct(productId, skuNum);
    if (!product)
        return console.fail("order: no product " + productId + (skuNum.empty() ? "" : " with SKU " + skuNum) + " in the stand-in's orders.json");
    auto navigation = app::QNForwardSingleton::sharedInstance()->navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top)
        return console.fail("order: no page to open it from");
    base::Dictionary params { { "productVo", base::Value(std::static_pointer_cast<base::Object>(product)) },
        { app::VelmoForwardSegue::routeKey, "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL" } };
    if (!app::VelmoForwardSegue::ForwardTo(base::Value(params), top))
        return console.fail("order: the order screen could not be opened");
    console.out() << "opened the order screen for " << *product->title << " (" << *product->skuNum << ")\n";
    return true;
}

// The Alipay app's answer to the payment it was handed (now or the next one).
bool answerAlipay(Console& console, Console::Line const& line)
{
    auto const answer = line.arguments.empty() ? std::string() : line.arguments[0];
    if (answer == "paid")
        sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000","memo":""})");
    else if (answer == "cancel")
        sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"6001","memo":"用户中途取消"})");
    else
        return console.fail("usage: alipay paid|cancel");
    console.out() << "Alipay answers: " << answer << "\n";
    return true;
}

} // namespace

void addOrderCommands(Console& console)
{
    console.addCommand({ "order", "order [PRODUCT [SKU]]",
        "open the order screen for a product of the stand-in's catalogue (p-80231, p-3721, p-5566)", openOrder });
    console.addCommand({ "alipay", "alipay paid|cancel", "answer the payment handed to Alipay", answerAlipay });
}

} // namespace mirelle
