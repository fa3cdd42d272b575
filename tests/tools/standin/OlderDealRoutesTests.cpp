#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"

#include <gtest/gtest.h>

namespace {

using app::VelmoService;

// Keeps the last argument of each operation it hears.
class Listener : public app::VelmoServiceDelegate {
public:
    // heard counts callbacks of every kind including errors, so waitFor(n) returns after any n
    // replies; errors counts only didNetworkError.
    int heard = 0;
    int errors = 0;
    base::Dictionary soft;
    base::Dictionary today;
    base::Dictionary selling;
    base::Dictionary banners;
    base::Dictionary detail;

    // The comma operator runs both statements, and a later call of the same kind overwrites the
    // earlier argument.
    void didNetworkError(base::Dictionary const&) override { ++errors, ++heard; }
    void getCheckConfigFinish(base::Dictionary const& argument) override { soft = argument, ++heard; }
    void getTodayDealsFinish(base::Dictionary const& argument) override { today = argument, ++heard; }
    void getSellingDealsFinish(base::Dictionary const& argument) override { selling = argument, ++heard; }
    void getTodayListBannerFinish(base::Dictionary const& argument) override { banners = argument, ++heard; }
    void getDealDetailFinish(base::Dictionary const& argument) override { detail = argument, ++heard; }
};

// The older deal service against the stand-in's older deal API on loopback.
class OlderDealStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // Set on the shared data model before any request is made in the test.
        app::VelmoDataModelSingleton::sharedInstance()->versions().platform = "iphone";
        service->setDelegate(listener);
    }
    void TearDown() override
    {
        // The service is dropped before the base class tears down.
        service.reset();
        StandinTest::TearDown();
    }

    void waitFor(int replies)
    {
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return listener->heard >= replies; }, 10.0));
    }

    // Default member initialisers give each test a fresh service and listener, so both exist when
    // SetUp sets the delegate.
    std::shared_ptr<VelmoService> service = std::make_shared<VelmoService>();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

} // namespace

TEST_F(OlderDealStandinTest, CheckConfigOffersNoUpdateAndSetsTheSwitches)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    // The reply's "soft" entry is read back as a VelmoSoftVo whose version must equal the current
    // version, so updateCheckCode has to report no update.
    service->getCheckConfig(base::Value());
    waitFor(1);
    auto soft = listener->soft.get("soft").objectAs<app::VelmoSoftVo>();
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->version, state->versions().currentVersion);
    EXPECT_EQ(app::updateCheckCode(soft), app::updateCodeNone);
    // The download address is on https, the only web addresses the app hands the phone, and
    // serves the page of the version.
    ASSERT_TRUE(soft->url);
    EXPECT_TRUE(soft->url->starts_with("https://")) << *soft->url;
    auto page = get(*soft->url);
    EXPECT_EQ(page->statusCode(), 200);
    // The page must contain the fixed prefix followed by the version, and a missing version makes
    // the search use "?".
    EXPECT_NE(page->responseText().find("米瑞乐 " + soft->version.value_or("?")), std::string::npos) << page->responseText();
    // The same reply also sets the shared remote switches checked here.
    EXPECT_TRUE(state->remote().isShowPreviewDealButton);
    EXPECT_EQ(state->remote().velmoOutProtocol["tmall"], base::Value(true));
}

TEST_F(OlderDealStandinTest, DealListsAndBanners)
{
    // Four requests go out before waiting, and waitFor(4) accepts four callbacks of any kind, so
    // errors must be checked to be zero afterwards.
    service->getTodayDeals(base::Dictionary { { "pageSize", "5" }, { "pageNum", "1" } });
    service->getSellingDeals(base::Dictionary { { "pageSize", "3" }, { "pageNum", "2" } });
    service->getTodayListBanner(base::Dictionary {});
    service->getDealDetail(base::Dictionary { { "dealId", "880104" } });
    waitFor(4);
    EXPECT_EQ(listener->errors, 0);

    auto const& today = listener->today.get("items");
    ASSERT_EQ(today.count(), 5u);
    auto deal = today.at(0).objectAs<app::VelmoDealVo>();
    ASSERT_TRUE(deal);
    EXPECT_TRUE(deal->isTodayDeal);
    EXPECT_EQ(deal->title, "韩版修身雪纺连衣裙 夏季新款");
    ASSERT_TRUE(deal->shopVo);
    EXPECT_EQ(deal->shopVo->name, "韩都衣舍旗舰店");

    // The selling request with pageSize 3 and pageNum 2 yields three items, and its counters
    // arrive as strings, not numbers.
    EXPECT_EQ(listener->selling.get("sellingCount"), base::Value("12"));
    EXPECT_EQ(listener->selling.get("toSellCount"), base::Value("30"));
    EXPECT_EQ(listener->selling.get("items").count(), 3u);

    auto banner = listener->banners.get("items").at(0).objectAs<app::VelmoBannerVo>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->title, "年货节 满199减50");
    EXPECT_EQ(banner->childTopics.count(), 2u);

    ASSERT_EQ(listener->detail.get("items").count(), 1u);
    // The detail reply's single item carries back the requested dealId, sent as the string
    // "880104" and compared as the number 880104.
    EXPECT_EQ(listener->detail.get("items").at(0).objectAs<app::VelmoDealVo>()->dealId, 880104);
}
