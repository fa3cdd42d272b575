#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/CoreDataModel.h"
#include "platform/store/Database.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Model.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using store::Context;
using store::Coordinator;
using store::FetchRequest;
using store::ManagedObject;
using store::Order;

namespace {

class ContextTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        m_coordinator = openStore(storePath());
        ASSERT_TRUE(m_coordinator->hasStore());
    }

    std::string storePath() const { return (tempRoot() / "CoreData.sqlite").string(); }
    static std::shared_ptr<Coordinator> openStore(std::string const& path)
    {
        auto coordinator = Coordinator::create(store::coreDataModel());
        coordinator->addStore(path);
        return coordinator;
    }
    std::shared_ptr<Context> newContext() { return Context::create(m_coordinator); }

    // What a fresh context finds for one equality, the committed state of the store.
    std::vector<std::shared_ptr<ManagedObject>> stored(std::string entity, std::string attribute, std::string value)
    {
        return newContext()->fetch({ std::move(entity), { { std::move(attribute), std::move(value) } } });
    }

    static std::shared_ptr<ManagedObject> insertDeal(Context& context, std::string const& dealId, std::string const& content)
    {
        auto deal = context.insertObject("VelmoDeal");
        deal->setValue("dealId", dealId);
        deal->setValue("content", base::Data(content.begin(), content.end()));
        return deal;
    }

    static std::string contentOf(ManagedObject const& deal)
    {
        auto const& data = deal.value("content").data();
        return std::string(data.begin(), data.end());
    }

    std::shared_ptr<Coordinator> m_coordinator;
};

} // namespace

TEST_F(ContextTest, SavingOneKeyTwiceKeepsOneRowWhileTwoInsertsKeepTwo)
{
    // The same fetched object changed and saved twice.
    {
        auto context = newContext();
        insertDeal(*context, "7", "first");
        ASSERT_TRUE(context->save());
        auto deal = context->fetchFirst({ "VelmoDeal", { { "dealId", "7" } } });
        ASSERT_TRUE(deal);
        for (std::string_view content : { "second", "third" }) {
            ASSERT_TRUE(deal->setValue("content", base::Data(content.begin(), content.end())));
            ASSERT_TRUE(context->save());
        }
    }
    // Replaced by deleting the stored object and inserting a new one, twice, each in its own context.
    for (auto content : { "one", "two" }) {
        auto context = newContext();
        if (auto old = context->fetchFirst({ "VelmoDeal", { { "dealId", "8" } } }))
            context->deleteObject(old);
        insertDeal(*context, "8", content);
        ASSERT_TRUE(context->save());
    }
    // The same favourite inserted twice.
    auto context = newContext();
    for (int i = 0; i < 2; ++i) {
        auto favourite = context->insertObject("VelmoDealFavorite");
        favourite->setValue("dealId", "7");
        favourite->setValue("userId", "u1");
    }
    ASSERT_TRUE(context->save());

    auto seven = stored("VelmoDeal", "dealId", "7");
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(contentOf(*seven[0]), "third");
    auto eight = stored("VelmoDeal", "dealId", "8");
    ASSERT_EQ(eight.size(), 1u);
    EXPECT_EQ(contentOf(*eight[0]), "two");
    EXPECT_EQ(stored("VelmoDealFavorite", "userId", "u1").size(), 2u);
}

TEST_F(ContextTest, UnsavedChangesStayInTheirContextUntilSaved)
{
    auto setup = newContext();
    insertDeal(*setup, "1", "kept");
    insertDeal(*setup, "2", "doomed");
    ASSERT_TRUE(setup->save());

    auto writer = newContext();
    auto reader = newContext();
    insertDeal(*writer, "3", "new");
    writer->deleteObject(writer->fetchFirst({ "VelmoDeal", { { "dealId", "2" } } }));
    writer->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } })->setValue("dealId", "10");

    auto dealIds = [](Context& context) {
        std::vector<std::string> ids;
        for (auto const& deal : context.fetch({ "VelmoDeal", {}, store::SortOrder { "dealId" } }))
            ids.push_back(deal->value("dealId").text());
        return ids;
    };
    EXPECT_EQ(dealIds(*writer), (std::vector<std::string> { "10", "3" })) << "a context sees its own changes";
    EXPECT_EQ(dealIds(*reader), (std::vector<std::string> { "1", "2" }));
    EXPECT_FALSE(writer->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } })) << "matched on its unsaved value";
    EXPECT_TRUE(writer->fetchFirst({ "VelmoDeal", { { "dealId", "10" } } }));
    EXPECT_TRUE(reader->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } }));
    EXPECT_TRUE(writer->hasChanges());

    ASSERT_TRUE(writer->save());
    EXPECT_FALSE(writer->hasChanges());
    EXPECT_EQ(dealIds(*reader), (std::vector<std::string> { "10", "3" }));
    EXPECT_TRUE(stored("VelmoDeal", "dealId", "2").empty());
}

