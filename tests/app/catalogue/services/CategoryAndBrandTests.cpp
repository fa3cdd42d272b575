/*
 * Tests that catalogue record types read JSON and recorded fixtures into the right fields, and
 * which fields survive archiving and copying. Everything goes through the static readers of
 * VelmoDealService and QNDealService, so no request is sent. records<T> turns an array of wrapped
 * objects into typed pointers, which lets the checks index fields directly against the source
 * JSON.
 */
#include "app/catalogue/services/QNDealService.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoBrandSectionVo.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoFavoriteShopsItem.h"
#include "app/records/catalogue/VelmoSearchSuggestionVo.h"
#include "app/records/orders/VelmoMobileRecordVo.h"
#include "tests/app/catalogue/services/CatalogueTest.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

using app::QNBrandVo;
using app::QNDealService;
using app::VelmoCategoryVo;
using app::VelmoDealService;
using testing_support::archiveRoundTrip;

namespace {

class CategoryAndBrandTest : public catalogue_testing::CatalogueTest { };

// Converts every element with objectAs<T> and keeps the input's order and count, so index i lines
// up with element i of the JSON.
template<typename T>
std::vector<std::shared_ptr<T>> records(base::Array const& items)
{
    std::vector<std::shared_ptr<T>> out;
    for (auto const& item : items)
        out.push_back(item.objectAs<T>());
    return out;
}

} // namespace

TEST_F(CategoryAndBrandTest, TagsAndCategoriesFromJson)
{
    auto tags = records<VelmoCategoryVo>(VelmoDealService::wrapperTags(fixtureJson("recommend_tags.json")));
    // The fixture holds three tags, and the checks below rely on its order.
    ASSERT_EQ(tags.size(), 3u);
    // "tag_id" first, else "id"; an empty parent name is none.
    EXPECT_EQ(tags[0]->categoryId, 12);
    EXPECT_EQ(tags[0]->parentUrlName, std::nullopt);
    EXPECT_EQ(tags[0]->urlName, "nvzhuang");
    EXPECT_EQ(tags[1]->categoryId, 3);
    EXPECT_EQ(tags[1]->categoryName, "男装");
    EXPECT_EQ(tags[1]->parentUrlName, "fushi");
    // A null "tag_id" counts as missing; null names are none.
    EXPECT_EQ(tags[2]->categoryId, 7);
    EXPECT_EQ(tags[2]->categoryName, std::nullopt);

    // Reading the first raw element on its own gives the same id as the first wrapped tag, and it
    // also fills pic.
    auto category = VelmoCategoryVo::jsonToCategoryVo(fixtureJson("recommend_tags.json").at(0));
    EXPECT_EQ(category->categoryId, 12);
    EXPECT_EQ(category->pic, "http://static.test/tag/12.png");
    // An empty dictionary still yields a record, with categoryId defaulting to 0.
    EXPECT_EQ(VelmoCategoryVo::jsonToCategoryVo(base::Value::emptyDictionary())->categoryId, 0);
}

TEST_F(CategoryAndBrandTest, CategoryArchiveAndCopyKeepTheSameFields)
{
    auto category = std::make_shared<VelmoCategoryVo>();
    category->categoryId = 12;
    category->categoryName = "女装";
    category->urlName = "nvzhuang";
    category->catId = "c12";
    category->parentId = "p1";
    category->parentUrlName = "fushi";
    category->isHaveNextLevel = true;
    category->another = "其他";
    category->tag = 4;
    category->buttonTag = 9;
    category->imagePath = "icon.png";
    category->imagePathWhite = "icon_white.png";
    category->imagePathHomeForIpad = "home.png";
    category->pic = "http://static.test/tag/12.png";

    // Both the archive round trip and mutableCopy must produce a different object (EXPECT_NE
    // compares the pointers) of the same class that carries the same subset of fields.
    for (auto const& kept : { archiveRoundTrip(category), category->mutableCopy() }) {
        ASSERT_TRUE(kept);
        EXPECT_NE(kept, category);
        EXPECT_EQ(kept->className(), "VelmoCategoryVo");
        EXPECT_EQ(kept->categoryId, 12);
        EXPECT_EQ(kept->categoryName, "女装");
        EXPECT_EQ(kept->urlName, "nvzhuang");
        EXPECT_EQ(kept->catId, "c12");
        EXPECT_EQ(kept->parentId, "p1");
        EXPECT_EQ(kept->parentUrlName, "fushi");
        EXPECT_TRUE(kept->isHaveNextLevel);
        EXPECT_EQ(kept->another, "其他");
        EXPECT_EQ(kept->tag, 4);
        // buttonTag, the three image paths and pic are set on the source only to show that they
        // are not carried over: buttonTag comes back 0 and the optional strings come back empty.
        EXPECT_EQ(kept->buttonTag, 0);
        EXPECT_EQ(kept->imagePath, std::nullopt);
        EXPECT_EQ(kept->imagePathWhite, std::nullopt);
        EXPECT_EQ(kept->imagePathHomeForIpad, std::nullopt);
        EXPECT_EQ(kept->pic, std::nullopt);
    }
}

