/*
 * Tests VelmoUserModel's favourite operations (addFavorite, deleteFavorite, addShopConcern and
 * deleteShopConcern) against the real singletons and the on-disk store. Each operation takes a
 * params dictionary holding a deal or shop object, plus a completion callback and a failure
 * callback. The fixture's call helper records what each callback got and whether it ran before the
 * operation returned. Checks then read back four places: the in-memory id lists in
 * VelmoDataModelSingleton, the per-user lists in VelmoConfigManage, the link rows in the favourite
 * DAOs, and the batches queued on the user's VelmoFavoriteModel. Cases that need a fresh start
 * reset both singletons and delete CoreData.sqlite before signing in again.
 */
#include "app/account/favourites/VelmoUserModel.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoDealDao.h"
#include "app/core/VelmoDealFavoriteDao.h"
#include "app/core/VelmoShopDao.h"
#include "app/core/VelmoShopFavoriteDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/store/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using app::KDUserVo;
using app::VelmoDataModelSingleton;
using app::VelmoFavoriteModel;
using app::VelmoUserModel;
using base::Value;

namespace {

// Builds a deal with only its id and a title derived from it. For example, deal(5) is titled "deal
// 5", and the first test reads that title back from the deal store.
std::shared_ptr<app::VelmoDealVo> deal(std::int32_t id)
{
    auto made = std::make_shared<app::VelmoDealVo>();
    made->dealId = id;
    made->title = "deal " + std::to_string(id);
    return made;
}

// Shop counterpart of deal: only shopId and a name derived from the id are set, so shop(7) is
// named "shop 7".
std::shared_ptr<app::VelmoShopVo> shop(std::int64_t id)
{
    auto made = std::make_shared<app::VelmoShopVo>();
    made->shopId = id;
    made->name = "shop " + std::to_string(id);
    return made;
}

Value json(char const* text)
{
    // A null text stands for an absent value and gives a default Value, which the case tables use
    // for "no list" and "no batch". The parse result is dereferenced directly, so every non-null
    // text here must be valid JSON.
    return text ? *base::parseJson(std::string(text)) : Value();
}

// What one call of a callback operation gave.
struct Answer {
    // Kept as a count rather than a flag, so a test can tell one completion from a completion that
    // ran twice.
    int completions = 0;
    Value reply;
    // Stays empty unless the failure callback ran; then it holds that error's errorCode.
    std::optional<int> errorCode;
    // Set by whichever callback ran last, by comparing against call's returned flag. True means
    // that callback ran inside the operation call itself.
    bool answeredBeforeReturn = false;
};

// Gives each test a fresh VelmoUserModel and helpers that sign a user in through the session
// singleton and look up that user's queue object.
class UserModelTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        m_model = VelmoUserModel::make<VelmoUserModel>();
    }

    static std::shared_ptr<KDUserVo> signIn(std::string id)
    {
        auto user = std::make_shared<KDUserVo>();
        user->userId = std::move(id);
        // Only the session's user is replaced. Operations made after this act for the new id,
        // which is how the per-user test switches from u1 to u2.
        VelmoDataModelSingleton::sharedInstance()->session().user = user;
        return user;
    }

    static std::shared_ptr<VelmoFavoriteModel> synchroniserOf(std::string const& userId)
    {
        // Looks the user's VelmoFavoriteModel up in favoriteModelDict by user id. Tests assert the
        // result is non-null to show that an operation created the queue.
        return VelmoDataModelSingleton::sharedInstance()->favorites().favoriteModelDict.get(userId).objectAs<VelmoFavoriteModel>();
    }

