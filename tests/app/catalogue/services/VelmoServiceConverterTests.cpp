/*
 * Feeds JSON fixtures and inline JSON text to the static converters of VelmoService and
 * VelmoWirelessService, then checks the records they build: deals, hot-deal pages with counters,
 * adverts, apps, banners with child topics, categories and activities. Each converter takes a
 * base::Value and returns a base::Array, or a dictionary holding one. Entries are read back
 * through the fixture's at helper, which yields null rather than reading past the end, so an
 * ASSERT on the pointer stops a test cleanly. The inputs mix missing keys, nulls, numbers written
 * as text and values of the wrong shape, which pins down how each converter reads them.
 */
#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoAdvertVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "tests/app/catalogue/services/CatalogueTest.h"

#include <gtest/gtest.h>

using app::VelmoService;

namespace {

// Adds two stateless static helpers for reading converter output, so tests can call them in any
// order.
class VelmoServiceConverterTest : public catalogue_testing::CatalogueTest {
protected:
    template<typename Record>
    static std::shared_ptr<Record> at(base::Array const& records, std::size_t index)
    {
        // The bound check comes before indexing: with three records, index 3 gives null instead of
        // an out-of-range read.
        return index < records.size() ? records[index].objectAs<Record>() : nullptr;
    }

    // When parsing fails, value_or gives a default base::Value, so a malformed literal reaches the
    // converter as that value instead of stopping the test.
    static base::Value json(std::string const& text) { return base::parseJson(text).value_or(base::Value()); }
};

} // namespace

TEST_F(VelmoServiceConverterTest, PlainDealListWithMissingKeysNullsAndNumbersAsText)
{
    // The flag is passed through to every record. With todayDealsFlag each deal has isTodayDeal
    // set; the loop at the end repeats the call with tomorrowDealsFlag and expects it cleared.
    auto const deals = VelmoService::convertJsonToDeals(fixtureJson("older_deals.json"), VelmoService::todayDealsFlag);
    // The element that is not an object gives no deal.
    ASSERT_EQ(deals.size(), 3u);

    // The first element carries every key the plain list reads. Prices come back as whole numbers
    // (19900 and 5900).
    auto full = at<app::VelmoDealVo>(deals, 0);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->dealId, 880101);
    EXPECT_TRUE(full->isTodayDeal);
    EXPECT_FALSE(full->isZhiDeGuangDeal);
    EXPECT_EQ(full->title, "韩版修身雪纺连衣裙");
    EXPECT_EQ(full->bigImageUrl, "http://static.test/deal/880101/big.jpg");
    EXPECT_EQ(full->hd5ImageUrl, "http://static.test/deal/880101/hd5.jpg");
    EXPECT_EQ(full->recommendedById, 12);
    EXPECT_EQ(full->beginTime, "2026-12-13 10:00:00");
    EXPECT_EQ(full->shareUrl, "http://m.test/s/880101");
    EXPECT_EQ(full->dealDescTopTip, "每人限购一件");
    EXPECT_EQ(full->listPrice, 19900);
    EXPECT_EQ(full->price, 5900);
    // vip is kept as the raw base::Value, not turned into an int, so it compares equal to
    // base::Value(2).
    EXPECT_EQ(full->vip, base::Value(2));
    EXPECT_TRUE(full->isBaoyou);
    EXPECT_TRUE(full->isHuiyuangou);
    EXPECT_FALSE(full->isZhuanxiang);
    // Keys this list does not read.
    EXPECT_FALSE(full->shortTitle);
    EXPECT_TRUE(full->scores.isNil());
    ASSERT_TRUE(full->shopVo);
    EXPECT_EQ(full->shopVo->name, "小雅衣橱");
    EXPECT_EQ(full->shopVo->picUrl, "http://static.test/shop/5501.jpg");
    EXPECT_EQ(full->shopVo->itemsCount, 320);
    EXPECT_EQ(full->shopVo->shopCreditName, 3);
    EXPECT_EQ(full->shopVo->shopCreditOffset, 4);
    // The shop object is filled from the reply, but this converter leaves its id nil.
    EXPECT_TRUE(full->shopVo->shopId.isNil());

    // The second element omits most keys: an absent id becomes 0, absent strings stay unset and an
    // absent vip stays nil.
    auto sparse = at<app::VelmoDealVo>(deals, 1);
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->dealId, 0);
    EXPECT_FALSE(sparse->title);
    EXPECT_FALSE(sparse->bigImageUrl);
    EXPECT_EQ(sparse->price, 3900);
    EXPECT_EQ(sparse->oos, 1);
    // A missing list price is unknown, not 0 (no "¥0" line).
    EXPECT_EQ(sparse->listPrice, app::VelmoDealVo::kUnknown);
    EXPECT_TRUE(sparse->vip.isNil());
    EXPECT_TRUE(sparse->isBaoyou);
    EXPECT_EQ(sparse->hotLabel, "8");
    // "shop": null still gives an empty shop.
    ASSERT_TRUE(sparse->shopVo);
    EXPECT_FALSE(sparse->shopVo->name);
    EXPECT_EQ(sparse->shopVo->itemsCount, 0);

    // Per the test's name, the third element writes some numbers as text, yet itemsCount still
    // comes out as the integer 45.
    auto textual = at<app::VelmoDealVo>(deals, 2);
    ASSERT_TRUE(textual);
    EXPECT_EQ(textual->dealId, 880103);
    // A picture given as one text is not an object of sizes: no picture.
    EXPECT_FALSE(textual->bigImageUrl);
    EXPECT_EQ(textual->shopVo->itemsCount, 45);
    // An unknown credit symbol keeps level 0 but its offset is read.
    EXPECT_EQ(textual->shopVo->shopCreditName, 0);
    EXPECT_EQ(textual->shopVo->shopCreditOffset, 2);

    // The same fixture read with tomorrowDealsFlag leaves every deal unmarked as today's.
    for (auto const& deal : VelmoService::convertJsonToDeals(fixtureJson("older_deals.json"), VelmoService::tomorrowDealsFlag))
        EXPECT_FALSE(deal.objectAs<app::VelmoDealVo>()->isTodayDeal);
    // An empty dictionary is not a list, so it gives no deals instead of a failure, whatever the
    // flag.
    EXPECT_TRUE(VelmoService::convertJsonToDeals(base::Value::emptyDictionary(), 100).empty());
}