TEST_F(ContextTest, SortsByAnAttributeAndTakesTheFirstResult)
{
    auto context = newContext();
    auto addFavourite = [&](std::string const& dealId, std::string const& userId, double updated) {
        auto favourite = context->insertObject("VelmoDealFavorite");
        favourite->setValue("dealId", dealId);
        favourite->setValue("userId", userId);
        favourite->setValue("updated", base::Date { updated });
    };
    addFavourite("1", "u1", 300);
    addFavourite("2", "u1", 100);
    addFavourite("3", "u2", 400);
    addFavourite("4", "u1", 200);
    ASSERT_TRUE(context->save());
    addFavourite("5", "u1", 250); // unsaved: still sorted into place

    auto ids = [](std::vector<std::shared_ptr<ManagedObject>> const& objects) {
        std::string result;
        for (auto const& object : objects)
            result += object->value("dealId").text();
        return result;
    };
    EXPECT_EQ(ids(context->fetch({ "VelmoDealFavorite", { { "userId", "u1" } }, store::SortOrder { "updated", Order::Descending } })), "1542");
    EXPECT_EQ(ids(context->fetch({ "VelmoDealFavorite", { { "userId", "u1" } }, store::SortOrder { "updated", Order::Ascending }, 2 })), "24");
    EXPECT_EQ(ids(context->fetch({ "VelmoDealFavorite", { { "userId", "u1" } } })), "1245") << "store order, unsaved last";

    auto first = context->fetchFirst({ "VelmoDealFavorite", { { "dealId", "4" }, { "userId", "u1" } } });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value("updated").date().seconds, 200);
    EXPECT_FALSE(context->fetchFirst({ "VelmoDealFavorite", { { "dealId", "3" }, { "userId", "u1" } } }));
}

TEST_F(ContextTest, ConfigurationValuesRoundTripIntactAcrossReopening)
{
    base::Data bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    struct Case {
        std::string key;
        base::Data value;
    };
    std::vector<Case> const cases {
        { "-99996", { '1' } },
        { "it's \"quoted\"; drop table VelmoConfig", bytes },
        { "deal_u1", {} },
    };
    auto context = newContext();
    for (auto const& c : cases) {
        auto config = context->insertObject("VelmoConfig");
        ASSERT_TRUE(config->setValue("configKey", c.key));
        ASSERT_TRUE(config->setValue("configValue", c.value));
    }
    ASSERT_TRUE(context->save());

    m_coordinator = openStore(storePath());
    ASSERT_TRUE(m_coordinator->hasStore());
    for (auto const& c : cases) {
        auto found = stored("VelmoConfig", "configKey", c.key);
        ASSERT_EQ(found.size(), 1u) << c.key;
        EXPECT_TRUE(found[0]->value("configValue").isData()) << c.key;
        EXPECT_EQ(found[0]->value("configValue").data(), c.value) << c.key;
    }
    EXPECT_TRUE(stored("VelmoConfig", "configKey", "-99995").empty());
}

TEST_F(ContextTest, AStoreThatCannotOpenFetchesNothingAndFailsSaves)
{
    auto folder = tempRoot() / "folder";
    std::filesystem::create_directory(folder);
    auto garbage = tempRoot() / "garbage.sqlite";
    std::ofstream(garbage) << std::string(4096, 'x');
    auto otherLayout = tempRoot() / "other.sqlite";
    store::Database::open(otherLayout.string())->executeUpdate("create table VelmoDeal (Z_PK INTEGER PRIMARY KEY, ZDEALID TEXT)");

    for (auto const& path : { tempRoot() / "missing" / "CoreData.sqlite", folder, garbage, otherLayout }) {
        LogCapture log;
        auto coordinator = openStore(path.string());
        EXPECT_FALSE(coordinator->hasStore()) << path;
        auto context = Context::create(coordinator);
        EXPECT_TRUE(context->fetch({ "VelmoDeal", { { "dealId", "1" } } }).empty()) << path;
        insertDeal(*context, "1", "x");
        EXPECT_FALSE(context->save()) << path;
        EXPECT_TRUE(context->hasChanges()) << path;
        EXPECT_FALSE(log.lines().empty()) << path;
    }
    auto untouched = store::Database::open(otherLayout.string())->query("select count(*) as n from VelmoDeal");
    ASSERT_TRUE(untouched.next());
    EXPECT_EQ(untouched.columnInt("n"), 0);
}

