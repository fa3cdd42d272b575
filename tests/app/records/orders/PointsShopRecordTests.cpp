/*
 * Checks how the points-shop records fill themselves from deal JSON through the `fill…` methods:
 * common fields, sold-out state, images, auctions with their last bidder, points-cash and raffle
 * deals. It also checks the order lists built by `listOf`. Here a malformed entry cuts the list
 * short. Each deal test builds an empty record and calls one fill method on a parsed object or on
 * a fixture element.
 */
#include "app/records/orders/VelmoPointDetailDealVo.h"
#include "app/records/orders/VelmoPointOrderVo.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "tests/support/TestFixture.h"

using namespace app;

namespace {

// Parses JSON for a case, flags bad text and returns a nil `Value` in its place.
base::Value pointsShopJson(std::string_view text)
{
    auto value = base::parseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(base::Value());
}

class PointsShopRecordTest : public testing_support::MirelleTest {
protected:
    static base::Value fixture(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("orders/" + name).string());
        EXPECT_TRUE(text) << name;
        return pointsShopJson(text.value_or(""));
    }
};

TEST_F(PointsShopRecordTest, CommonDealFields)
{
    auto const deals = fixture("point_deals.json");
    VelmoPointDetailExchangeDealVo full;
    // `fillExchange` reads one element of the fixture array.
    full.fillExchange(deals.at(0));
    EXPECT_EQ(full.dealId, 3301);
    EXPECT_EQ(full.needScore, 500);
    EXPECT_EQ(full.urlName, "welfare_3301");
    EXPECT_EQ(full.title, "公牛 USB 插座 1.8米");
    EXPECT_EQ(full.price, 4900);
    EXPECT_EQ(full.beginTime, "2023-11-01 10:00:00");
    EXPECT_EQ(full.joinCount, 86);
    EXPECT_EQ(full.dealCount, 200);
    EXPECT_EQ(full.grade, 2);
    EXPECT_EQ(full.dealType, 1);
    EXPECT_EQ(full.exchangeStatus, 1);
    // `dealProperty` keeps the deal's variant dictionary; here it has two items.
    EXPECT_EQ(full.dealProperty["items"].count(), 2u);

    VelmoPointDetailExchangeDealVo sparse;
    sparse.fillExchange(deals.at(1));
    EXPECT_EQ(sparse.dealId, 3302);
    // Fields missing from the element stay empty, and `exchangeStatus` defaults to 0.
    EXPECT_FALSE(sparse.description);
    EXPECT_FALSE(sparse.urlName);
    EXPECT_EQ(sparse.exchangeStatus, 0);

    VelmoPointDetailExchangeDealVo notADeal;
    // This element leaves `oos` at 0 and `dealProperty` nil, unlike `fillCommon` on an empty
    // object, which gives 1.
    notADeal.fillExchange(deals.at(2));
    EXPECT_EQ(notADeal.oos, 0);
    EXPECT_TRUE(notADeal.dealProperty.isNil());
}

TEST_F(PointsShopRecordTest, SoldOutUnlessAVariantIsInStock)
{
    struct Case {
        char const* deal;
        int oos;
    };
    // `oos` is 0 only when at least one variant has `oos` false. All variants sold out, an empty
    // `items` list or no `sku` at all give 1.
    Case const cases[] = {
        { R"({"sku":{"items":[{"oos":true},{"oos":false}]}})", 0 },
        { R"({"sku":{"items":[{"oos":true},{"oos":true}]}})", 1 },
        { R"({"sku":{"items":[]}})", 1 },
        { R"({})", 1 },
    };
    for (auto const& c : cases) {
        VelmoPointDetailCommonDealVo deal;
        deal.fillCommon(pointsShopJson(c.deal));
        EXPECT_EQ(deal.oos, c.oos) << c.deal;
    }
}