// The older lists read numbers as the catalogue's reader does: a fraction cut toward zero, a
// null or missing id 0, and a price they don't give unknown rather than ¥0.
TEST_F(VelmoServiceConverterTest, NumbersReadAsTheCatalogueReadsThem)
{
    // Worked cases: 19.5 becomes 19, "1990元" gives 1990 from its leading digits, 3990.9 becomes
    // 3990 and 1.5 becomes 1. In the second element the null id gives 0, while the null price and
    // the negative list price both give kUnknown.
    auto const deals = VelmoService::convertJsonToDeals(json(R"([
        {"id": 19.5, "price": "1990元", "list_price": 3990.9, "oos": 1.5},
        {"id": null, "price": null, "list_price": -1990}])"),
        100);
    ASSERT_EQ(deals.size(), 2u);
    auto given = at<app::VelmoDealVo>(deals, 0);
    EXPECT_EQ(given->dealId, 19);
    EXPECT_EQ(given->price, 1990);
    EXPECT_EQ(given->listPrice, 3990);
    EXPECT_EQ(given->oos, 1);
    auto none = at<app::VelmoDealVo>(deals, 1);
    EXPECT_EQ(none->dealId, 0);
    EXPECT_EQ(none->price, app::VelmoDealVo::kUnknown);
    EXPECT_EQ(none->listPrice, app::VelmoDealVo::kUnknown);
}

TEST_F(VelmoServiceConverterTest, HotDealListsReadFewerFieldsAndTheirCounters)
{
    // The deal list sits under "deals" beside a numeric sellingCount. Counters come back as text,
    // so 12 is returned as "12" and the absent toSellCount as "0".
    base::Dictionary reply { { "sellingCount", 12 }, { "deals", fixtureJson("older_deals.json") } };
    auto const result = VelmoService::convertJsonToSellDeals(reply, VelmoService::sellingDealsFlag);
    EXPECT_EQ(result.get("sellingCount"), base::Value("12"));
    EXPECT_EQ(result.get("toSellCount"), base::Value("0"));
    auto const& items = result.get("items").array();
    ASSERT_EQ(items.size(), 3u);
    // Hot lists leave isTodayDeal false and read the hd2 and wap URLs. They skip the hd3 URL, the
    // share URL and the top tip that the plain list fills.
    auto deal = at<app::VelmoDealVo>(items, 0);
    ASSERT_TRUE(deal);
    EXPECT_FALSE(deal->isTodayDeal);
    EXPECT_EQ(deal->hd2ImageUrl, "http://static.test/deal/880101/hd2.jpg");
    EXPECT_FALSE(deal->hd3ImageUrl);
    EXPECT_FALSE(deal->shareUrl);
    EXPECT_FALSE(deal->dealDescTopTip);
    EXPECT_EQ(deal->wapUrl, "http://m.test/deal/880101");

    // A toSellCount given as text passes through unchanged, and the flag value 103 does not alter
    // the counters.
    reply.set("toSellCount", "7");
    EXPECT_EQ(VelmoService::convertJsonToSellDeals(reply, 103).get("toSellCount"), base::Value("7"));
}