TEST_F(CategoryAndBrandTest, SuggestionsAndRechargeRecords)
{
    // An empty array yields an empty list.
    EXPECT_TRUE(VelmoDealService::wrapperSearchSuggestion(base::Value::emptyArray()).empty());
    auto suggestions = records<app::VelmoSearchSuggestionVo>(VelmoDealService::wrapperSearchSuggestion(
        *base::parseJson(std::string(R"([{"word": "连衣裙", "count": 128}, {"word": null, "count": null}])"))));
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0]->word, "连衣裙");
    EXPECT_EQ(suggestions[0]->resultCount, base::Value(128));
    EXPECT_EQ(suggestions[1]->word, std::nullopt);
    EXPECT_TRUE(suggestions[1]->resultCount.isNil());

    // The JSON keys differ from the field names: statusDesc goes to status, mobile to number,
    // payTime to time and money to price.
    auto recharges = records<app::VelmoMobileRecordVo>(VelmoDealService::wrapperMobileRecord(*base::parseJson(std::string(
        R"([{"statusDesc": "充值成功", "mobile": "13800138000", "payTime": "2014-05-20 10:00:00", "money": "49.50"},
            {"statusDesc": null}])"))));
    ASSERT_EQ(recharges.size(), 2u);
    EXPECT_EQ(recharges[0]->status, "充值成功");
    EXPECT_EQ(recharges[0]->number, "13800138000");
    EXPECT_EQ(recharges[0]->time, "2014-05-20 10:00:00");
    EXPECT_EQ(recharges[0]->price, "49.50");
    EXPECT_EQ(recharges[1]->status, std::nullopt);
}

TEST_F(CategoryAndBrandTest, BrandCardFieldsFromTheRecordedSections)
{
    // The reply is split into parallel "sections" and "items" arrays, so items.at(i) holds the
    // deals of section i.
    auto reply = VelmoDealService::sectionedListReading(fixtureJson("brand_sections.json"));
    auto const& sections = reply["sections"];
    auto const& items = reply["items"];
    ASSERT_EQ(sections.count(), 3u);

    // The first two deals of a section fill the card's "1" and "2" image, price and discount
    // fields. The section itself supplies the logo, title, discountLeft, limit and deadline.
    auto two = QNDealService::brandVoFromSection(sections.at(0), items.at(0).array());
    EXPECT_EQ(two->dealImageURL1, "http://static.test/deal/30101/normal.jpg");
    EXPECT_EQ(two->dealImageURL2, "http://static.test/deal/30102/normal.jpg");
    EXPECT_EQ(two->price1, "19.9");
    EXPECT_EQ(two->price2, "34.6");
    // 1990 of 3990 is 4.99 tenths, shown as 5; 3460 of 10000 is 3.46, shown as 3.5.
    EXPECT_EQ(two->discount1, "5");
    EXPECT_EQ(two->discount2, "3.5");
    EXPECT_TRUE(two->isNewDeal);
    EXPECT_EQ(two->iconImageURL, "http://static.test/brand/301/logo.png");
    EXPECT_EQ(two->title, "韩都衣舍");
    // discountLeft keeps one decimal here, while discount1 above is rounded to a whole number.
    EXPECT_EQ(two->discountLeft, "3.5");
    EXPECT_EQ(two->limit, "12");
    EXPECT_EQ(two->deadline, "2014-05-30 23:59:59");

    auto one = QNDealService::brandVoFromSection(sections.at(1), items.at(1).array());
    EXPECT_EQ(one->price1, "20");
    // A list price of 0: the deal is at full price.
    EXPECT_EQ(one->discount1, "10");
    // A section with one deal leaves the second image empty, but the second price and discount as
    // empty strings. The two forms differ, so compare them as shown.
    EXPECT_EQ(one->dealImageURL2, std::nullopt);
    EXPECT_EQ(one->price2, "");
    EXPECT_EQ(one->discount2, "");
    EXPECT_FALSE(one->isNewDeal);
    EXPECT_EQ(one->discountLeft, "4");
    // No "deal_counts".
    EXPECT_EQ(one->limit, "0");

    // The third section yields "0" both for discountLeft and for limit.
    auto none = QNDealService::brandVoFromSection(sections.at(2), items.at(2).array());
    EXPECT_EQ(none->discountLeft, "0");
    EXPECT_EQ(none->limit, "0");
}

TEST_F(CategoryAndBrandTest, BrandCopyAndArchiveLeaveOutTheNewMarkAndDeadline)
{
    auto brand = std::make_shared<QNBrandVo>();
    brand->dealImageURL1 = "a.jpg";
    brand->dealImageURL2 = "b.jpg";
    brand->price1 = "19.9";
    brand->price2 = "";
    brand->discount1 = "5";
    brand->discount2 = "";
    brand->isNewDeal = true;
    brand->iconImageURL = "logo.png";
    brand->title = "韩都衣舍";
    brand->discountLeft = "3.5";
    brand->limit = "12";
    brand->deadline = "2014-05-30 23:59:59";

    // The archive must name this field with the "self." prefix, which ties the stored key to that
    // spelling.
    auto archive = testing_support::archiveText(brand);
    EXPECT_NE(archive.find("self.discountLeft"), std::string::npos);
    // Both copy() and the archive round trip must keep the same ten fields and drop the same two.
    for (auto const& kept : { brand->copy(), archiveRoundTrip(brand) }) {
        ASSERT_TRUE(kept);
        // Pointer-to-member loop: each listed field is compared between the kept object and the
        // source.
        for (auto field : { &QNBrandVo::dealImageURL1, &QNBrandVo::dealImageURL2, &QNBrandVo::price1, &QNBrandVo::price2,
                 &QNBrandVo::discount1, &QNBrandVo::discount2, &QNBrandVo::iconImageURL, &QNBrandVo::title,
                 &QNBrandVo::discountLeft, &QNBrandVo::limit })
            EXPECT_EQ((*kept).*field, (*brand).*field);
        // isNewDeal was true and deadline was set on the source, yet both come back at their
        // defaults.
        EXPECT_FALSE(kept->isNewDeal);
        EXPECT_EQ(kept->deadline, std::nullopt);
    }

    auto section = std::make_shared<app::VelmoBrandSectionVo>();
    section->name = "膳魔师";
    section->discount = "4";
    section->logoImage = "logo.png";
    auto sectionBack = archiveRoundTrip(section);
    ASSERT_TRUE(sectionBack);
    EXPECT_EQ(sectionBack->name, "膳魔师");
    EXPECT_EQ(sectionBack->discount, "4");
    EXPECT_EQ(sectionBack->logoImage, "logo.png");

    // The nested deal record is archived along with the item, so the round trip rebuilds dealVo
    // and its id, not just the outer object.
    auto item = std::make_shared<app::VelmoFavoriteShopsItem>();
    item->dealVo = std::make_shared<app::VelmoDealVo>();
    item->dealVo->dealId = 77;
    auto itemBack = archiveRoundTrip(item);
    ASSERT_TRUE(itemBack);
    ASSERT_TRUE(itemBack->dealVo);
    EXPECT_EQ(itemBack->dealVo->dealId, 77);

    auto recharge = std::make_shared<app::VelmoMobileRecordVo>();
    recharge->status = "充值成功";
    recharge->number = "13800138000";
    recharge->time = "2014-05-20 10:00:00";
    recharge->price = "49.50";
    auto rechargeBack = archiveRoundTrip(recharge);
    ASSERT_TRUE(rechargeBack);
    EXPECT_EQ(rechargeBack->status, "充值成功");
    EXPECT_EQ(rechargeBack->number, "13800138000");
    EXPECT_EQ(rechargeBack->time, "2014-05-20 10:00:00");
    EXPECT_EQ(rechargeBack->price, "49.50");
}