TEST_F(PointsShopRecordTest, ImagesOfADeal)
{
    struct Case {
        char const* deal;
        std::optional<std::string> small;
        std::optional<std::string> big;
        base::Value pager;
    };
    // The pager list holds only the big image. With only a small image the pager is an empty
    // array; with no `image_url` it is nil. The last case shows that the nested `image.image` URLs
    // win over `image_url`.
    Case const cases[] = {
        { R"({"image_url":{"small":null,"big":"https://img.example/b.jpg"}})", std::nullopt, "https://img.example/b.jpg",
            base::Array { "https://img.example/b.jpg" } },
        { R"({"image_url":{"small":"https://img.example/s.jpg","big":null}})", "https://img.example/s.jpg", std::nullopt,
            base::Array {} },
        { R"({})", std::nullopt, std::nullopt, base::Value() },
        // An auction's own images replace those of "image_url".
        { R"({"image_url":{"big":"https://img.example/old.jpg"},)"
          R"("image":{"image":{"small":{"url":"https://img.example/as.jpg"},"big":{"url":null}}}})",
            "https://img.example/as.jpg", std::nullopt, base::Array {} },
    };
    for (auto const& c : cases) {
        VelmoPointDetailAuctionVo deal;
        deal.fillAuction(pointsShopJson(c.deal));
        EXPECT_EQ(deal.smallImgUrl, c.small) << c.deal;
        EXPECT_EQ(deal.bigImgUrl, c.big) << c.deal;
        EXPECT_EQ(deal.dealImgUrls, c.pager) << c.deal;
    }
}

TEST_F(PointsShopRecordTest, AuctionsAndTheirLastBidder)
{
    // The same bidder object is added to each case, so only the `join_count` placement changes.
    auto const bider = R"("last_bider":{"user_id":1001,"consume_jifen":350,"create_time":"2023-11-14 20:00:00"})";
    struct Case {
        std::string item;
        bool bidder;
    };
    // A bidder is kept only when the inner `deal.join_count` is above 0. The outer `join_count` is
    // ignored, and with no `deal` there is never a bidder.
    Case const cases[] = {
        { std::string(R"({"deal":{"join_count":3},"join_count":0,)") + bider + "}", true },
        { std::string(R"({"deal":{"join_count":0},"join_count":5,)") + bider + "}", false },
        { std::string(R"({"join_count":5,)") + bider + "}", false },
        { R"({"deal":{"join_count":3}})", false },
    };
    for (auto const& c : cases) {
        VelmoPointDetailAuctionVo deal;
        deal.fillAuction(pointsShopJson(c.item));
        ASSERT_EQ(deal.lastBider != nullptr, c.bidder) << c.item;
        if (c.bidder) {
            EXPECT_EQ(deal.lastBider->userId, "1001");
            EXPECT_EQ(deal.lastBider->consumeScore, "350");
            EXPECT_EQ(deal.lastBider->createTime, "2023-11-14 20:00:00");
        }
    }

    // With a `deal` object, `id`, `min_added_jifen` and `max_consume_jifen` are read from it. Its
    // `ended_at` is not used for `endTime`. The top-level `status` also sets `exchangeStatus`, and
    // an empty `items` list still gives a dictionary `dealProperty`.
    VelmoPointDetailAuctionVo inner;
    inner.fillAuction(pointsShopJson(R"({"deal":{"id":6,"ended_at":"2023-11-20","min_added_jifen":10,"max_consume_jifen":900},)"
                                     R"("status":2,"sku":{"items":[]}})"));
    EXPECT_EQ(inner.dealId, 6);
    EXPECT_FALSE(inner.endTime);
    EXPECT_EQ(inner.minAddedScore, 10);
    EXPECT_EQ(inner.maxConsumeScore, 900);
    EXPECT_EQ(inner.status, 2);
    EXPECT_EQ(inner.exchangeStatus, 2);
    EXPECT_TRUE(inner.dealProperty.isDictionary());

    // Without `deal`, `ended_at` at the top level becomes `endTime` and `auction_end_time` is not
    // used.
    VelmoPointDetailAuctionVo outer;
    outer.fillAuction(pointsShopJson(R"({"id":7,"ended_at":"2023-11-20","auction_end_time":"2023-11-21","min_added_jifen":5})"));
    EXPECT_EQ(outer.endTime, "2023-11-20");
    EXPECT_EQ(outer.minAddedScore, 5);
}

