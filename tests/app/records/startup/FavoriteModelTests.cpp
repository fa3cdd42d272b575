/*
 * Tests how VelmoFavoriteModel collects favorite deal and shop changes into batches. Each batch is
 * keyed by the clock's milliseconds, and deals and shops each keep their own key list, per-key
 * added and removed id lists, and current key. The synchronization flag and key mark a batch as
 * being sent; that decides whether a change goes into the current batch or opens a new one. Tests
 * compare keys against keyAt, so they rely on the fixture clock moving only when clock().advance
 * is called.
 */
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using app::VelmoFavoriteModel;
using base::Value;

namespace {

class FavoriteModelTest : public testing_support::MirelleTest {
protected:
    // Builds a deal with only its id set; shop below does the same for shops.
    static std::shared_ptr<app::VelmoDealVo> deal(std::int32_t id)
    {
        auto made = std::make_shared<app::VelmoDealVo>();
        made->dealId = id;
        return made;
    }
    static std::shared_ptr<app::VelmoShopVo> shop(std::int64_t id)
    {
        auto made = std::make_shared<app::VelmoShopVo>();
        made->shopId = id;
        return made;
    }
    // nullptr gives a nil Value, which stands for a list that was never made; any other text must
    // be valid JSON.
    static Value list(char const* json) { return json ? *base::parseJson(std::string(json)) : Value(); }
    // The clock's milliseconds (plus a few), as batch keys are written.
    static std::string keyAt(long long extraMillis)
    {
        // Seconds are scaled to milliseconds and truncated before the offset. For example,
        // 1400000000.5 s gives "1400000000500", and with extraMillis 1 it gives "1400000000501".
        return std::to_string(static_cast<long long>(base::Clock::nowSeconds() * 1000) + extraMillis);
    }
};

// Each case runs add and delete steps on one kind and checks the single batch they make. For
// deals, a later step cancels an earlier one. For shops, adding then removing 7 leaves it in both
// lists. Repeated adds keep each id once, in first-seen order.
TEST_F(FavoriteModelTest, ChangesWithinOneBatch)
{
    enum Kind { Deal,
        Shop };
    struct Step {
        bool add;
        std::int32_t id;
    };
    struct Case {
        char const* name;
        Kind kind;
        std::vector<Step> steps;
        char const* added; // nullptr: no list at all
        char const* removed;
    } const cases[] = {
        { "deal added then removed", Deal, { { true, 1 }, { false, 1 } }, "[]", "[1]" },
        { "deal removed then added", Deal, { { false, 1 }, { true, 1 } }, "[1]", "[]" },
        { "ids stand once, in order", Deal, { { true, 2 }, { true, 1 }, { true, 2 } }, "[2, 1]", nullptr },
        { "shop added then removed stays in both", Shop, { { true, 7 }, { false, 7 } }, "[7]", "[7]" },
        { "shop removed then added", Shop, { { false, 7 }, { true, 7 } }, "[7]", "[]" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so no batch carries over between cases.
        VelmoFavoriteModel model;
        for (auto const& step : c.steps) {
            if (c.kind == Deal)
                step.add ? model.addFavoriteDeal(deal(step.id)) : model.deleteFavoriteDeal(deal(step.id));
            else
                step.add ? model.addFavoriteShop(shop(step.id)) : model.deleteFavoriteShop(shop(step.id));
        }
        auto const& key = c.kind == Deal ? model.currentDealKey() : model.currentShopKey();
        // The clock has not moved, so the only batch is keyed by the current millisecond.
        ASSERT_EQ(key, keyAt(0));
        // The key list is compared as JSON text holding exactly that one key.
        EXPECT_EQ((c.kind == Deal ? model.dealKeyArray() : model.shopKeyArray()), list(("[\"" + *key + "\"]").c_str()));
        EXPECT_EQ((c.kind == Deal ? model.addDealsFavoriteDict() : model.addShopsFavoriteDict())[*key], list(c.added));
        EXPECT_EQ((c.kind == Deal ? model.deleteDealsFavoriteDict() : model.deleteShopsFavoriteDict())[*key], list(c.removed));
        // The other kind is untouched.
        EXPECT_TRUE((c.kind == Deal ? model.shopKeyArray() : model.dealKeyArray()).isNil());
    }
}

TEST_F(FavoriteModelTest, AChangeWhileTheCurrentBatchIsSentOpensANewOne)
{
    VelmoFavoriteModel model;
    model.addFavoriteDeal(deal(1));
    auto first = *model.currentDealKey();
    // Marks the first batch as the one being sent.
    model.setDealSynchronization(true);
    model.setDealSynchronizationKey(first);

    // Same millisecond: the new batch still gets a key of its own, never the one being sent.
    model.addFavoriteDeal(deal(2));
    auto second = *model.currentDealKey();
    // The clock has not moved, so the new batch's key is one millisecond past the sent one's:
    // keyAt(1).
    EXPECT_EQ(second, keyAt(1));
    EXPECT_EQ(model.dealKeyArray(), (Value(base::Array { first, second })));
    EXPECT_EQ(model.addDealsFavoriteDict()[first], list("[1]"));
    EXPECT_EQ(model.addDealsFavoriteDict()[second], list("[2]"));

    // While an older batch is sent, changes keep going into the current one.
    clock().advance(5);
    // Sending the first batch again after the clock moves does not close the second one, so the
    // delete joins the second batch.
    model.setDealSynchronizationKey(first);
    model.deleteFavoriteDeal(deal(3));
    EXPECT_EQ(model.currentDealKey(), second);
    EXPECT_EQ(model.deleteDealsFavoriteDict()[second], list("[3]"));
    EXPECT_EQ(model.dealKeyArray().count(), 2u);

    // The next batch after the sent one is timed by the clock.
    model.setDealSynchronizationKey(second);
    model.addFavoriteDeal(deal(4));
    // Once the current batch is the one being sent, the next change opens a batch keyed by the
    // advanced clock, making three keys.
    EXPECT_EQ(model.currentDealKey(), keyAt(0));
    EXPECT_EQ(model.dealKeyArray().count(), 3u);
}

// Null records and records with no id set are ignored: no key is opened and no lists are made.
TEST_F(FavoriteModelTest, NothingIsRecordedWithoutADealOrShopId)
{
    VelmoFavoriteModel model;
    model.addFavoriteDeal(nullptr);
    model.deleteFavoriteShop(nullptr);
    model.addFavoriteShop(std::make_shared<app::VelmoShopVo>());
    model.deleteFavoriteShop(std::make_shared<app::VelmoShopVo>());
    EXPECT_EQ(model.currentDealKey(), std::nullopt);
    EXPECT_EQ(model.currentShopKey(), std::nullopt);
    EXPECT_TRUE(model.addShopsFavoriteDict().isNil());
    EXPECT_TRUE(model.deleteShopsFavoriteDict().isNil());
}

TEST_F(FavoriteModelTest, RestoredModelKeepsItsBatchesAndOpensANewOneOnTheFirstChange)
{
    auto model = std::make_shared<VelmoFavoriteModel>();
    model->addFavoriteDeal(deal(1));
    model->addFavoriteShop(shop(7));
    model->deleteFavoriteShop(shop(8));
    auto dealKey = *model->currentDealKey();
    model->setDealSynchronization(true);
    model->setDealSynchronizationKey(dealKey);
    model->setFinishCount(3);

    auto restored = testing_support::archiveRoundTrip(model);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->addDealsFavoriteDict(), model->addDealsFavoriteDict());
    EXPECT_EQ(restored->addShopsFavoriteDict(), model->addShopsFavoriteDict());
    EXPECT_EQ(restored->deleteShopsFavoriteDict(), model->deleteShopsFavoriteDict());
    // No deal was deleted, so that dictionary is nil before archiving and stays nil after.
    EXPECT_TRUE(restored->deleteDealsFavoriteDict().isNil());
    EXPECT_EQ(restored->dealKeyArray(), model->dealKeyArray());
    EXPECT_EQ(restored->shopKeyArray(), model->shopKeyArray());
    // The sending state, the current key and the finish count are not archived; they come back
    // off, absent and 0.
    EXPECT_FALSE(restored->dealSynchronization());
    EXPECT_EQ(restored->dealSynchronizationKey(), std::nullopt);
    EXPECT_EQ(restored->currentDealKey(), std::nullopt);
    EXPECT_EQ(restored->finishCount(), 0);

    // With no current key after the restore, the first change opens a new batch keyed by the
    // advanced clock, placed after the restored key.
    clock().advance(1);
    restored->addFavoriteDeal(deal(2));
    EXPECT_EQ(restored->currentDealKey(), keyAt(0));
    EXPECT_EQ(restored->dealKeyArray(), (Value(base::Array { dealKey, keyAt(0) })));
    EXPECT_EQ(restored->addDealsFavoriteDict()[dealKey], list("[1]"));
}

} // namespace
