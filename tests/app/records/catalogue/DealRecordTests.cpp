/*
 * Round-trips deals and their shops through the archive helpers and checks which deal fields the
 * archive keeps. fullDeal gives each field a value of its own. Comparing whole archive texts then
 * catches any archived field that is lost or mixed up, while fields outside the archive come back
 * empty.
 */
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using app::VelmoDealVo;
using app::VelmoShopVo;
using testing_support::archiveRoundTrip;
using testing_support::archiveText;

namespace {

class DealRecordTest : public testing_support::MirelleTest { };

// Each shop field gets its own value, so the shop's archive text shows any field that is dropped.
std::shared_ptr<VelmoShopVo> fullShop()
{
    auto shop = std::make_shared<VelmoShopVo>();
    shop->clickUrl = "http://shop.example.com/s/88";
    shop->shopCreditName = 3;
    shop->shopCreditOffset = 4;
    shop->itemsCount = 120;
    shop->name = "旗舰店";
    shop->picUrl = "http://img.example.com/shop.png";
    shop->rate = "4.8";
    shop->shopId = 88;
    return shop;
}

// Every field set to a value of its own, so a field lost or swapped on the way shows.
std::shared_ptr<VelmoDealVo> fullDeal()
{
    auto deal = std::make_shared<VelmoDealVo>();
    // One counter runs through both loops: the 25 text fields get text-1 to text-25 and the 12
    // number fields get 26 to 37, so no two fields share a value.
    int n = 0;
    for (auto* text : { &deal->title, &deal->beginTime, &deal->expireTime, &deal->dealUrl, &deal->recommendReason,
             &deal->normalImageUrl, &deal->smallImageUrl, &deal->bigImageUrl, &deal->hd1ImageUrl, &deal->hd2ImageUrl,
             &deal->hd3ImageUrl, &deal->hd4ImageUrl, &deal->hd5ImageUrl, &deal->hotLabel, &deal->urlName, &deal->wapUrl,
             &deal->dealDescTopTip, &deal->moreDealImageUrl, &deal->shareUrl, &deal->shortTitle, &deal->detailUrl,
             &deal->imageShareUrl, &deal->image_share, &deal->detail_url, &deal->zId })
        *text = "text-" + std::to_string(++n);
    for (auto* number : { &deal->recommendedById, &deal->oos, &deal->listPrice, &deal->price, &deal->dealId,
             &deal->productType, &deal->pictureWidth, &deal->pictureHeight, &deal->tagID, &deal->shopType,
             &deal->sourceType, &deal->soldCount })
        *number = ++n;
    // All flags are true, so any flag the archive drops reads back false.
    for (auto* flag : { &deal->isTodayDeal, &deal->isZhiDeGuangDeal, &deal->isBaoyou, &deal->isFanjifen,
             &deal->isHuiyuangou, &deal->isZhuanxiang, &deal->isMoreDeal, &deal->today, &deal->promotion,
             &deal->mobilePriviliege })
        *flag = true;
    deal->vip = 2;
    // scores and vip are generic values and are compared whole after decoding.
    deal->scores = *base::parseJson(std::string(R"({"z0": 10, "z1": 20})"));
    deal->shopVo = fullShop();
    deal->activityVo = std::make_shared<app::VelmoActivityVo>();
    deal->activityVo->title = "活动";
    return deal;
}

TEST_F(DealRecordTest, DealArchiveKeepsItsArchivedFieldsAndShop)
{
    auto deal = fullDeal();
    auto decoded = archiveRoundTrip(deal);
    ASSERT_TRUE(decoded);

    EXPECT_EQ(decoded->title, deal->title);
    EXPECT_EQ(decoded->shareUrl, deal->shareUrl);
    EXPECT_EQ(decoded->price, deal->price);
    EXPECT_EQ(decoded->listPrice, deal->listPrice);
    EXPECT_EQ(decoded->image_share, deal->image_share);
    EXPECT_EQ(decoded->detail_url, deal->detail_url);
    EXPECT_EQ(decoded->scores, deal->scores);
    EXPECT_EQ(decoded->vip, base::Value(2));
    ASSERT_TRUE(decoded->shopVo);
    EXPECT_EQ(decoded->shopVo->shopId, base::Value(88));
    EXPECT_EQ(decoded->shopVo->rate, "4.8");
    // The nested shop must archive to the same text as the original, so all its fields survive
    // inside the deal.
    EXPECT_EQ(archiveText(decoded->shopVo), archiveText(deal->shopVo));

    // Not archived: they read back empty.
    EXPECT_EQ(decoded->shopType, 0);
    EXPECT_EQ(decoded->soldCount, 0);
    EXPECT_FALSE(decoded->isMoreDeal);
    EXPECT_FALSE(decoded->mobilePriviliege);
    EXPECT_EQ(decoded->moreDealImageUrl, std::nullopt);
    // activityVo is set by fullDeal but is not archived, so decoding leaves no activity.
    EXPECT_FALSE(decoded->activityVo);

    // Everything that is archived survives: the decoded deal archives to the same document.
    EXPECT_EQ(archiveText(decoded), archiveText(deal));
}

TEST_F(DealRecordTest, EmptyDealArchivesToEmptyFields)
{
    // A default deal round-trips to defaults: none for text, 0 for numbers, false for flags, nil
    // for vip, and no shop or activity.
    auto decoded = archiveRoundTrip(std::make_shared<VelmoDealVo>());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->title, std::nullopt);
    EXPECT_EQ(decoded->dealId, 0);
    EXPECT_FALSE(decoded->isBaoyou);
    EXPECT_TRUE(decoded->vip.isNil());
    EXPECT_FALSE(decoded->shopVo);
    EXPECT_FALSE(decoded->activityVo);
}

} // namespace