TEST_F(PointsShopRecordTest, PointsCashAndRaffleDeals)
{
    VelmoPointDetailExchangeDealVo cash;
    // `max_buy_limit` arrives as the string `"2"` and is stored as the integer 2; `desc` goes to
    // `htmlString`.
    cash.fillScoreCash(pointsShopJson(R"({"id":42,"status":1,"desc":"<p>详情</p>","seller_info":{"seller_id":8801},)"
                                      R"("max_buy_limit":"2","post":{"fee":0},"zid":"z42"})"));
    EXPECT_EQ(cash.htmlString, "<p>详情</p>");
    EXPECT_EQ(cash.sellerId, 8801);
    EXPECT_EQ(cash.maxLimit, 2);
    EXPECT_EQ(cash.postInfo["fee"], 0);
    EXPECT_EQ(cash.zId, "z42");

    VelmoPointDetailExchangeDealVo nulls;
    // Nulls for seller, post, zid and sku leave each field nil or empty.
    nulls.fillScoreCash(pointsShopJson(R"({"seller_info":null,"post":null,"zid":null,"sku":null})"));
    EXPECT_TRUE(nulls.sellerId.isNil());
    EXPECT_TRUE(nulls.postInfo.isNil());
    EXPECT_TRUE(nulls.dealProperty.isNil());
    EXPECT_FALSE(nulls.zId);

    VelmoPointDetailRewardDealVo raffle;
    // A null `users` leaves `winners` nil; `ended_at` gives `endTime` and `status` gives
    // `rewardStatus`.
    raffle.fillReward(pointsShopJson(R"({"id":8,"status":3,"users":null,"begun_at":"2023-11-01","ended_at":"2023-11-08"})"));
    EXPECT_EQ(raffle.rewardStatus, 3);
    EXPECT_TRUE(raffle.winners.isNil());
    EXPECT_EQ(raffle.endTime, "2023-11-08");
}

TEST_F(PointsShopRecordTest, OrderListFields)
{
    auto const list = VelmoRewardOrderVo::listOf(fixture("point_orders.json"));
    ASSERT_EQ(list.size(), 2u);
    auto first = list[0].objectAs<VelmoRewardOrderVo>();
    ASSERT_TRUE(first);
    // Both entries show 12, so `count` is not taken from each order's own data.
    EXPECT_EQ(first->count, 12);
    EXPECT_EQ(first->orderId, 501);
    EXPECT_EQ(first->score, 2000);
    EXPECT_TRUE(first->showed_status);
    EXPECT_FALSE(first->oversold);
    EXPECT_EQ(first->shipped_status, 2);
    EXPECT_EQ(first->tao_jifen_deal_id, 77);
    EXPECT_EQ(first->user_id, 1001);
    EXPECT_EQ(first->topic_id, 9);
    EXPECT_EQ(first->url_name, "xiaomi_band_8");
    EXPECT_EQ(first->price, "299.00");
    EXPECT_EQ(first->image_normal, "https://img.example/band.jpg");
    // Missing image, telephone and update time stay empty rather than failing the entry.
    EXPECT_FALSE(first->image_small);
    EXPECT_EQ(first->info, "上海市徐汇区漕溪北路88号");
    EXPECT_FALSE(first->telephone);
    EXPECT_EQ(first->create_url, "https://m.example/topic/new?order=501");
    EXPECT_EQ(first->courier_name, "顺丰速运");
    EXPECT_FALSE(first->updated_at);

    auto second = list[1].objectAs<VelmoRewardOrderVo>();
    EXPECT_EQ(second->count, 12);
    // An order without an `id` reads as 0.
    EXPECT_EQ(second->orderId, 0);
    EXPECT_EQ(second->score, 150);
    EXPECT_EQ(second->tao_jifen_deal_id, 78);
    EXPECT_FALSE(second->consignee_name);
    EXPECT_FALSE(second->url);
}

TEST_F(PointsShopRecordTest, AMalformedOrderEndsTheList)
{
    struct Case {
        char const* reply;
        std::size_t kept;
    };
    // A null `score`, a string `deal`, a numeric `addr` or a non-object entry stops the list,
    // keeping only the entries before it. A null `count` or no `orders` gives nothing. A null
    // `addr` with a string `showed_status` is accepted, so all three are kept.
    Case const cases[] = {
        { R"({"count":3,"orders":[{"id":1},{"id":2,"score":null},{"id":3}]})", 1 },
        { R"({"count":3,"orders":[{"id":1},{"deal":"x"},{"id":3}]})", 1 },
        { R"({"count":3,"orders":[{"id":1},{"addr":7},{"id":3}]})", 1 },
        { R"({"count":3,"orders":[{"id":1},"x",{"id":3}]})", 1 },
        { R"({"count":null,"orders":[{"id":1}]})", 0 },
        { R"({"count":3,"orders":[{"id":1},{"addr":null,"showed_status":"1"},{"id":3}]})", 3 },
        { R"({"count":3})", 0 },
    };
    for (auto const& c : cases) {
        auto const list = VelmoAuctionOrderVo::listOf(pointsShopJson(c.reply));
        EXPECT_EQ(list.size(), c.kept) << c.reply;
        for (auto const& order : list)
            EXPECT_TRUE(order.objectAs<VelmoAuctionOrderVo>());
    }
}

} // namespace