TEST_F(VelmoServiceConverterTest, AdvertAndAppList)
{
    // convertJsonToAdvertSingle fills an existing record in place. The numeric id becomes the text
    // "77", and the null title and null show_model leave those fields unset.
    app::VelmoAdvertVo advert;
    VelmoService::convertJsonToAdvertSingle(
        json(R"({"id": 77, "type": "topic", "title": null, "imgurl": "http://static.test/t.jpg", "show_model": null})"),
        advert);
    EXPECT_EQ(advert.aId, "77");
    EXPECT_EQ(advert.advertType, "topic");
    EXPECT_FALSE(advert.title);
    EXPECT_FALSE(advert.message);
    EXPECT_EQ(advert.imgUrl, "http://static.test/t.jpg");
    EXPECT_FALSE(advert.show_model);

    // The first app has every key, and its id and point come back as text. The second app lacks
    // point, and the test expects the literal text "(null)" there. touch is empty text for both.
    auto const apps = VelmoService::convertJsonToAppList(json(R"({"objects": [
        {"id": 7, "displayname": "米粒日历", "pic": "http://static.test/app/7.png", "ios_link": "http://apps.test/7",
         "pkgversion": "2.1", "pkgsize": "12M", "summary": null, "appid": "com.mili.calendar", "point": 50},
        {"displayname": "无积分"}]})"));
    ASSERT_EQ(apps.size(), 2u);
    auto first = at<app::VelmoAppVo>(apps, 0);
    EXPECT_EQ(first->appId, "7");
    EXPECT_EQ(first->addPoint, "50");
    EXPECT_EQ(first->iconurl, "http://static.test/app/7.png");
    EXPECT_EQ(first->appurl, "http://apps.test/7");
    EXPECT_EQ(first->packagename, "com.mili.calendar");
    EXPECT_FALSE(first->summary);
    EXPECT_EQ(first->touch, "");
    auto second = at<app::VelmoAppVo>(apps, 1);
    EXPECT_EQ(second->addPoint, "(null)");
    EXPECT_EQ(second->touch, "");
    // When objects holds a dictionary instead of a list, there are no apps.
    EXPECT_TRUE(VelmoService::convertJsonToAppList(json(R"({"objects": {"id": 1}})")).empty());
}

TEST_F(VelmoServiceConverterTest, BannersWithTheirChildTopics)
{
    // The fixture gives three banners. Only the first has child topics, and those are read as
    // VelmoActivityVo records.
    auto const banners = VelmoService::convertJsonToTodayListBannerVo(fixtureJson("older_banners.json"));
    ASSERT_EQ(banners.size(), 3u);
    auto topic = at<app::VelmoBannerVo>(banners, 0);
    ASSERT_TRUE(topic);
    // bannerId and bannerType keep the raw JSON values, so the second banner's id, given as text,
    // equals base::Value("32") and not a number.
    EXPECT_EQ(topic->bannerId, base::Value(31));
    EXPECT_EQ(topic->bannerType, base::Value(100));
    EXPECT_EQ(topic->title, "年货节 满199减50");
    EXPECT_FALSE(topic->dealUrl);
    EXPECT_EQ(topic->bigImageUrl, "http://static.test/banner/31/l.jpg");
    EXPECT_EQ(topic->smallImageUrl, "http://static.test/banner/31/s.jpg");
    EXPECT_TRUE(topic->show_model);
    EXPECT_EQ(topic->detailString, "全场包邮");
    EXPECT_EQ(topic->dealDetailFrom, 2);
    ASSERT_EQ(topic->childTopics.count(), 2u);
    auto child = topic->childTopics.at(0).objectAs<app::VelmoActivityVo>();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->bannerType, base::Value(22));
    EXPECT_EQ(child->mImageUrl, "http://static.test/topic/1.jpg");
    EXPECT_EQ(child->value, "880101");
    EXPECT_FALSE(topic->childTopics.at(1).objectAs<app::VelmoActivityVo>()->title);

    // A banner without child topics keeps childTopics nil rather than an empty array, and the same
    // holds for the third banner.
    auto bare = at<app::VelmoBannerVo>(banners, 1);
    EXPECT_EQ(bare->bannerId, base::Value("32"));
    EXPECT_FALSE(bare->title);
    EXPECT_TRUE(bare->bannerType.isNil());
    EXPECT_TRUE(bare->childTopics.isNil());
    EXPECT_TRUE(at<app::VelmoBannerVo>(banners, 2)->childTopics.isNil());
}

