#include "app/catalogue/services/VelmoDealService.h"
#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/Json.h"
#include "tests/app/catalogue/services/CatalogueTest.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

using app::VelmoDealService;
using app::VelmoDealVo;

namespace {

class DealReaderTest : public catalogue_testing::CatalogueTest {
protected:
    // The deals of the recorded first page: a full deal, one whose members come as text or
    // null, and a sparse one (the element that is not an object is skipped).
    std::vector<std::shared_ptr<VelmoDealVo>> recordedDeals()
    {
        std::vector<std::shared_ptr<VelmoDealVo>> deals;
        for (auto const& item : VelmoDealService::wrapperDeals(fixtureJson("deal_list_page1.json")["objects"]))
            deals.push_back(item.objectAs<VelmoDealVo>());
        return deals;
    }
};

} // namespace

TEST_F(DealReaderTest, AFullDealFillsEveryReadField)
{
    auto deals = recordedDeals();
    ASSERT_EQ(deals.size(), 3u);
    auto const& deal = *deals[0];
    EXPECT_EQ(deal.dealId, 880101);
    EXPECT_EQ(deal.title, "韩版修身雪纺连衣裙 夏季新款");
    EXPECT_EQ(deal.shortTitle, "雪纺连衣裙");
    EXPECT_EQ(deal.price, 1990);
    EXPECT_EQ(deal.listPrice, 3990);
    EXPECT_EQ(deal.normalImageUrl, "http://static.test/deal/880101/normal.jpg");
    EXPECT_EQ(deal.hd3ImageUrl, "http://static.test/deal/880101/hd3.jpg");
    // Sizes the reply lacks take the nearest one.
    EXPECT_EQ(deal.hd4ImageUrl, deal.hd2ImageUrl);
    EXPECT_EQ(deal.hd5ImageUrl, deal.hd1ImageUrl);
    EXPECT_EQ(deal.recommendedById, 12);
    EXPECT_EQ(deal.recommendReason, "面料轻薄透气，显瘦百搭");
    EXPECT_EQ(deal.beginTime, "2014-05-20 10:00:00");
    EXPECT_EQ(deal.expireTime, "2014-05-27 10:00:00");
    EXPECT_EQ(deal.scores["z2"], base::Value(20));
    EXPECT_EQ(deal.detailUrl, "http://m.test/deal/880101/detail");
    EXPECT_EQ(deal.imageShareUrl, "http://static.test/deal/880101/share.jpg");
    EXPECT_EQ(deal.detail_url, std::nullopt);
    EXPECT_EQ(deal.image_share, std::nullopt);
    EXPECT_EQ(deal.dealUrl, "http://item.test/item.htm?id=880101");
    EXPECT_EQ(deal.wapUrl, "http://m.test/deal/880101");
    EXPECT_EQ(deal.urlName, "xuefang-lianyiqun");
    EXPECT_EQ(deal.hotLabel, "热卖");
    EXPECT_EQ(deal.productType, 2);
    EXPECT_EQ(deal.vip, base::Value(1));
    EXPECT_TRUE(deal.isBaoyou);
    EXPECT_TRUE(deal.isFanjifen);
    EXPECT_FALSE(deal.isHuiyuangou);
    EXPECT_FALSE(deal.isZhuanxiang);
    EXPECT_TRUE(deal.promotion);
    EXPECT_TRUE(deal.today);
    EXPECT_FALSE(deal.isZhiDeGuangDeal);
    EXPECT_FALSE(deal.isTodayDeal);
    EXPECT_EQ(deal.dealDescTopTip, "每人限购2件");
    EXPECT_EQ(deal.shareUrl, "http://m.test/s/880101");
    EXPECT_EQ(deal.pictureWidth, 310);
    EXPECT_EQ(deal.pictureHeight, 420);
    EXPECT_EQ(deal.tagID, 5);
    EXPECT_EQ(deal.soldCount, 1520);
    EXPECT_EQ(deal.shopType, 1);
    EXPECT_EQ(deal.sourceType, 0);
    EXPECT_EQ(deal.zId, "z880101");

    ASSERT_TRUE(deal.shopVo);
    auto const& shop = *deal.shopVo;
    EXPECT_EQ(shop.shopId, base::Value(5001));
    EXPECT_EQ(shop.clickUrl, "http://shop.test/5001");
    EXPECT_EQ(shop.itemsCount, 120);
    EXPECT_EQ(shop.name, "韩都衣舍旗舰店");
    EXPECT_EQ(shop.picUrl, "http://static.test/shop/5001/logo.png");
    EXPECT_EQ(shop.rate, "4.8");
    EXPECT_EQ(shop.shopCreditName, 3);
    EXPECT_EQ(shop.shopCreditOffset, 2);
}