public:
    using Operation = void (VelmoUserModel::*)(Value const&, VelmoUserModel::Completion, VelmoUserModel::Failure);

    // Both callbacks capture a local Answer by reference and fill it in. The returned flag becomes
    // true only once the operation has come back, so a callback that runs during the call records
    // answeredBeforeReturn as true.
    Answer call(Operation operation, Value const& params)
    {
        Answer answer;
        bool returned = false;
        (m_model.get()->*operation)(
            params,
            [&](Value const& reply) {
                ++answer.completions;
                answer.reply = reply;
                answer.answeredBeforeReturn = !returned;
            },
            [&](kd::KDErrorDescription const& error) {
                answer.errorCode = error.errorCode;
                answer.answeredBeforeReturn = !returned;
            });
        returned = true;
        return answer;
    }
    // Wraps the object under the "deal" key, the shape the deal operations read; the shop helpers
    // use the "shop" key instead.
    Answer addDeal(std::int32_t id) { return call(&VelmoUserModel::addFavorite, Value(base::Dictionary { { "deal", deal(id) } })); }
    Answer deleteDeal(std::int32_t id) { return call(&VelmoUserModel::deleteFavorite, Value(base::Dictionary { { "deal", deal(id) } })); }
    Answer addShop(std::int64_t id) { return call(&VelmoUserModel::addShopConcern, Value(base::Dictionary { { "shop", shop(id) } })); }
    Answer deleteShop(std::int64_t id) { return call(&VelmoUserModel::deleteShopConcern, Value(base::Dictionary { { "shop", shop(id) } })); }

protected:
    std::shared_ptr<VelmoUserModel> m_model;
};

} // namespace

// Checks ordering: the completion runs while the synchroniser still has no add batch, and the deal
// is queued only afterwards, ending up as [5] in the batch under currentDealKey.
TEST_F(UserModelTest, AddingADealAnswersAtOnceAndOnlyThenQueuesIt)
{
    auto user = signIn("u1");
    auto synchroniser = std::make_shared<VelmoFavoriteModel>();
    // Installs the queue object ahead of time so the completion can inspect it; without an entry
    // the model creates one itself, as the table test shows.
    VelmoDataModelSingleton::sharedInstance()->favorites().favoriteModelDict = Value(base::Dictionary { { "u1", synchroniser } });

    // Starts true, so a completion that never ran fails the EXPECT_FALSE below instead of passing
    // it.
    bool queuedWhenAnswered = true;
    m_model->addFavorite(
        Value(base::Dictionary { { "deal", deal(5) } }),
        [&](Value const& reply) {
            EXPECT_EQ(reply, json(R"({"status": 201})"));
            queuedWhenAnswered = !synchroniser->addDealsFavoriteDict().isNil();
        },
        [](auto const&) { ADD_FAILURE() << "no failure expected"; });

    EXPECT_FALSE(queuedWhenAnswered);
    // currentDealKey names the batch the latest deal change went to; it must be set before that
    // batch can be read.
    ASSERT_TRUE(synchroniser->currentDealKey());
    EXPECT_EQ(synchroniser->addDealsFavoriteDict().get(*synchroniser->currentDealKey()), json("[5]"));

    // The phone holds the favourite everywhere it is kept.
    EXPECT_EQ(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds, json("[5]"));
    // The same list must also be in the user's settings, with a link row keyed by the deal id text
    // and the user id, and the deal itself stored with its title.
    EXPECT_EQ(app::VelmoConfigManage().getFavoriteDealIdsOfUser(user), json("[5]"));
    EXPECT_TRUE(app::VelmoDealFavoriteDao().getFavoriteDeal("5", "u1"));
    auto stored = app::VelmoDealDao().getDealVoByDealId("5");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "deal 5");
}

