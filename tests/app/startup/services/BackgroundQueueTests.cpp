/*
 * Tests for VelmoBackgroundServiceManage and its VelmoBackServiceOperation tasks, each selected by
 * an integer flag. The tasks load favourite deal ids, upload favourite goods and shops kept on the
 * phone, fetch home settings and recommended tags, and prefetch images into KDURLCache. A test
 * either queues tasks through the manager and drains them with base::drainGlobal, or starts one
 * directly with start and then answers its request on the fake transport. Results are read from
 * the shared state, VelmoConfigManage settings and default-center notifications.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteGoodsItem.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "tests/app/startup/StartupServicesTest.h"

using namespace app;
using base::Value;

namespace {

class BackgroundQueueTest : public startup_testing::StartupServicesTest {
protected:
    // This is the shared singleton, so the same manager is used across every test.
    static std::shared_ptr<VelmoBackgroundServiceManage> manager() { return VelmoBackgroundServiceManage::sharedInstance(); }
    static void signIn()
    {
        auto user = std::make_shared<KDUserVo>();
        user->userId = "u1";
        state()->session().user = user;
    }
    // Each id is wrapped in a favourite item whose deal carries it, the form the goods upload
    // reads.
    static Value goodsOf(std::vector<std::int32_t> ids)
    {
        base::Array items;
        for (auto id : ids) {
            auto item = std::make_shared<VelmoFavoriteGoodsItem>();
            item->setDealVo(std::make_shared<VelmoDealVo>());
            item->dealVo()->dealId = id;
            items.push_back(Value(item));
        }
        return Value(std::move(items));
    }
    // Runs one task on the main thread as the queue would start it; the caller keeps it (and its
    // request) alive.
    static std::shared_ptr<VelmoBackServiceOperation> start(int flag)
    {
        auto operation = std::make_shared<VelmoBackServiceOperation>(flag);
        // Running the main loop until idle lets the task issue its request before start returns.
        operation->startTask();
        base::RunLoop::main().runUntilIdle();
        return operation;
    }
    // The cast is needed because transport() is not const.
    std::size_t requestCount() const { return const_cast<BackgroundQueueTest*>(this)->transport().requests().size(); }
};

TEST_F(BackgroundQueueTest, ATaskIsQueuedOnceUntilItHasFinished)
{
    signIn();
    // The favourites request is answered as soon as it goes out, so draining completes the task.
    transport().autoAnswer("http://user.test/cn/favorites", { 200, R"({"deals": [5, 6]})" });
    manager()->loadFavoriteDealIds();
    // The second load is dropped because the same task is still queued, and the tag list adds a
    // second task, giving 2.
    manager()->loadFavoriteDealIds();
    manager()->loadTagList();
    EXPECT_TRUE(manager()->isContainOperationFlag(1));
    EXPECT_EQ(manager()->taskCount(), 2u);

    base::drainGlobal(); // the tasks run: the request answers, the wait ends
    EXPECT_EQ(manager()->taskCount(), 0u);
    EXPECT_EQ(state()->favorites().favoriteDealIds, *base::parseJson(std::string("[5, 6]")));
    // The loaded ids are also saved for the signed-in user.
    EXPECT_EQ(VelmoConfigManage().getFavoriteDealIdsOfUser(state()->session().user), state()->favorites().favoriteDealIds);

    // Once finished, the same load can be queued again.
    manager()->loadFavoriteDealIds();
    EXPECT_EQ(manager()->taskCount(), 1u);
}

TEST_F(BackgroundQueueTest, LocalFavouritesLeaveThePhoneOnlyWhenTheServerCreatedThem)
{
    signIn();
    state()->favorites().goods = Value::emptyArray();
    // Flag 5 with no local goods finishes without sending a request.
    EXPECT_TRUE(start(5)->operationFinish());
    EXPECT_EQ(requestCount(), 0u);

    state()->favorites().goods = goodsOf({ 11, 12 });
    auto refused = start(5);
    // The ids are joined with commas, sent encoded as %2C.
    EXPECT_EQ(transport().last().bodyText(), "dealId=11%2C12");
    // A 409 finishes the task but keeps the local goods. Only the 201 below clears them and adopts
    // their ids.
    answer(409, R"({"status": 409})");
    EXPECT_TRUE(refused->operationFinish());
    EXPECT_EQ(state()->favorites().goods.count(), 2u);

    auto created = start(5);
    answer(201, R"({"status": 201})");
    EXPECT_TRUE(state()->favorites().goods.isNil());
    EXPECT_EQ(state()->favorites().favoriteDealIds, *base::parseJson(std::string("[11, 12]")));
}

TEST_F(BackgroundQueueTest, LocalShopsAreNamedByTheEndOfTheirClickUrl)
{
    signIn();
    base::Array shops;
    // A shop id is the text after the last "/" of its click URL. A trailing slash gives an empty
    // id, which is still sent, producing "778%2C".
    for (char const* url : { "http://shop.test/s/778", "http://shop.test/s/" }) {
        auto item = std::make_shared<VelmoFavoriteGoodsItem>();
        item->setDealVo(std::make_shared<VelmoDealVo>());
        item->dealVo()->shopVo = std::make_shared<VelmoShopVo>();
        item->dealVo()->shopVo->clickUrl = url;
        shops.push_back(Value(item));
    }
    state()->favorites().shops = Value(std::move(shops));
    auto operation = start(6);
    EXPECT_EQ(transport().last().bodyText(), "shopId=778%2C");
    answer(201, R"({"status": 201})");
    EXPECT_TRUE(state()->favorites().shops.isNil());
    EXPECT_EQ(state()->favorites().favoriteShopIds, *base::parseJson(std::string(R"(["778", ""])")));
}

TEST_F(BackgroundQueueTest, HomeSettingsAreStoredAndAnnouncedWhenThereAreAny)
{
    int posted = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoBackServiceOperation::operationModelDidChangeNotification,
        nullptr, [&](base::Notification const&) { ++posted; });
    auto empty = start(8);
    // An empty list is stored as an empty array and announces nothing, even a second later.
    answer(200, "[]");
    clock().advance(1);
    EXPECT_EQ(VelmoConfigManage().getOperationModel(), Value::emptyArray());
    EXPECT_EQ(posted, 0);

    auto filled = start(8);
    answer(200, R"([{"type": 1, "title": "年货节"}])");
    EXPECT_EQ(posted, 0);
    // A non-empty list is announced only once operationRefreshDelay has passed.
    clock().advance(VelmoBackServiceOperation::operationRefreshDelay);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(VelmoConfigManage().getOperationModel().count(), 1u);

    // Flag 4 still finishes when its connection fails.
    auto failed = start(4);
    failConnection();
    EXPECT_TRUE(failed->operationFinish());
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

// The role sent is the settings' user identity, not an entry of the role-name table.
TEST_F(BackgroundQueueTest, RecommendedTagsAskWithTheUsersRoleTypeAndDevice)
{
    state()->session().userRoleDict = *base::parseJson(std::string(R"({"7": "宝妈"})"));
    state()->session().userType = 3;
    auto withoutRole = start(3);
    // Without a saved identity, user_role is left out rather than sent empty.
    EXPECT_EQ(transport().last().urlText(), std::string("http://main.test/v3/tags/recommend?user_type=3&device_id=3C%3A07%3A54%3A12%3AAB%3ACD"));
    answer(200, "[]");

    ASSERT_TRUE(VelmoConfigManage().saveUserIdentity("7"));
    auto withRole = start(3);
    // After the identity "7" is saved it goes first, ahead of user_type.
    EXPECT_EQ(transport().last().urlText(), std::string("http://main.test/v3/tags/recommend?user_role=7&user_type=3&device_id=3C%3A07%3A54%3A12%3AAB%3ACD"));
    answer(200, R"([{"name": "奶粉"}])");
    EXPECT_TRUE(withRole->operationFinish());
    EXPECT_EQ(VelmoConfigManage().getTagsOfRecommend().count(), 1u);
}

TEST_F(BackgroundQueueTest, PrefetchFillsTheCacheOnceAtMostThreeAtATime)
{
    auto png = base::FileManager::readData(fixturePath("images").string() + "/rgba.png");
    ASSERT_TRUE(png);
    int finished = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoBackgroundServiceManage::downImageFinishNotification,
        nullptr, [&](base::Notification const&) { ++finished; });
    auto cache = kd::KDURLCache::sharedCache();
    // There are six calls but one URL repeats and one is empty, so four URLs are recorded and at
    // most three are in flight.
    for (char const* url : { "http://img.test/1.png", "http://img.test/2.png", "http://img.test/1.png",
             "http://img.test/3.png", "http://img.test/4.png", "" })
        manager()->downloadImage(url);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().pending().size(), 3u);
    EXPECT_EQ(manager()->imageDict().size(), 4u);

    // A valid PNG completes 1.png, and the fourth download starts, so three are still pending.
    ASSERT_TRUE(transport().respond(200, std::string(png->begin(), png->end())));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().pending().size(), 3u); // the fourth has started
    base::drainGlobal();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(cache->hasImageForURL("http://img.test/1.png", false));
    EXPECT_TRUE(cache->hasDataForURL("http://img.test/1.png"));
    // The finish notification is posted once per picture that was cached.
    EXPECT_EQ(finished, 1);

    // 2.png gets non-image data and 3.png times out, so neither is cached. Only 4.png, still
    // pending, stays in imageDict.
    ASSERT_TRUE(transport().respond(200, "<html>not a picture</html>"));
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    base::drainGlobal();
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(cache->hasImageForURL("http://img.test/2.png", true));
    EXPECT_FALSE(cache->hasImageForURL("http://img.test/3.png", true));
    EXPECT_EQ(manager()->imageDict(), std::set<std::string> { "http://img.test/4.png" });
    EXPECT_EQ(finished, 1);

    // Pictures in memory aren't fetched again; failed ones may be, and so may a downloaded
    // picture that is only on disk (a new process starts with an empty memory level).
    auto before = transport().requests().size();
    manager()->downloadImage("http://img.test/1.png");
    manager()->downloadImage("http://img.test/3.png");
    base::RunLoop::main().runUntilIdle();
    // 1.png is in memory and is skipped, while 3.png failed and is fetched again, giving one new
    // request.
    EXPECT_EQ(transport().requests().size(), before + 1);
    // Only the memory level is cleared, so 1.png, now only on disk, is requested again.
    cache->removeAll(/*fromDisk=*/false);
    manager()->downloadImage("http://img.test/1.png");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), before + 2);
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