TEST_F(ContextTest, MisuseIsRefusedWithoutFailingTheContext)
{
    auto context = newContext();
    LogCapture log;
    EXPECT_TRUE(context->fetch({ "KDBHistory", { { "userId", "u1" } } }).empty());
    EXPECT_FALSE(context->insertObject("KDBHistory"));
    EXPECT_TRUE(context->fetch({ "VelmoDeal", { { "dealID", "1" } } }).empty()) << "attribute names are exact";
    EXPECT_TRUE(context->fetch({ "VelmoDeal", { { "dealId", 1 } } }).empty()) << "a number never matches text";

    auto favourite = context->insertObject("VelmoDealFavorite");
    EXPECT_FALSE(favourite->setValue("updated", 1700000000));
    EXPECT_FALSE(favourite->setValue("deal", "7")) << "relationships are declared only";
    EXPECT_TRUE(favourite->setValue("dealId", base::Value::null()));

    std::vector<std::shared_ptr<ManagedObject>> offThread { favourite };
    bool offThreadSetValue = true;
    bool offThreadSave = true;
    std::thread([&] {
        offThread = context->fetch({ "VelmoDealFavorite", {} });
        offThreadSetValue = favourite->setValue("userId", "u1");
        offThreadSave = context->save();
    }).join();
    EXPECT_TRUE(offThread.empty());
    EXPECT_FALSE(offThreadSetValue);
    EXPECT_FALSE(offThreadSave);

    EXPECT_TRUE(context->save()) << "the context still works on its own thread";
    EXPECT_EQ(context->fetch({ "VelmoDealFavorite", {} }).size(), 1u);
}

TEST_F(ContextTest, ARowChangedElsewhereSinceItWasReadFailsTheWholeSave)
{
    auto setup = newContext();
    insertDeal(*setup, "1", "original");
    ASSERT_TRUE(setup->save());

    enum class Stale { Update,
        Delete };
    for (auto stale : { Stale::Update, Stale::Delete }) {
        auto first = newContext();
        auto second = newContext();
        auto firstCopy = first->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } });
        auto secondCopy = second->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } });
        ASSERT_TRUE(firstCopy && secondCopy);
        firstCopy->setValue("content", base::Data { 'A' });
        ASSERT_TRUE(first->save());

        LogCapture log;
        if (stale == Stale::Update)
            secondCopy->setValue("content", base::Data { 'B' });
        else
            second->deleteObject(secondCopy);
        insertDeal(*second, "2", "other");
        EXPECT_FALSE(second->save());
        EXPECT_TRUE(stored("VelmoDeal", "dealId", "2").empty()) << "nothing of a failed save lands";
        EXPECT_EQ(contentOf(*stored("VelmoDeal", "dealId", "1").at(0)), "A");
    }

    // A context that reads the row after the change can delete it.
    auto third = newContext();
    third->deleteObject(third->fetchFirst({ "VelmoDeal", { { "dealId", "1" } } }));
    EXPECT_TRUE(third->save());
    EXPECT_TRUE(stored("VelmoDeal", "dealId", "1").empty());
}

TEST_F(ContextTest, FetchedObjectsStayReadableAfterTheirContextIsGone)
{
    std::shared_ptr<ManagedObject> config;
    {
        auto context = newContext();
        auto inserted = context->insertObject("VelmoConfig");
        inserted->setValue("configKey", "-999");
        inserted->setValue("configValue", base::Data { 1, 2 });
        ASSERT_TRUE(context->save());
        config = newContext()->fetchFirst({ "VelmoConfig", { { "configKey", "-999" } } });
    }
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->context());
    EXPECT_EQ(config->value("configValue").data(), (base::Data { 1, 2 }));
    EXPECT_EQ(config->dictionary().keys(), (std::vector<std::string> { "configKey", "configValue" }));
    LogCapture log;
    EXPECT_FALSE(config->setValue("configKey", "-998"));
}