// Each case replays its add and delete steps from an empty store, then compares every place a
// favourite is kept with the case's expectations.
TEST_F(UserModelTest, FavouritesAddedAndRemovedAreListedStoredAndQueued)
{
    enum Step { AddDeal,
        DeleteDeal,
        AddShop,
        DeleteShop };
    struct Case {
        char const* name;
        std::vector<std::pair<Step, int>> steps;
        char const* dealIds; // app state and settings alike; nullptr: no list
        char const* shopIds;
        // Ids that must have a link row. Every id in the probed set (1, 2, 3, 7, 8) that is absent
        // from this list must have none.
        std::vector<int> linkedDeals;
        std::vector<int> linkedShops;
        char const* queuedDealAdds; // the current batch; nullptr: no batch
        char const* queuedDealDeletes;
        char const* queuedShopAdds;
        char const* queuedShopDeletes;
    } const cases[] = {
        { "deals added", { { AddDeal, 1 }, { AddDeal, 2 } }, "[1, 2]", nullptr, { 1, 2 }, {}, "[1, 2]", nullptr, nullptr, nullptr },
        { "a deal added twice is listed twice, queued once", { { AddDeal, 1 }, { AddDeal, 1 } }, "[1, 1]", nullptr, { 1 }, {},
            "[1]", nullptr, nullptr, nullptr },
        { "one removal takes out every entry", { { AddDeal, 1 }, { AddDeal, 2 }, { AddDeal, 1 }, { DeleteDeal, 1 } }, "[2]", nullptr,
            { 2 }, {}, "[2]", "[1]", nullptr, nullptr },
        { "removing a deal never added", { { DeleteDeal, 3 } }, nullptr, nullptr, {}, {}, nullptr, "[3]", nullptr, nullptr },
        { "shops added and removed", { { AddShop, 7 }, { AddShop, 8 }, { DeleteShop, 7 } }, nullptr, "[8]", {}, { 8 },
            nullptr, nullptr, "[7, 8]", "[7]" },
        { "deals and shops apart", { { AddDeal, 7 }, { AddShop, 7 }, { DeleteDeal, 7 } }, "[]", "[7]", {}, { 7 },
            "[]", "[7]", "[7]", nullptr },
    };
    // Worked case: adding 1, 2 and 1 lists [1, 2, 1] but batches [1, 2]. Deleting 1 then removes
    // both list entries, leaving [2]; it drops 1 from the add batch, queues it in the delete batch
    // and removes its link row. In the last case, deal 7 added then removed leaves an empty list
    // [] rather than no list.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Singletons are reset and the database file is deleted before signing in, so lists,
        // batches and rows from the previous case cannot carry over.
        VelmoDataModelSingleton::resetForTesting();
        app::VelmoCoreDataSingleton::resetForTesting();
        std::filesystem::remove(base::FileManager::join(app::VelmoCoreDataSingleton::applicationDocumentsDirectory(), "CoreData.sqlite"));
        auto user = signIn("u1");

        for (auto [step, id] : c.steps) {
            Answer answer = step == AddDeal ? addDeal(id) : step == DeleteDeal ? deleteDeal(id)
                : step == AddShop                                              ? addShop(id)
                                                                               : deleteShop(id);
            // Every step must complete exactly once, with no error and before returning, even
            // removing a deal that was never added.
            EXPECT_EQ(answer.completions, 1);
            EXPECT_EQ(answer.errorCode, std::nullopt);
            EXPECT_TRUE(answer.answeredBeforeReturn);
        }

        auto state = VelmoDataModelSingleton::sharedInstance();
        EXPECT_EQ(state->favorites().favoriteDealIds, json(c.dealIds));
        EXPECT_EQ(state->favorites().favoriteShopIds, json(c.shopIds));
        app::VelmoConfigManage settings;
        EXPECT_EQ(settings.getFavoriteDealIdsOfUser(user), json(c.dealIds));
        EXPECT_EQ(settings.getFavoriteShopIdsOfUser(user), json(c.shopIds));
        // Probes every id the cases use, so a stray link row is caught as surely as a missing one.
        for (int id : { 1, 2, 3, 7, 8 }) {
            bool dealLinked = std::count(c.linkedDeals.begin(), c.linkedDeals.end(), id) > 0;
            bool shopLinked = std::count(c.linkedShops.begin(), c.linkedShops.end(), id) > 0;
            EXPECT_EQ(app::VelmoDealFavoriteDao().getFavoriteDeal(std::to_string(id), "u1") != nullptr, dealLinked) << id;
            EXPECT_EQ(app::VelmoShopFavoriteDao().getShopFavorite(std::to_string(id), "u1") != nullptr, shopLinked) << id;
        }

        auto synchroniser = synchroniserOf("u1");
        ASSERT_TRUE(synchroniser) << "a user without a queue gets one";
        // With no current key there is no batch, and the default Value returned then equals
        // json(nullptr).
        auto queued = [](Value const& batches, std::optional<std::string> const& key) {
            return key ? batches.get(*key) : Value();
        };
        // Deal adds and deletes share currentDealKey and shop ones share currentShopKey, so an add
        // and a delete from one run are read under the same key.
        EXPECT_EQ(queued(synchroniser->addDealsFavoriteDict(), synchroniser->currentDealKey()), json(c.queuedDealAdds));
        EXPECT_EQ(queued(synchroniser->deleteDealsFavoriteDict(), synchroniser->currentDealKey()), json(c.queuedDealDeletes));
        EXPECT_EQ(queued(synchroniser->addShopsFavoriteDict(), synchroniser->currentShopKey()), json(c.queuedShopAdds));
        EXPECT_EQ(queued(synchroniser->deleteShopsFavoriteDict(), synchroniser->currentShopKey()), json(c.queuedShopDeletes));
    }

    // A removed favourite's records stay in their stores.
    EXPECT_TRUE(app::VelmoDealDao().getDealVoByDealId("7"));
    // These checks run after the loop and so see the last case's store, where deal 7 was added
    // then removed and shop 7 was added.
    EXPECT_TRUE(app::VelmoShopDao().getShopVoByShopId("7"));
}

