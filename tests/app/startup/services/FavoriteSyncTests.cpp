#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/ArchiveRoundTrip.h"

using app::VelmoFavoriteModel;
using base::Value;
using net::FakeTransport;

namespace {

class FavoriteSyncTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        state()->versions().platform = "iphone";
        model = std::make_shared<VelmoFavoriteModel>();
    }
    void addDeal(std::int32_t id)
    {
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->dealId = id;
        model->addFavoriteDeal(deal);
    }
    void deleteDeal(std::int32_t id)
    {
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->dealId = id;
        model->deleteFavoriteDeal(deal);
    }
    void shop(std::int64_t id, bool add)
    {
        auto shop = std::make_shared<app::VelmoShopVo>();
        shop->shopId = id;
        add ? model->addFavoriteShop(shop) : model->deleteFavoriteShop(shop);
    }
    // "POST <path>[ form]" of each request not answered yet, oldest first.
    std::vector<std::string> pendingRequests()
    {
        base::RunLoop::main().runUntilIdle();
        std::vector<std::string> lines;
        for (auto id : transport().pending()) {
            for (auto const& recorded : transport().requests()) {
                if (recorded.id != id)
                    continue;
                auto url = recorded.urlText();
                auto path = url.substr(url.find('/', url.find("//") + 2));
                auto body = recorded.bodyText();
                lines.push_back(recorded.request.method + " " + path + (body.empty() ? "" : " " + body));
            }
        }
        return lines;
    }
    void answerAll(int status, std::string const& body)
    {
        while (transport().respond(status, body))
            ;
        base::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<VelmoFavoriteModel> model;
};

TEST_F(FavoriteSyncTest, NothingWaitingFinishesAtOnceWithoutARequest)
{
    model->synchronizationFavorite();
    EXPECT_EQ(model->finishCount(), 4);
    EXPECT_TRUE(pendingRequests().empty());
    EXPECT_FALSE(model->dealSynchronization());
}

TEST_F(FavoriteSyncTest, ServerThatConfirmsEverythingEmptiesTheBatches)
{
    addDeal(1);
    addDeal(2);
    deleteDeal(3);
    shop(7, true);
    shop(7, false); // a shop added and removed in one batch is named by both requests
    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites dealId=1%2C2", "POST /cn/favorites/3", "POST /cn/shop_concerns shopId=7", "POST /cn/shop_concerns/7" }));
    for (auto const& recorded : transport().requests())
        EXPECT_NE(recorded.header("X-Dostra-Platform"), nullptr);
    EXPECT_EQ(model->finishCount(), 0);
    EXPECT_TRUE(model->dealSynchronization());

    answerAll(201, R"({"status": 201})");
    EXPECT_EQ(model->finishCount(), 4);
    EXPECT_FALSE(model->dealSynchronization());
    EXPECT_FALSE(model->shopSynchronization());
    EXPECT_TRUE(model->dealKeyArray().array().empty());
    EXPECT_TRUE(model->shopKeyArray().array().empty());
    for (auto const* dictionary : { &model->addDealsFavoriteDict(), &model->deleteDealsFavoriteDict(),
             &model->addShopsFavoriteDict(), &model->deleteShopsFavoriteDict() })
        EXPECT_TRUE(dictionary->dictionary().empty());
}

// A deal added and removed again within one batch leaves an empty add list behind: the batch is
// done once its removal is confirmed.
TEST_F(FavoriteSyncTest, ABatchWhoseAddWasTakenBackEndsWithItsConfirmedRemoval)
{
    addDeal(5);
    deleteDeal(5);
    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites/5" }));
    answerAll(201, R"({"status": 201})");
    EXPECT_FALSE(model->hasPendingChanges());
    EXPECT_TRUE(model->dealKeyArray().array().empty());
}

