#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/web/deal/VelmoDealDetailOurWebVCL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/sdk/Alipay.h"
#include "tests/tools/standin/StandinScreenTest.h"

namespace {

// The own shop's product page comes from the stand-in with its variants; its buy button opens the
// buy host's H5 order page for the variant chosen, which sells to the signed-in user, to the
// user's address, and pays through the app's bridge.
class ShopPageStandinTest : public StandinScreenTest {
protected:
    std::shared_ptr<app::VelmoDealDetailOurWebVCL> openProductPage()
    {
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->dealId = 880106;
        deal->title = "宝宝纯棉连体衣 三件装";
        deal->sourceType = 1;
        auto const address = kd::HostTable::shared().baseUrl("h5Order") + "/product/880106";
        auto page = std::dynamic_pointer_cast<app::VelmoDealDetailOurWebVCL>(
            app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", std::string("VelmoDealDetailOurWebVCL")));
        EXPECT_TRUE(page);
        page->setParameters(base::Value(base::Dictionary {
            { "url", base::Value(std::static_pointer_cast<base::Object>(net::Url::parse(address))) }, { "deal", base::Value(deal) } }));
        navigation->pushViewController(page, false);
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return page->pageLoaded(); }, 10));
        base::RunLoop::main().runUntilIdle();
        return page;
    }
    static std::string run(app::VelmoDealDetailOurWebVCL& page, std::string const& script)
    {
        return page.webView()->evaluateScript(script);
    }
    // Waits for the page's document to be the one at a path of the buy host.
    static bool showsBuyPage(app::VelmoDealDetailOurWebVCL& page, std::string const& path)
    {
        return base::RunLoop::main().runUntil([&] {
            auto url = page.webView()->documentUrl();
            return url && url->absoluteString().starts_with(kd::HostTable::shared().baseUrl("buyApi") + path) && page.pageLoaded();
        },
            10);
    }
};

TEST_F(ShopPageStandinTest, AnOwnShopDealIsOrderedOnItsH5OrderPageInTheVariantChosenAndPaidThroughTheBridge)
{
    std::optional<base::Dictionary> user;
    ASSERT_TRUE(passportSignIn(user));
    auto page = openProductPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(run(*page, "document.getElementById('title').textContent"), "宝宝纯棉连体衣 三件装");
    EXPECT_NE(run(*page, "document.getElementById('variants').textContent").find("粉色 73cm（已售罄）"), std::string::npos);

    // A sold-out variant is refused on the page itself.
    run(*page, "buy('粉色 73cm')");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(run(*page, "document.getElementById('status').textContent"), "该款式已售罄或不存在");

    run(*page, "buy('天蓝色 73cm')");
    ASSERT_TRUE(showsBuyPage(*page, "/h5/order/confirm.html"));
    auto const order = run(*page, "document.getElementById('order').textContent");
    EXPECT_NE(order.find("收货人：王小红 13800138000"), std::string::npos) << order;
    EXPECT_NE(order.find("款式：天蓝色 73cm"), std::string::npos) << order;

    run(*page, "pay('alipay')");
    ASSERT_TRUE(showsBuyPage(*page, "/h5/order/pay.html"));
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return sdk::Alipay::shared().unansweredCount() == 1; }, 10));
    auto const& orderText = sdk::Alipay::shared().payments().back().orderText;
    EXPECT_NE(orderText.find("款式:天蓝色 73cm"), std::string::npos) << orderText;
    // To Beijing, where this product's postage is free.
    EXPECT_NE(orderText.find(R"(total_fee="59")"), std::string::npos) << orderText;
    sdk::Alipay::shared().scriptResult(R"({"ResultStatus":"9000","memo":"支付成功"})");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(run(*page, "window.replies.join('|')"), R"(ali_pay:{"status":"success"})");
}

} // namespace