// u1 adds deal 1; then u2 signs in, adds 2 and removes 1. The removal must leave u1's list, link
// row and queue alone, and each user must get a distinct queue object.
TEST_F(UserModelTest, EachUserKeepsListsAndAQueueOfTheirOwn)
{
    auto first = signIn("u1");
    addDeal(1);
    auto second = signIn("u2");
    // signIn replaces only the session user and leaves this shared list as it was, so it is
    // emptied here to start u2 with no favourites.
    VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds = {};
    addDeal(2);
    deleteDeal(1);

    app::VelmoConfigManage settings;
    EXPECT_EQ(settings.getFavoriteDealIdsOfUser(first), json("[1]"));
    EXPECT_EQ(settings.getFavoriteDealIdsOfUser(second), json("[2]"));
    EXPECT_TRUE(app::VelmoDealFavoriteDao().getFavoriteDeal("1", "u1"));
    EXPECT_FALSE(app::VelmoDealFavoriteDao().getFavoriteDeal("2", "u1"));
    ASSERT_TRUE(synchroniserOf("u1") && synchroniserOf("u2"));
    EXPECT_NE(synchroniserOf("u1"), synchroniserOf("u2"));
    auto queued = synchroniserOf("u1")->deleteDealsFavoriteDict();
    EXPECT_TRUE(queued.isNil()) << "u2's removal is not queued for u1";
}

// Every case must fail synchronously with the given code and never complete. The preset [5] lists
// must stay as they were, no queue may be created, and no deal or link row may be stored.
TEST_F(UserModelTest, RefusesWhenNobodyIsSignedInOrNothingCanBeStored)
{
    // A file whose deal table refuses every row: nothing can be stored in it.
    auto makeStoreThatRefusesRows = [](std::string const& path) {
        // CHECK (0) fails for every row, so the file opens but any insert into the deal table is
        // refused.
        store::Database::open(path)->executeUpdate("create table VelmoDeal (Z_PK INTEGER PRIMARY KEY, ZDEALID TEXT CHECK (0))");
    };
    auto storePath = base::FileManager::join(app::VelmoCoreDataSingleton::applicationDocumentsDirectory(), "CoreData.sqlite");
    struct Case {
        char const* name;
        std::function<void()> arrange;
        std::function<Answer(UserModelTest&)> act;
        int errorCode;
    } const cases[] = {
        { "signed out", [] { VelmoDataModelSingleton::sharedInstance()->session().user = nullptr; },
            [](UserModelTest& t) { return t.addDeal(5); }, VelmoUserModel::errorSignInNeeded },
        { "a user without an id", [] { VelmoDataModelSingleton::sharedInstance()->session().user = std::make_shared<KDUserVo>(); },
            [](UserModelTest& t) { return t.deleteShop(5); }, VelmoUserModel::errorSignInNeeded },
        { "no deal given", [] { signIn("u1"); },
            [](UserModelTest& t) { return t.call(&VelmoUserModel::addFavorite, Value(base::Dictionary { { "shop", shop(5) } })); },
            VelmoUserModel::errorNotSaved },
        { "a shop without an id", [] { signIn("u1"); },
            [](UserModelTest& t) { return t.call(&VelmoUserModel::addShopConcern, Value(base::Dictionary { { "shop", std::make_shared<app::VelmoShopVo>() } })); },
            VelmoUserModel::errorNotSaved },
        { "a store that can't be opened, adding", [&] { signIn("u1"); makeStoreThatRefusesRows(storePath); },
            [](UserModelTest& t) { return t.addDeal(5); }, VelmoUserModel::errorNotSaved },
        { "a store that can't be opened, removing", [&] { signIn("u1"); makeStoreThatRefusesRows(storePath); },
            [](UserModelTest& t) { return t.deleteShop(5); }, VelmoUserModel::errorNotSaved },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        VelmoDataModelSingleton::resetForTesting();
        auto state = VelmoDataModelSingleton::sharedInstance();
        app::VelmoCoreDataSingleton::resetForTesting();
        // The file is removed before arrange runs, so the refusing-store cases create it holding
        // only the refusing table.
        std::filesystem::remove_all(storePath);
        // Preset lists give the checks below values that a refused operation must leave unchanged.
        state->favorites().favoriteDealIds = json("[5]");
        state->favorites().favoriteShopIds = json("[5]");
        c.arrange();

        LogCapture log;
        auto answer = c.act(*this);
        EXPECT_EQ(answer.completions, 0);
        EXPECT_EQ(answer.errorCode, c.errorCode);
        EXPECT_TRUE(answer.answeredBeforeReturn);
        EXPECT_EQ(state->favorites().favoriteDealIds, json("[5]"));
        EXPECT_EQ(state->favorites().favoriteShopIds, json("[5]"));
        EXPECT_TRUE(state->favorites().favoriteModelDict.isNil()) << "nothing queued";
        EXPECT_FALSE(app::VelmoDealDao().getDealVoByDealId("5")) << "nothing stored";
        EXPECT_FALSE(app::VelmoDealFavoriteDao().getFavoriteDeal("5", std::nullopt));
    }
}

