#include "app/shell/ShellStoryboards.h"
#include "platform/base/Value.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/support/TestFixture.h"
#include "tools/mirelle/RouteRules.h"

#include <set>

namespace {

using RouteRulesTest = testing_support::MirelleTest;

// Every route the app's storyboards hold either opens with what its page needs, as a page a
// person can use and leave, or is refused naming the road that opens it: a tab of the home
// screen, a page the app hands a record, a sheet a page raises over itself.
TEST_F(RouteRulesTest, EveryRouteOpensWithWhatItsPageNeedsOrNamesItsRoad)
{
    ui::StoryboardRegistry::shared().resetForTesting();
    app::registerShellStoryboards();
    struct Case {
        char const* route;
        // Refused without parameters, saying this ("": opens as it is).
        char const* bare;
        // What opens it where it needs something (none: nothing does).
        base::Dictionary opens;
    } const cases[] = {
        { "Main@QNHomeTabVCL", "is the home screen the app starts on", {} },
        { "Main@QNHomeCenterVCL", "tab, not a page of its own: tap 摇红包", {} },
        { "Main@QNHomeLeftVCL", "a side drawer that nothing in the app makes", {} },
        { "QNAreaContainer@QNAreaMainVCL", "tab, not a page of its own: tap 特卖", {} },
        { "QNPersonalCenter@QNPersonalCenterVCL", "tab, not a page of its own: tap 我的", {} },
        { "QNBrand@QNBrandDealListVCL", "bar 品牌特卖, then tap a brand", {} },
        { "VelmoDealDetail@VelmoDealDetailGivePointVCL", "deals, then tap a deal with points", {} },
        { "VelmoDealDetail@VelmoDealDetailWebVCL", "deals, then tap a deal", {} },
        { "VelmoDealDetail@VelmoDealDetailLocalWebVCL", "deals, then tap a deal", {} },
        { "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL", "deals, then tap a deal", {} },
        { "VelmoShopDetail@VelmoShopDetailWebVCL", "then 店铺", {} },
        { "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL", "buy PRODUCT opens it", {} },
        { "VelmoShare@VelmoShareVCL", "tap 告诉好友, then QQ空间", {} },
        { "VelmoShare@VelmoShareSelectVCL", "tap wap_more_btn@2x.png, then 分享", {} },
        { "VelmoShare@VelmoHomeShareSelectVCL", "tap 告诉好友 there", {} },
        { "VelmoShare@VelmoShareBindAlertVCL", "nothing in the app opens that page", {} },
        { "KDBWebViewCTL@QNFirstOrderRewardVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" } } },
        { "KDBWebViewCTL@QNInteractionWapWebVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" }, { "title", "t" } } },
        { "KDBWebViewCTL@VelmoInteractionWapWebVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" } } },
        { "KDBWebViewCTL@QNWebVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" } } },
        { "KDBWebViewCTL@QNTaobaoWebVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" } } },
        { "KDBWebViewCTL@QNSimpleWebVCL", "shows nothing without urlString=ADDRESS or htmlFileName=NAME", { { "htmlFileName", "userProtocal" } } },
        { "VelmoDealDetail@VelmoDealDetailOurWebVCL", "shows nothing without url=ADDRESS", { { "url", "http://h/" } } },
        { "VelmoDealDetail@VelmoDealDetailVCL", "shows nothing without dealId=ID", { { "dealId", 42 } } },
        { "QNCouponRule@QNCouponRuleVCL", "shows nothing without coupon_rules_text=TEXT", { { "coupon_rules_text", "每单限用一张" } } },
        { "VelmoAddress@VelmoAddressDetailCTL", "", {} },
        { "VelmoAddress@VelmoAddressListVCL", "", {} },
        { "MyFendra@QNMyFendraVCL", "", {} },
        { "QNMyCoupon@QNMyCouponVCL", "", {} },
        { "QNAboutApp@QNAboutAppVCL", "", {} },
    };
    std::set<std::string> decided;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.route);
        decided.insert(c.route);
        auto const bare = mirelle::routeRefusal(c.route, {});
        if (!*c.bare) {
            EXPECT_EQ(bare, "");
            continue;
        }
        EXPECT_TRUE(bare.starts_with(std::string(c.route) + " ")) << bare;
        EXPECT_NE(bare.find(c.bare), std::string::npos) << bare;
        if (c.opens.size())
            EXPECT_EQ(mirelle::routeRefusal(c.route, c.opens), "");
    }
    auto const routes = ui::StoryboardRegistry::shared().routes();
    EXPECT_EQ(decided, std::set<std::string>(routes.begin(), routes.end())) << "a route nobody decided on";

    // A storyboard alone names its initial scene; a name the storyboards don't hold names none.
    EXPECT_EQ(mirelle::sceneOfRoute("QNCouponRule"), "QNCouponRule@QNCouponRuleVCL");
    EXPECT_EQ(mirelle::sceneOfRoute(" VelmoShare @ VelmoShareVCL "), "VelmoShare@VelmoShareVCL");
    EXPECT_EQ(mirelle::sceneOfRoute("QNBrand@Nothing"), "");
    // A parameter the page doesn't read is named, and so is one only the app makes.
    EXPECT_EQ(mirelle::routeRefusal("QNAboutApp@QNAboutAppVCL", { { "x", 1 } }), "QNAboutApp@QNAboutAppVCL reads no x (it reads none)");
    EXPECT_EQ(mirelle::routeRefusal("KDBWebViewCTL@QNWebVCL", { { "url", "http://h/" }, { "title", "t" }, { "tab", 2 } }),
        "KDBWebViewCTL@QNWebVCL reads no title or tab (it reads url)");
    EXPECT_EQ(mirelle::routeRefusal("QNBrand@QNBrandDealListVCL", { { "brandId", 1 } }),
        "QNBrand@QNBrandDealListVCL opens from the brand list, which hands it the brand it shows: bar 品牌特卖, then tap a brand; it reads no brandId");
    EXPECT_EQ(mirelle::routeRefusal("VelmoAddress@VelmoAddressDetailCTL", { { "addressVo", "1" } }),
        "addressVo is a record only the app makes, which a line can't give: VelmoAddress@VelmoAddressDetailCTL opens without it");
    EXPECT_TRUE(mirelle::routePresents("KDBWebViewCTL@QNFirstOrderRewardVCL"));
    EXPECT_FALSE(mirelle::routePresents("KDBWebViewCTL@QNWebVCL"));
}

} // namespace
