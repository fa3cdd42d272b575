/*
 * Exercises the data-access objects over the shared SQLite store: deals and shops kept once per
 * id, per-user favourites, settings under numeric keys, context isolation, and a store file whose
 * layout cannot be opened. A DAO is often built just for one call, and results are checked through
 * stored(). stored() fetches through a fresh context of the singleton, so only what reached the
 * store counts. The fixture's clock is advanced between saves so the tests can check each row's
 * updated stamp. Rows are matched by attribute values given as text, which is also how numeric ids
 * are found.
 */
#include "app/core/VelmoConfigDao.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoDealDao.h"
#include "app/core/VelmoDealFavoriteDao.h"
#include "app/core/VelmoShopDao.h"
#include "app/core/VelmoShopFavoriteDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/store/Context.h"
#include "platform/store/Database.h"
#include "platform/store/ManagedObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace app;

namespace {

class CoreDataTest : public testing_support::MirelleTest {
protected:
    // The file the singleton opens; the unopenable-store test replaces it after resetting the
    // singleton, so the next DAO opens the replaced file.
    static std::string storePath()
    {
        return base::FileManager::join(VelmoCoreDataSingleton::applicationDocumentsDirectory(), "CoreData.sqlite");
    }

    // What is saved, as a context of its own finds it.
    static std::vector<std::shared_ptr<store::ManagedObject>> stored(std::string entity,
        std::vector<std::pair<std::string, base::Value>> matching = {})
    {
        // A new context on each call sees only saved rows, never another DAO's pending changes.
        auto context = VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext();
        return context->fetch({ std::move(entity), std::move(matching) });
    }

    static std::shared_ptr<VelmoDealVo> deal(int id, std::string title)
    {
        auto made = std::make_shared<VelmoDealVo>();
        made->dealId = id;
        made->title = std::move(title);
        return made;
    }
    static std::shared_ptr<VelmoShopVo> shop(base::Value id, std::string name)
    {
        auto made = std::make_shared<VelmoShopVo>();
        made->shopId = std::move(id);
        made->name = std::move(name);
        return made;
    }
    static std::shared_ptr<KDUserVo> user(std::string id)
    {
        auto made = std::make_shared<KDUserVo>();
        made->userId = std::move(id);
        return made;
    }
};

// Titles for deals and names for any other record; a missing one reads as "?", so a vector
// comparison still fails with readable output.
template<typename T>
std::vector<std::string> namesOf(std::vector<std::shared_ptr<T>> const& records)
{
    std::vector<std::string> names;
    for (auto const& record : records) {
        if constexpr (std::is_same_v<T, VelmoDealVo>)
            names.push_back(record->title.value_or("?"));
        else
            names.push_back(record->name.value_or("?"));
    }
    return names;
}

} // namespace

TEST_F(CoreDataTest, DealsAreStoredOncePerIdAndReadBackInTheOrderAsked)
{
    // The clock value before the first save; the expected stamp below is start + 60 because the
    // clock moves 60 seconds before id 7 is saved again.
    auto start = clock().now();
    ASSERT_TRUE(VelmoDealDao().saveDeal(deal(7, "old")));
    clock().advance(60);
    ASSERT_TRUE(VelmoDealDao().saveDeal(deal(7, "it's \"new\"")));
    ASSERT_TRUE(VelmoDealDao().saveDeal(deal(8, "eight")));

    // One row for id 7: the second save replaces the first row instead of adding one.
    auto rows = stored("VelmoDeal", { { "dealId", "7" } });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->value("updated").date().seconds, start + 60);

    VelmoDealDao dao;
    // Results follow the order of the ids asked for, 8 before 7; 9 has no row and "x" and a nil
    // value match no deal, so only two names come back.
    EXPECT_EQ(namesOf(dao.getDealsByDealIds({ 8, "7", 9, "x", base::Value() })), (std::vector<std::string> { "eight", "it's \"new\"" }));
    EXPECT_TRUE(dao.getDealsByDealIds({}).empty());
    // The text "8" finds the deal saved with the integer 8.
    EXPECT_EQ(dao.getDealVoByDealId("8")->dealId, 8);

    ASSERT_TRUE(dao.deleteDeal(deal(7, "")));
    EXPECT_FALSE(dao.getDealByDealId("7"));
    EXPECT_FALSE(VelmoDealDao().getDealVoByDealId("7"));
    // Only deal 8 is left in the store.
    EXPECT_EQ(stored("VelmoDeal").size(), 1u);
    EXPECT_TRUE(dao.deleteDeal(deal(9, ""))) << "nothing to delete is no failure";
}