TEST_F(VelmoServiceConverterTest, CategoriesAndActivities)
{
    // The category id "12", given as text, is read as the integer 12. A null id gives 0 and a null
    // name stays unset.
    auto const categories = VelmoService::convertJsonToCategory(
        json(R"([{"id": "12", "category_name": "女装", "url_name": "nvzhuang"}, {"id": null, "category_name": null}])"));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(at<app::VelmoCategoryVo>(categories, 0)->categoryId, 12);
    EXPECT_EQ(at<app::VelmoCategoryVo>(categories, 0)->urlName, "nvzhuang");
    EXPECT_EQ(at<app::VelmoCategoryVo>(categories, 1)->categoryId, 0);
    EXPECT_FALSE(at<app::VelmoCategoryVo>(categories, 1)->categoryName);

    // status "2" is read as the integer 2, while activityId keeps the raw value 9. The null detail
    // leaves detailString unset, and ext is copied as given.
    auto const activities = VelmoService::convertJsonToActivity(json(R"([{"id": 9, "banner_type": 1, "status": "2",
        "image_largest_ios_url": "l.jpg", "image_middle_ios_url": "m.jpg", "image_little_ios_url": "s.jpg",
        "title": "品牌特卖", "wap_url": "http://m.test/a/9", "show_model": true, "detail": null, "ext": "x"}])"));
    ASSERT_EQ(activities.size(), 1u);
    auto activity = at<app::VelmoActivityVo>(activities, 0);
    EXPECT_EQ(activity->activityId, base::Value(9));
    EXPECT_EQ(activity->status, 2);
    EXPECT_EQ(activity->lImageUrl, "l.jpg");
    EXPECT_EQ(activity->sImageUrl, "s.jpg");
    EXPECT_EQ(activity->title, "品牌特卖");
    EXPECT_TRUE(activity->show_model);
    EXPECT_FALSE(activity->detailString);
    EXPECT_EQ(activity->ext, "x");
    // An empty dictionary is not a list, so there are no activities.
    EXPECT_TRUE(VelmoService::convertJsonToActivity(base::Value::emptyDictionary()).empty());
}

// The older service and the wireless one read the same activity and banner objects: each takes
// its own set of pictures, and only the wireless one the URL name and the tablet picture.
TEST_F(VelmoServiceConverterTest, OlderAndWirelessListsReadTheirOwnPicturesOfOneObject)
{
    // One object carries both the plain picture keys and the keys ending in 2, plus url_name,
    // which shows each reader's choice: the older converter reads l and m, the wireless wrapper
    // reads l2, m2 and guang.
    auto const activity = json(R"([{"id": 1, "image_largest_ios_url": "l", "image_largest_ios_url2": "l2",
        "image_middle_ios_url": "m", "image_middle_ios_url2": "m2", "url_name": "guang"}])");
    auto const plain = at<app::VelmoActivityVo>(VelmoService::convertJsonToActivity(activity), 0);
    auto const hot = at<app::VelmoActivityVo>(app::VelmoWirelessService::wrapperHotActivityList(activity), 0);
    ASSERT_TRUE(plain && hot);
    EXPECT_EQ(plain->lImageUrl, "l");
    EXPECT_EQ(plain->mImageUrl, "m");
    EXPECT_FALSE(plain->urlName);
    EXPECT_EQ(hot->lImageUrl, "l2");
    EXPECT_EQ(hot->mImageUrl, "m2");
    EXPECT_EQ(hot->urlName, "guang");

    // Both readers put image_largest_ios_url into bigImageUrl; only the wireless wrapper also puts
    // image_big_ios_url into imageBigUrl.
    auto const banner = json(R"([{"id": 2, "image_largest_ios_url": "largest", "image_big_ios_url": "big"}])");
    auto const older = at<app::VelmoBannerVo>(VelmoService::convertJsonToTodayListBannerVo(banner), 0);
    auto const wireless = at<app::VelmoBannerVo>(app::VelmoWirelessService::wrapperBanners(banner), 0);
    ASSERT_TRUE(older && wireless);
    EXPECT_EQ(older->bigImageUrl, "largest");
    EXPECT_FALSE(older->imageBigUrl);
    EXPECT_EQ(wireless->bigImageUrl, "largest");
    EXPECT_EQ(wireless->imageBigUrl, "big");
}
