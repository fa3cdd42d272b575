#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "app/web/WebClasses.h"
#include "app/web/deal/VelmoDealDetailOurWebVCL.h"
#include "app/web/sku/VelmoSKUSelectVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinScreenTest.h"

namespace {

// The own shop's product page comes from the stand-in with its variants; its buy button leads
// through the variant chooser to the order screen.
using ShopPageStandinTest = StandinScreenTest;

TEST_F(ShopPageStandinTest, AnOwnShopDealIsBoughtInTheVariantTheUserChose)
{
    auto deal = std::make_shared<app::VelmoDealVo>();
    deal->dealId = 880106;
    deal->title = "宝宝纯棉连体衣 三件装";
    deal->sourceType = 1;
    auto const address = kd::HostTable::shared().baseUrl("h5Order") + "/product/880106";
    auto page = std::dynamic_pointer_cast<app::VelmoDealDetailOurWebVCL>(
        app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", std::string("VelmoDealDetailOurWebVCL")));
    ASSERT_TRUE(page);
    page->setParameters(base::Value(base::Dictionary {
        { "url", base::Value(std::static_pointer_cast<base::Object>(net::Url::parse(address))) }, { "deal", base::Value(deal) } }));
    navigation->pushViewController(page, false);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return page->pageLoaded(); }, 10));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('title').textContent"), "宝宝纯棉连体衣 三件装");

    page->webView()->evaluateScript("buy()");
    std::shared_ptr<app::VelmoSKUSelectVCL> chooser;
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] {
        chooser = std::dynamic_pointer_cast<app::VelmoSKUSelectVCL>(navigation->topViewController());
        return chooser != nullptr;
    },
        10));
    chooser->propertyDidSelected(0, "28338");
    chooser->propertyDidSelected(1, "28316");
    chooser->confirmAction();
    base::RunLoop::main().runUntilIdle();
    auto order = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(navigation->topViewController());
    ASSERT_TRUE(order && order != chooser);
    auto product = order->paramDict()["productVo"].objectAs<app::VelmoPaymentProductVo>();
    ASSERT_TRUE(product);
    auto field = [&](char const* key) { return base::valueForKey(*product, key); };
    EXPECT_EQ(field("skuNum").toText(), "P880106-B-73");
    EXPECT_EQ(field("sku1").toText(), "天蓝色");
    EXPECT_EQ(field("sku2").toText(), "73cm");
    EXPECT_EQ(field("price").toText(), "5900");
    EXPECT_EQ(field("productId").toText(), "P880106");
}

} // namespace