TEST_F(DealReaderTest, NumbersAsTextNullsAndMissingMembers)
{
    auto deals = recordedDeals();
    ASSERT_EQ(deals.size(), 3u);

    auto const& text = *deals[1];
    EXPECT_EQ(text.dealId, 123);
    EXPECT_EQ(text.price, 1990);
    EXPECT_EQ(text.listPrice, 3990);
    EXPECT_EQ(text.oos, 1);
    EXPECT_EQ(text.pictureWidth, 310);
    EXPECT_EQ(text.shopType, 1);
    EXPECT_EQ(text.sourceType, 1);
    EXPECT_TRUE(text.isBaoyou);
    EXPECT_FALSE(text.isFanjifen);
    EXPECT_TRUE(text.isHuiyuangou);
    EXPECT_TRUE(text.promotion);
    EXPECT_FALSE(text.today);
    // JSON null reads as absent.
    EXPECT_EQ(text.title, std::nullopt);
    EXPECT_TRUE(text.vip.isNil());
    EXPECT_TRUE(text.scores.isNil());
    // A null sold count reads 0, like a missing one.
    EXPECT_EQ(text.soldCount, 0);
    // One URL for every size.
    for (auto const* image : { &text.bigImageUrl, &text.normalImageUrl, &text.smallImageUrl, &text.hd1ImageUrl,
             &text.hd2ImageUrl, &text.hd3ImageUrl, &text.hd4ImageUrl, &text.hd5ImageUrl })
        EXPECT_EQ(*image, "http://static.test/deal/123/one.jpg");
    // No "shop": an empty shop, not none.
    ASSERT_TRUE(text.shopVo);
    EXPECT_EQ(text.shopVo->name, std::nullopt);
    EXPECT_TRUE(text.shopVo->shopId.isNil());

    auto const& sparse = *deals[2];
    EXPECT_EQ(sparse.dealId, 0);
    EXPECT_EQ(sparse.price, 2900);
    EXPECT_EQ(sparse.hd2ImageUrl, "http://static.test/deal/3/hd2.jpg");
    // "hd4" is there (as null), so it is not taken from hd2; "hd5" is missing, so hd1 stands in.
    EXPECT_EQ(sparse.hd4ImageUrl, std::nullopt);
    EXPECT_EQ(sparse.hd5ImageUrl, "http://static.test/deal/3/hd1.jpg");
    EXPECT_EQ(sparse.normalImageUrl, std::nullopt);
    EXPECT_EQ(sparse.hd3ImageUrl, std::nullopt);
    ASSERT_TRUE(sparse.shopVo);
    EXPECT_TRUE(sparse.shopVo->shopId.isNil());
    EXPECT_EQ(sparse.shopVo->name, "优衣库");
    // An unknown credit symbol is level 0; the offset reads as a number.
    EXPECT_EQ(sparse.shopVo->shopCreditName, 0);
    EXPECT_EQ(sparse.shopVo->shopCreditOffset, 3);
}