// The add half answered one way, the removal half confirmed, while a newer batch waits. Only a
// confirmed half leaves its dictionary; a refused half stays there but ends its batch, so the
// next call sends the newer batch. Only a half that got no reply keeps its batch first in line,
// and the next call sends that half again, and nothing else.
TEST_F(FavoriteSyncTest, ARefusedHalfEndsItsBatchAnUnansweredOneKeepsIt)
{
    struct Case {
        char const* name;
        int status; // 0: the request fails
        char const* body;
        bool listKept;
        bool batchKept;
    } const cases[] = {
        { "created", 201, R"({"status": 201})", false, false },
        { "already there", 409, R"({"status": 409})", false, false },
        { "plain OK is not a confirmation", 200, R"({"status": 200})", true, false },
        { "no status", 200, "{}", true, false },
        { "refused with a status of its own", 200, R"({"status": 400, "message": "bad id"})", true, false },
        { "server error", 500, "", true, false },
        { "no connection", 0, "", true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        transport().reset();
        model = std::make_shared<VelmoFavoriteModel>();
        addDeal(1);
        deleteDeal(2);
        auto const key = *model->currentDealKey();
        model->synchronizationFavorite();
        ASSERT_EQ(pendingRequests().size(), 2u);
        clock().advance(1);
        addDeal(3); // a newer batch, opened while the first is in flight
        if (c.status == 0)
            transport().fail(FakeTransport::Failure::NoConnection);
        else
            transport().respond(c.status, c.body);
        transport().respond(201, R"({"status": 201})");
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(model->finishCount(), 4);
        EXPECT_EQ(model->dealKeyArray().count(), c.batchKept ? 2u : 1u);
        EXPECT_EQ(model->addDealsFavoriteDict().contains(key), c.listKept);
        EXPECT_FALSE(model->deleteDealsFavoriteDict().contains(key));

        model->synchronizationFavorite();
        EXPECT_EQ(pendingRequests(), (std::vector<std::string> { c.batchKept ? "POST /cn/favorites dealId=1" : "POST /cn/favorites dealId=3" }));
        answerAll(201, R"({"status": 201})");
        EXPECT_EQ(model->dealKeyArray().count(), c.batchKept ? 1u : 0u);
        EXPECT_EQ(model->addDealsFavoriteDict().contains(key), c.listKept && !c.batchKept);
    }
}

// A slow server: changes made while a batch is in flight wait for the next call, and a call
// while one is in flight sends nothing twice.
TEST_F(FavoriteSyncTest, ChangesDuringASlowSendWaitForTheNextCall)
{
    addDeal(1);
    model->synchronizationFavorite();
    ASSERT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites dealId=1" }));
    EXPECT_EQ(model->finishCount(), 3); // removals and shops had nothing to send

    clock().advance(1);
    addDeal(2);
    EXPECT_EQ(model->dealKeyArray().count(), 2u);
    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests().size(), 1u);
    EXPECT_EQ(model->finishCount(), 3); // the running deal batch still has its add half to answer

    answerAll(201, R"({"status": 201})");
    EXPECT_EQ(model->finishCount(), 4);
    EXPECT_EQ(model->dealKeyArray().count(), 1u);

    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites dealId=2" }));
    answerAll(201, R"({"status": 201})");
    EXPECT_TRUE(model->dealKeyArray().array().empty());
    EXPECT_TRUE(model->addDealsFavoriteDict().dictionary().empty());
}

// Offline: the batch stays, changes made meanwhile open a newer one, both survive the app
// state's archive, and after the restart the older batch goes first.
TEST_F(FavoriteSyncTest, AnUnsentBatchSurvivesARestartAndGoesBeforeNewerOnes)
{
    addDeal(1);
    model->synchronizationFavorite();
    transport().fail(FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    clock().advance(1);
    deleteDeal(1);
    shop(7, true);
    ASSERT_EQ(model->dealKeyArray().count(), 2u);

    model = testing_support::archiveRoundTrip(model);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->hasPendingChanges());
    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites dealId=1", "POST /cn/shop_concerns shopId=7" }));
    answerAll(201, R"({"status": 201})");
    model->synchronizationFavorite();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites/1" }));
    answerAll(409, R"({"status": 409})");
    EXPECT_FALSE(model->hasPendingChanges());
}

TEST_F(FavoriteSyncTest, EachCallSendsOnlyTheOldestBatch)
{
    for (int id = 1; id <= 3; ++id) {
        addDeal(id);
        model->setDealSynchronizationKey(model->currentDealKey()); // closes the batch
        clock().advance(1);
    }
    model->setDealSynchronizationKey(std::nullopt);
    ASSERT_EQ(model->dealKeyArray().count(), 3u);
    for (int id = 1; id <= 3; ++id) {
        model->synchronizationFavorite();
        EXPECT_EQ(pendingRequests(), (std::vector<std::string> { "POST /cn/favorites dealId=" + std::to_string(id) }));
        answerAll(201, R"({"status": 201})");
        EXPECT_EQ(model->dealKeyArray().count(), 3u - id);
    }
}

} // namespace