TEST_F(CoreDataTest, ShopsAreKeyedByTheirIdAsText)
{
    ASSERT_TRUE(VelmoShopDao().saveShop(shop(88, "first")));
    ASSERT_TRUE(VelmoShopDao().saveShop(shop(88, "second")));
    // The double 12.0 is stored under the key "12", so the text lookup below finds it.
    ASSERT_TRUE(VelmoShopDao().saveShop(shop(12.0, "twelve")));

    EXPECT_EQ(stored("VelmoShop", { { "shopId", "88" } }).size(), 1u);
    EXPECT_EQ(stored("VelmoShop", { { "shopId", "12" } }).size(), 1u) << "a whole double prints without a fraction";
    VelmoShopDao dao;
    // Order follows the request, "12" then 88; 5 has no shop and is skipped.
    EXPECT_EQ(namesOf(dao.getShopsByShopIds({ "12", 88, 5 })), (std::vector<std::string> { "twelve", "second" }));
    ASSERT_TRUE(dao.deleteShop(shop(88, "")));
    EXPECT_FALSE(dao.getShopVoByShopId("88"));
    EXPECT_TRUE(dao.getShopVoByShopId("12"));
}

TEST_F(CoreDataTest, AFavouriteIsOneRowPerItemAndUser)
{
    // One row per favourite entity. The entity and id attribute are used to plant a duplicate by
    // hand, and the lambdas wrap the DAO calls so one loop body covers both deals and shops.
    struct Kind {
        char const* entity;
        char const* idAttribute;
        char const* id;
        std::function<bool(std::shared_ptr<KDUserVo> const&)> insert;
        std::function<bool(std::shared_ptr<KDUserVo> const&)> remove;
        std::function<bool(std::optional<std::string> const&)> isStored;
        std::function<std::size_t(std::shared_ptr<KDUserVo> const&)> listed;
    };
    Kind const kinds[] = {
        { "VelmoDealFavorite", "dealId", "7",
            [](auto const& u) { return VelmoDealFavoriteDao().insertFavoriteDeal(deal(7, ""), u); },
            [](auto const& u) { return VelmoDealFavoriteDao().deleteFavoriteDeal(deal(7, ""), u); },
            [](auto const& id) { return VelmoDealFavoriteDao().getFavoriteDeal("7", id) != nullptr; },
            [](auto const& u) { return VelmoDealFavoriteDao().getFavoreiteDealsOfUser(u).size(); } },
        { "VelmoShopFavorite", "shopId", "88",
            [](auto const& u) { return VelmoShopFavoriteDao().insertFavoriteShop(shop(88, ""), u); },
            [](auto const& u) { return VelmoShopFavoriteDao().deleteFavoriteShop(shop(88, ""), u); },
            [](auto const& id) { return VelmoShopFavoriteDao().getShopFavorite("88", id) != nullptr; },
            [](auto const& u) { return VelmoShopFavoriteDao().getFavoreiteShopsOfUser(u).size(); } },
    };
    for (auto const& kind : kinds) {
        SCOPED_TRACE(kind.entity);
        auto u1 = user("u1");
        ASSERT_TRUE(kind.insert(u1));
        clock().advance(5);
        // The same item and user again, five seconds later: the one row keeps its place and takes
        // the advanced clock as its stamp.
        ASSERT_TRUE(kind.insert(u1));
        ASSERT_TRUE(kind.insert(user("u2")));
        // A null user is accepted like any other insert.
        ASSERT_TRUE(kind.insert(nullptr));

        auto rows = stored(kind.entity, { { "userId", "u1" } });
        ASSERT_EQ(rows.size(), 1u) << "saving a favourite again does not store it twice";
        EXPECT_EQ(rows[0]->value("updated").date().seconds, clock().now());
        EXPECT_TRUE(kind.isStored(std::nullopt)) << "nobody signed in: a row without a user";

        // An older store may hold the same pair twice; removing the favourite removes both.
        auto context = VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext();
        // Planted through a raw context and saved directly, so the DAO's own check for an existing
        // pair is not involved.
        auto duplicate = context->insertObject(kind.entity);
        duplicate->setValue(kind.idAttribute, kind.id);
        duplicate->setValue("userId", "u1");
        ASSERT_TRUE(context->save());

        // One removal for u1 clears both of its rows and leaves u2's row in place.
        ASSERT_TRUE(kind.remove(u1));
        EXPECT_FALSE(kind.isStored("u1"));
        EXPECT_TRUE(kind.isStored("u2"));

        // The capture is created before the call so the line logged while listing is caught.
        LogCapture log;
        EXPECT_EQ(kind.listed(user("u2")), 0u) << "the list reads an entity the store lacks";
        EXPECT_TRUE(log.contains("KDBHistory"));
    }
}