// Numbers are read as whole numbers, a fraction cut toward zero. A reply without a price leaves
// it unknown (-1), never a made-up ¥0; a missing sold count or id reads 0. A number past a sane
// range (negative, past 32 bits, an exponent too large) is unknown, never a value cut to 32 bits,
// and an id out of range reads 0. Rows without an id can't be opened (the list models leave
// them out); one without a title stays. What was dropped is logged once per kind, without the values.
TEST_F(DealReaderTest, NumbersReadWholeAndOnlyPricesStayUnknownWithoutOneAndUnshowableRowsLeaveTheList)
{
    constexpr auto unknown = VelmoDealVo::kUnknown;
    struct Case {
        char const* json;
        std::int32_t price; // and list price
        std::int32_t soldCount;
        std::int32_t dealId;
    } const numbers[] = {
        { "1990", 1990, 1990, 1990 },
        { "0", 0, 0, 0 },
        { "\"1990元\"", 1990, 1990, 1990 },
        { "null", unknown, 0, 0 },
        { "-1990", unknown, unknown, 0 },
        { "19.5", 19, 19, 19 },
        { "19.99", 19, 19, 19 },
        { "-0.5", 0, 0, 0 },
        { "2147483647", unknown, unknown, 2147483647 },
        { "4294967295", unknown, unknown, 0 },
        { "99999999999", unknown, unknown, 0 },
        { "1.2345678901234569e+32", unknown, unknown, 0 },
        // Text without a number reads as none.
        { "\"免费\"", unknown, 0, 0 },
        { "\"NaN\"", unknown, 0, 0 },
        { "\"Infinity\"", unknown, 0, 0 },
        { "\"-0\"", 0, 0, 0 },
        { "\"-5件\"", unknown, unknown, 0 },
        // Past the range whatever the spelling: an exponent counts, not the first digit.
        { "\"1e400\"", unknown, unknown, 0 },
        { "\"9e99\"", unknown, unknown, 0 },
        { "\" 1.5E+300元\"", unknown, unknown, 0 },
        { "\"1e-400\"", unknown, unknown, 0 },
        { "\"12345678901234567890123456789\"", unknown, unknown, 0 },
        { "12345678901234567890123456789", unknown, unknown, 0 },
        { "1e400", unknown, unknown, 0 },
        { "9e99", unknown, unknown, 0 },
        // Within range an exponent reads as the number it writes.
        { "\"1.99e3\"", 1990, 1990, 1990 },
        { "\"1990e\"", 1990, 1990, 1990 },
        { "\"2.5e0\"", 2, 2, 2 },
        { "\"19.9元\"", 19, 19, 19 },
        // Other kinds are no number to show.
        { "true", unknown, unknown, 0 },
        { "[]", unknown, unknown, 0 },
    };
    for (auto const& c : numbers) {
        SCOPED_TRACE(c.json);
        auto reply = *base::parseJson(std::string(R"({"objects":[{"id":)") + c.json + R"(,"title":"t","price":)" + c.json
            + R"(,"list_price":)" + c.json + R"(,"sales_count":)" + c.json + "}]}");
        auto items = VelmoDealService::standardListReading(reply)["items"].array();
        ASSERT_EQ(items.size(), 1u);
        auto deal = items[0].objectAs<VelmoDealVo>();
        EXPECT_EQ(deal->price, c.price);
        EXPECT_EQ(deal->listPrice, c.price);
        // Sold counts go higher than prices: ten million sold is a count, not ¥100,000.
        EXPECT_EQ(deal->soldCount, c.soldCount);
        EXPECT_EQ(deal->dealId, c.dealId);
    }
    // Missing members: an unknown price, no sold count and no id.
    auto sparse = VelmoDealService::standardListReading(*base::parseJson(R"({"objects":[{"title":"t"}]})"))["items"].array();
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_EQ(sparse[0].objectAs<VelmoDealVo>()->price, unknown);
    EXPECT_EQ(sparse[0].objectAs<VelmoDealVo>()->listPrice, unknown);
    EXPECT_EQ(sparse[0].objectAs<VelmoDealVo>()->soldCount, 0);
    EXPECT_EQ(sparse[0].objectAs<VelmoDealVo>()->dealId, 0);

    app::jsonread::forgetDroppedNotes();
    LogCapture log;
    auto rows = app::jsonread::showableDeals(VelmoDealService::standardListReading(*base::parseJson(R"({"objects":[
        {"id":1,"title":"kept","price":1e40},
        {"title":"no id","price":1990},
        {"id":3,"price":1990},
        {"id":null,"title":null},
        {"id":4294967297,"title":"id past 32 bits"},
        {"id":5,"short_title":"kept by its short title","price":1e40},
        {}
    ]})"))["items"]
                                                 .array());
    std::vector<int> ids;
    for (auto const& row : rows)
        ids.push_back(row.objectAs<VelmoDealVo>()->dealId);
    EXPECT_EQ(ids, (std::vector<int> { 1, 3, 5 }));
    auto const& lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto const& l) { return l.ends_with("VelmoDealVo drops list rows without an id"); }), 1);
    for (auto const& line : lines)
        EXPECT_EQ(line.find("e+40"), std::string::npos) << line;
}

