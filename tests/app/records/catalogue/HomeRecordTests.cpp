/*
 * Checks home page records: the daily ten deal, a stroll category, a home operation built from its
 * reply dictionary, and a banner's defaults. Each archive test decodes a copy with the support
 * helpers and compares fields or whole archive texts.
 */
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDailyTenVo.h"
#include "app/records/catalogue/VelmoHomeOperationVo.h"
#include "app/records/catalogue/VelmoSaunterVo.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using testing_support::archiveRoundTrip;
using testing_support::archiveText;

namespace {

class HomeRecordTest : public testing_support::MirelleTest { };

} // namespace

TEST_F(HomeRecordTest, DailyTenKeepsEveryFieldThroughTheArchive)
{
    auto deal = std::make_shared<app::VelmoDailyTenVo>();
    deal->dealId = 880101;
    deal->title = "雪纺连衣裙";
    deal->oos = 1;
    deal->price = 5900;
    deal->beginTime = "2024-01-01 10:00:00";
    deal->expireTime = "2024-01-02 10:00:00";
    deal->wapUrl = "http://m.test/deal/880101";
    deal->isBaoyou = true;
    deal->imageUrl = "http://img.test/1.jpg";
    deal->recommendReason = "显瘦百搭";
    // relatedRecommend holds a parsed JSON array, which is kept as a value through the archive.
    deal->relatedRecommend = *base::parseJson(std::string(R"(["11", "12"])"));
    auto copy = archiveRoundTrip(deal);
    ASSERT_TRUE(copy);
    // Equal texts show that every archived field came back unchanged.
    EXPECT_EQ(archiveText(copy), archiveText(deal));
    EXPECT_EQ(copy->relatedRecommend, deal->relatedRecommend);
    EXPECT_TRUE(copy->isBaoyou);
    // The type key is written even though the test never sets type, so the archive carries it even
    // at its default.
    for (char const* key : { "\"dealId\"", "\"isBaoyou\"", "\"recommendReason\"", "\"relatedRecommend\"", "\"type\"" })
        EXPECT_NE(archiveText(deal).find(key), std::string::npos) << key;
}

TEST_F(HomeRecordTest, SaunterCategoryLeavesItsPageSourceOutOfTheArchive)
{
    auto category = std::make_shared<app::VelmoSaunterVo>();
    category->name = "女装";
    category->desc = "当季新款";
    category->tagId = "12";
    category->urlName = "nvzhuang";
    // dealDetailFrom is set but not archived, so the copy reads 0.
    category->dealDetailFrom = 6;
    auto copy = archiveRoundTrip(category);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "女装");
    EXPECT_EQ(copy->desc, "当季新款");
    EXPECT_EQ(copy->tagId, "12");
    EXPECT_EQ(copy->urlName, "nvzhuang");
    EXPECT_EQ(copy->dealDetailFrom, 0);
}

TEST_F(HomeRecordTest, HomeOperationFromItsDictionaryAndThroughTheArchive)
{
    auto json = *base::parseJson(std::string(
        R"({"title": "签到", "content": "每天送积分", "pic": "http://img.test/s.png", "point": null, "url": "http://m.test/checkin"})"));
    // title, content and pic map to primaryText, minorText and urlPath, and a null point stays
    // nil. The second argument becomes the button type, which is checked after the archive.
    auto operation = app::VelmoHomeOperationVo::wrapperOperationVo(json, -3);
    EXPECT_EQ(operation->primaryText, "签到");
    EXPECT_EQ(operation->minorText, "每天送积分");
    EXPECT_EQ(operation->urlPath, "http://img.test/s.png");
    EXPECT_TRUE(operation->point.isNil());
    EXPECT_EQ(operation->url, "http://m.test/checkin");

    // A numeric point checks that a non-nil value survives the archive.
    operation->point = 5;
    auto copy = archiveRoundTrip(operation);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->buttonType, -3);
    EXPECT_EQ(copy->point, base::Value(5));
    EXPECT_EQ(archiveText(copy), archiveText(operation));
}

TEST_F(HomeRecordTest, BannerDefaultsAndKind)
{
    app::VelmoBannerVo banner;
    // A fresh banner starts with dealDetailFrom 2 and type 0. getBannerType returns the field once
    // it is set.
    EXPECT_EQ(banner.dealDetailFrom, 2);
    EXPECT_EQ(banner.getBannerType(), 0);
    banner.bannerType = 22;
    EXPECT_EQ(banner.getBannerType(), 22);
}
