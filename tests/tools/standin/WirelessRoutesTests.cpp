#include "app/catalogue/services/VelmoDealService.h"
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDailyTenVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoPromotionEntranceVo.h"
#include "app/records/catalogue/VelmoSaunterVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::VelmoDealService;
using app::VelmoWirelessService;

// The wireless service and the further deal lists against the stand-in on loopback.
class WirelessStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // Set after the base SetUp, so every request in each test goes out with this platform in
        // the shared data model.
        app::VelmoDataModelSingleton::sharedInstance()->versions().platform = "iphone";
    }
    void TearDown() override
    {
        wireless.reset();
        deals.reset();
        StandinTest::TearDown();
    }

    using Send = std::function<void(std::function<void(base::Value const&)>, std::function<void(kd::KDErrorDescription const&)>)>;

    // Sends one request and waits for its answer; the result, or nil after a failure.
    base::Value ask(Send const& send)
    {
        bool done = false;
        base::Value result;
        // The comma operator stores the answer and then marks the request done; on failure result
        // stays default-constructed (nil), but done is still set so the wait ends at once instead
        // of running to its limit.
        send([&](base::Value const& value) { result = value, done = true; },
            [&](kd::KDErrorDescription const& error) {
                ADD_FAILURE() << "failed with " << error.errorCode;
                done = true;
            });
        // runUntil comes back false when neither callback fires within 10 seconds; that records a
        // failure, but the test goes on with the nil result, so a later ASSERT stops it.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return done; }, 10.0));
        return result;
    }

    template<typename Record>
    static std::shared_ptr<Record> first(base::Value const& result, char const* key = "items")
    {
        // Element 0 of the list under key, converted to Record; the key is "items" unless given,
        // and the daily-ten check passes "items2" for the answer's second list.
        return result[key].at(0).objectAs<Record>();
    }

    // Member initialisers run for each fixture instance, so every test starts with fresh services.
    std::shared_ptr<VelmoWirelessService> wireless = std::make_shared<VelmoWirelessService>();
    std::shared_ptr<VelmoDealService> deals = std::make_shared<VelmoDealService>();
};

} // namespace

TEST_F(WirelessStandinTest, StartUpData)
{
    auto config = ask([&](auto c, auto f) { wireless->getConfigs(base::Dictionary { { "product", "fendra" } }, c, f); });
    auto record = config["item"].objectAs<app::VelmoConfigBVO>();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->configTipBVO->isShowPreviewDealButton);

    auto filter = ask([&](auto c, auto f) { wireless->getTaoBaoURLFilterStrategy(base::Value(), c, f); });
    // The filter-strategy answer is handed to the static keepURLFilterStrategy, which must accept
    // it.
    EXPECT_TRUE(VelmoWirelessService::keepURLFilterStrategy(filter));

    auto starts = ask([&](auto c, auto f) { wireless->getBannersOfStart(base::Dictionary { { "startType", "1" } }, c, f); });
    ASSERT_EQ(starts["items"].count(), 2u);
    auto start = first<app::VelmoStartInfoVo>(starts);
    EXPECT_EQ(start->title, "韩版修身雪纺连衣裙 今日特价");
    // The start banner's big image URL must carry the 640x1136 size.
    EXPECT_NE(start->bigImageUrl->find("640x1136"), std::string::npos);

    auto wish = ask([&](auto c, auto f) { wireless->uploadWishWord(base::Dictionary { { "wishWord", "想要保温杯&包邮" } }, c, f); });
    // The answer's message echoes the wish word whole, "&" included.
    EXPECT_EQ(wish["message"], base::Value("心愿已收到：想要保温杯&包邮"));
}

TEST_F(WirelessStandinTest, HomeLists)
{
    auto banners = ask([&](auto c, auto f) { wireless->getBanners(base::Value(), c, f); });
    EXPECT_EQ(first<app::VelmoBannerVo>(banners)->childTopics.count(), 2u);
    auto activities = ask([&](auto c, auto f) { wireless->getHotActivityList(base::Value(), c, f); });
    EXPECT_EQ(first<app::VelmoActivityVo>(activities)->status, 1);
    auto promotions = ask([&](auto c, auto f) { wireless->getPromotionItem(base::Value(), c, f); });
    EXPECT_EQ(first<app::VelmoPromotionEntranceVo>(promotions)->title, base::Value("每日签到"));
    auto categories = ask([&](auto c, auto f) { wireless->getSaunterCategory(base::Value(), c, f); });
    EXPECT_EQ(first<app::VelmoSaunterVo>(categories)->name, "女装");
    auto apps = ask([&](auto c, auto f) { wireless->getAppsRecommendedList(base::Value(), c, f); });
    EXPECT_EQ(first<app::VelmoAppVo>(apps)->addPoint, "50");
    auto ten = ask([&](auto c, auto f) { deals->getDailyTen(base::Value(), c, f); });
    ASSERT_EQ(ten["items"].count(), 4u);
    EXPECT_EQ(first<app::VelmoDailyTenVo>(ten)->relatedRecommend.count(), 3u);
    // The second list of the daily-ten answer is read through the "items2" key as deal records.
    EXPECT_EQ(first<app::VelmoDealVo>(ten, "items2")->dealId, 880101);
}

TEST_F(WirelessStandinTest, FurtherDealOperations)
{
    auto today = ask([&](auto c, auto f) { deals->getDeals(base::Dictionary { { "today", "1" }, { "per_page", 5 } }, c, f); });
    EXPECT_EQ(today["items"].count(), 5u);
    // The shared data model's version is read right after getDeals answers, and must hold this
    // value at that point.
    EXPECT_EQ(app::VelmoDataModelSingleton::sharedInstance()->versions().version, "20140510");

    auto found = ask([&](auto c, auto f) {
        deals->getSearchDeals(base::Dictionary { { "keywords", "连衣裙" }, { "pageNumber", 1 }, { "pageSize", 10 } }, c, f);
    });
    ASSERT_GE(found["items"].count(), 1u);
    EXPECT_NE(first<app::VelmoDealVo>(found)->title->find("连衣裙"), std::string::npos);

    auto brand = ask([&](auto c, auto f) { deals->getBrand(base::Value(), c, f); });
    // Each brand item pairs with one section, so the two lists are the same length.
    EXPECT_EQ(brand["items"].count(), brand["sections"].count());

    auto subscribed = ask([&](auto c, auto f) { deals->addDealSubscribe(base::Dictionary { { "dealId", "880101" } }, c, f); });
    EXPECT_EQ(subscribed["status"], base::Value(1));
    auto offer = ask([&](auto c, auto f) {
        deals->getMobileRechargeDetail(base::Dictionary { { "faceValue", 50 }, { "mobile", "13800000001" } }, c, f);
    });
    // For a face value of 50 the offer's price is expected to be 4970.
    EXPECT_EQ(offer["price"], base::Value(4970));
    auto records = ask([&](auto c, auto f) { deals->getMobileRecordList(base::Value(), c, f); });
    EXPECT_EQ(records["items"].count(), 2u);
    auto topic = ask([&](auto c, auto f) { deals->getDealTopic(base::Dictionary { { "topicId", "31" } }, c, f); });
    EXPECT_EQ(topic["items"].count(), 2u);
}