TEST_F(DealReaderTest, AReplyTakenApartReadsAsAReplyCopiedFrom)
{
    using testing_support::archiveText;
    auto page = fixtureJson("deal_list_page1.json");
    auto copied = archiveText(VelmoDealService::standardListReading(page)["items"]);
    EXPECT_NE(copied.find("韩都衣舍旗舰店"), std::string::npos);
    EXPECT_EQ(archiveText(VelmoDealService::standardListReading(base::Value(page))["items"]), copied);

    auto brands = fixtureJson("brand_sections.json");
    auto sections = VelmoDealService::sectionedListReading(brands);
    auto moved = VelmoDealService::sectionedListReading(base::Value(brands));
    EXPECT_NE(archiveText(sections["items"]).find("牛仔短裤"), std::string::npos);
    EXPECT_EQ(archiveText(moved["items"]), archiveText(sections["items"]));
    // The sections handed on keep their deals as they came.
    EXPECT_EQ(moved["sections"], brands["objects"]);
}

TEST_F(DealReaderTest, CreditLevelsAndEmptyInputs)
{
    struct Case {
        char const* area;
        int level;
    };
    for (auto const& c : { Case { "red", 0 }, Case { "blue", 1 }, Case { "cap", 2 }, Case { "crown", 3 } }) {
        auto shop = VelmoDealService::wrapperShop(base::Dictionary {
            { "credibility", base::Dictionary { { "area_name", c.area }, { "offset", 4 } } } });
        EXPECT_EQ(shop->shopCreditName, c.level) << c.area;
        EXPECT_EQ(shop->shopCreditOffset, 4) << c.area;
    }
    EXPECT_TRUE(VelmoDealService::wrapperDeals(base::Value()).empty());
    EXPECT_TRUE(VelmoDealService::wrapperDeals(base::Value::emptyArray()).empty());
    EXPECT_TRUE(VelmoDealService::wrapperShops(base::Value()).empty());
    EXPECT_EQ(VelmoDealService::wrapperShop(base::Value::null())->shopCreditName, 0);
}

TEST_F(DealReaderTest, AReadDealArchivedAndReadBackKeepsWhatIsStored)
{
    auto deal = recordedDeals()[0];
    auto bytes = base::KeyedArchiver::archivedData(deal);
    ASSERT_TRUE(bytes);
    auto decoded = base::KeyedUnarchiver::unarchive(*bytes).objectAs<VelmoDealVo>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->shareUrl, deal->shareUrl);
    EXPECT_EQ(decoded->title, deal->title);
    EXPECT_EQ(decoded->price, 1990);
    EXPECT_EQ(decoded->listPrice, 3990);
    ASSERT_TRUE(decoded->shopVo);
    EXPECT_EQ(decoded->shopVo->name, "韩都衣舍旗舰店");
    EXPECT_EQ(decoded->soldCount, 0);
    EXPECT_EQ(decoded->shopType, 0);
}