TEST_F(CoreDataTest, SettingsLiveUnderTheirKeyAsText)
{
    struct Case {
        int key;
        std::string keyText;
        std::string value;
    };
    // Negative keys; the third value holds quotes, a semicolon and dashes and must come back as
    // exactly the same bytes, and the second is empty data.
    Case const cases[] = {
        { -99996, "-99996", "1" },
        { -999, "-999", "" },
        { -100000, "-100000", "it's \"6\"; drop table VelmoConfig; --" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(VelmoConfigDao::stringKey(c.key), c.keyText);
        // Each key is saved twice, first with 'x' and then with the real value; one row per key
        // remains and it holds the second value.
        ASSERT_TRUE(VelmoConfigDao().saveConfig(c.key, base::Data { 'x' }));
        ASSERT_TRUE(VelmoConfigDao().saveConfig(c.key, base::Data(c.value.begin(), c.value.end())));
    }
    VelmoConfigDao dao;
    for (auto const& c : cases) {
        EXPECT_EQ(stored("VelmoConfig", { { "configKey", c.keyText } }).size(), 1u) << c.keyText;
        auto config = dao.getConfigWithKey(c.keyText);
        ASSERT_TRUE(config) << c.keyText;
        EXPECT_EQ(config->value("configValue").data(), base::Data(c.value.begin(), c.value.end())) << c.keyText;
        // Lookup by number and by text return the same object, since one DAO's context hands out
        // one object per stored row.
        EXPECT_EQ(dao.getConfig(c.key), config) << "one stored row is one object in a context";
    }
    // Deleting by the text "-999" removes only that key; -99996 is still found afterwards.
    ASSERT_TRUE(dao.deleteConfig("-999"));
    EXPECT_FALSE(VelmoConfigDao().getConfig(-999));
    EXPECT_TRUE(VelmoConfigDao().getConfig(-99996));
}

TEST_F(CoreDataTest, UnsavedChangesOfOneDaoStayInvisibleToAnother)
{
    // Saved first so the deletion below has a stored row to remove.
    ASSERT_TRUE(VelmoConfigDao().saveConfigWithKey("shop_u1", base::Data { '1' }));
    VelmoDealDao writer;
    // Inserted into the writer's own context and not saved yet.
    auto pending = writer.managedObjectContext()->insertObject("VelmoDeal");
    pending->setValue("dealId", "5");
    VelmoConfigDao configWriter;
    configWriter.managedObjectContext()->deleteObject(configWriter.getConfigWithKey("shop_u1"));

    // Before either save, each DAO's own context sees its pending change, while fresh DAOs see
    // neither the new deal nor the deletion.
    EXPECT_TRUE(writer.getDealByDealId("5")) << "a context sees its own changes";
    EXPECT_FALSE(VelmoDealDao().getDealByDealId("5"));
    EXPECT_TRUE(VelmoConfigDao().getConfigWithKey("shop_u1"));

    // Only after both saves do fresh contexts see the new deal and miss the deleted setting.
    ASSERT_TRUE(writer.managedObjectContext()->save());
    ASSERT_TRUE(configWriter.managedObjectContext()->save());
    EXPECT_TRUE(VelmoDealDao().getDealByDealId("5"));
    EXPECT_FALSE(VelmoConfigDao().getConfigWithKey("shop_u1"));
}

TEST_F(CoreDataTest, AStoreThatCannotBeOpenedFindsNothingAndReportsEverySave)
{
    using Make = std::function<void(std::string const&)>;
    struct Case {
        char const* name;
        Make make;
    };
    Case const cases[] = {
        { "another layout", [](auto const& path) {
             // A table with the entity's name but a different layout, so the store cannot be
             // opened over this file.
             store::Database::open(path)->executeUpdate("create table VelmoDeal (Z_PK INTEGER PRIMARY KEY, ZDEALID TEXT)");
         } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so the next use opens the replaced file instead of keeping the store already open.
        VelmoCoreDataSingleton::resetForTesting();
        std::filesystem::remove_all(storePath());
        c.make(storePath());

        LogCapture log;
        VelmoDealDao deals;
        // Every save, insert and delete returns false and every read finds nothing; the failed
        // saves log "was not saved".
        EXPECT_FALSE(deals.saveDeal(deal(7, "x")));
        EXPECT_FALSE(deals.getDealVoByDealId("7"));
        EXPECT_TRUE(deals.getDealsByDealIds({ 7 }).empty());
        EXPECT_FALSE(deals.deleteDeal(deal(7, "x")));
        EXPECT_FALSE(VelmoShopDao().saveShop(shop(1, "x")));
        EXPECT_FALSE(VelmoDealFavoriteDao().insertFavoriteDeal(deal(7, "x"), user("u1")));
        EXPECT_FALSE(VelmoShopFavoriteDao().deleteFavoriteShop(shop(1, "x"), user("u1")));
        VelmoConfigDao config;
        EXPECT_FALSE(config.saveConfig(-99996, { '1' }));
        EXPECT_FALSE(config.getConfig(-99996));
        EXPECT_TRUE(log.contains("was not saved"));
    }
}