// Each case first stores some deals, then makes one table refuse every write. The next operation
// must fail with errorNotSaved and leave the lists, settings, link rows and queue as they were
// before it.
TEST_F(UserModelTest, AWriteThatFailsHalfwayLeavesTheStoresAgreeing)
{
    struct Case {
        char const* name;
        std::vector<std::int32_t> added;
        char const* refusedTable; // every later write to it fails
        std::function<Answer(UserModelTest&)> act;
        char const* ids;
        bool dealTwoLinked;
    } const cases[] = {
        { "the link of an added deal", { 1 }, "VelmoDealFavorite", [](UserModelTest& t) { return t.addDeal(2); }, "[1]", false },
        { "the list after a removed deal", { 1, 2 }, "VelmoConfig", [](UserModelTest& t) { return t.deleteDeal(2); }, "[1, 2]", true },
    };
    auto storePath = base::FileManager::join(app::VelmoCoreDataSingleton::applicationDocumentsDirectory(), "CoreData.sqlite");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        VelmoDataModelSingleton::resetForTesting();
        app::VelmoCoreDataSingleton::resetForTesting();
        std::filesystem::remove(storePath);
        auto user = signIn("u1");
        for (auto id : c.added)
            ASSERT_EQ(addDeal(id).completions, 1);
        // A snapshot of the add batches taken before the failing call; it is compared afterwards
        // to show nothing new was queued.
        auto const queuedAdds = synchroniserOf("u1")->addDealsFavoriteDict();
        // Opened after the adds, so the store file and its tables exist when the triggers are
        // created.
        auto database = store::Database::open(storePath);
        // One BEFORE trigger per kind of write. RAISE(ABORT) aborts the statement, so every
        // insert, update or delete on that table fails while reads still work.
        for (char const* event : { "INSERT", "UPDATE", "DELETE" }) {
            ASSERT_TRUE(database->executeUpdate(std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event + " ON "
                + c.refusedTable + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }

        LogCapture log;
        auto answer = c.act(*this);
        EXPECT_EQ(answer.completions, 0);
        EXPECT_EQ(answer.errorCode, VelmoUserModel::errorNotSaved);
        EXPECT_EQ(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds, json(c.ids));
        EXPECT_EQ(app::VelmoConfigManage().getFavoriteDealIdsOfUser(user), json(c.ids));
        EXPECT_TRUE(app::VelmoDealFavoriteDao().getFavoriteDeal("1", "u1"));
        EXPECT_EQ(app::VelmoDealFavoriteDao().getFavoriteDeal("2", "u1") != nullptr, c.dealTwoLinked);
        EXPECT_EQ(synchroniserOf("u1")->addDealsFavoriteDict(), queuedAdds) << "nothing queued";
        EXPECT_TRUE(synchroniserOf("u1")->deleteDealsFavoriteDict().isNil());
    }
}
