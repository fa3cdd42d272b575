/*
 * Exercises the object store end to end. Each test opens a store file through a Coordinator built
 * from one shared three-entity model, works through one or more Contexts on it, and checks
 * committed rows with a fresh Context. Changes stay in the Context that made them until save()
 * writes them, so tests often pair a writing Context with a reading one. Later tests cover stores
 * that fail to open or are damaged, calls from the wrong thread or with wrong names and types,
 * rows changed by another Context between read and save, and objects that outlive their Context.
 */
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/Database.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Model.h"
#include "tests/support/LogCapture.h"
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

// Short aliases so the model below reads as pairs of name and type.
constexpr auto text = store::AttributeType::Text;
constexpr auto date = store::AttributeType::Date;
constexpr auto binary = store::AttributeType::Binary;

// Notes with a body, links from an owner to a note, and named settings.
store::Model testModel()
{
    // Three entities, each a name, its attributes and its relationships; only Link declares one, a
    // "note" relationship to Note, which the misuse test shows cannot be set as a value.
    return { {
        { "Note", { { "noteId", text }, { "body", binary }, { "updated", date } }, {} },
        { "Link", { { "noteId", text }, { "owner", text }, { "updated", date } }, { { "note", "Note" } } },
        { "Setting", { { "name", text }, { "value", binary } }, {} },
    } };
}

// Each test gets a store file under its own temporary root, opened before the test body runs.
class ContextTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The assert here stops the test if the file could not become a store, so no test body
        // runs against a coordinator without one.
        m_coordinator = openStore(storePath());
        ASSERT_TRUE(m_coordinator->hasStore());
    }

    std::string storePath() const { return (tempRoot() / "notes.sqlite").string(); }
    static std::shared_ptr<Coordinator> openStore(std::string const& path)
    {
        auto coordinator = Coordinator::create(testModel());
        coordinator->addStore(path);
        return coordinator;
    }
    // Every call makes a separate context on the shared coordinator, so two calls give views that
    // do not see each other's unsaved changes.
    std::shared_ptr<Context> newContext() { return Context::create(m_coordinator); }

    // What a fresh context finds for one equality, the committed state of the store.
    std::vector<std::shared_ptr<ManagedObject>> stored(std::string entity, std::string attribute, std::string value)
    {
        // A context made only for this call holds no pending changes, so it returns just what
        // earlier saves committed; the match is exact on one attribute.
        return newContext()->fetch({ std::move(entity), { { std::move(attribute), std::move(value) } } });
    }

    static std::shared_ptr<ManagedObject> insertNote(Context& context, std::string const& noteId, std::string const& content)
    {
        auto note = context.insertObject("Note");
        note->setValue("noteId", noteId);
        // Bodies are stored as bytes, not text, matching the Binary type in the model.
        note->setValue("body", base::Data(content.begin(), content.end()));
        return note;
    }

    static std::string bodyOf(ManagedObject const& note)
    {
        // Reads the body as bytes and turns them back into a string, the inverse of insertNote.
        auto const& data = note.value("body").data();
        return std::string(data.begin(), data.end());
    }

    std::shared_ptr<Coordinator> m_coordinator;
};

} // namespace

TEST_F(ContextTest, SavingOneKeyTwiceKeepsOneRowWhileTwoInsertsKeepTwo)
{
    // The same fetched object changed and saved twice.
    {
        // Insert, save, then fetch the same note back, so the two later saves update the fetched
        // row in place.
        auto context = newContext();
        insertNote(*context, "7", "first");
        ASSERT_TRUE(context->save());
        auto note = context->fetchFirst({ "Note", { { "noteId", "7" } } });
        ASSERT_TRUE(note);
        for (std::string_view content : { "second", "third" }) {
            ASSERT_TRUE(note->setValue("body", base::Data(content.begin(), content.end())));
            ASSERT_TRUE(context->save());
        }
    }
    // Replaced by deleting the stored object and inserting a new one, twice, each in its own context.
    for (auto content : { "one", "two" }) {
        auto context = newContext();
        // Only the second pass finds a stored note "8" to delete; the first pass inserts into a
        // store without one.
        if (auto old = context->fetchFirst({ "Note", { { "noteId", "8" } } }))
            context->deleteObject(old);
        insertNote(*context, "8", content);
        ASSERT_TRUE(context->save());
    }
    // The same link inserted twice.
    auto context = newContext();
    // Links carry no unique key, so two identical inserts in one save stay two rows.
    for (int i = 0; i < 2; ++i) {
        auto link = context->insertObject("Link");
        link->setValue("noteId", "7");
        link->setValue("owner", "ann");
    }
    ASSERT_TRUE(context->save());

    // Expected: one note "7" with the last body saved, one note "8" with the second pass's body,
    // and both links.
    auto seven = stored("Note", "noteId", "7");
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(bodyOf(*seven[0]), "third");
    auto eight = stored("Note", "noteId", "8");
    ASSERT_EQ(eight.size(), 1u);
    EXPECT_EQ(bodyOf(*eight[0]), "two");
    EXPECT_EQ(stored("Link", "owner", "ann").size(), 2u);
}

TEST_F(ContextTest, UnsavedChangesStayInTheirContextUntilSaved)
{
    auto setup = newContext();
    insertNote(*setup, "1", "kept");
    insertNote(*setup, "2", "doomed");
    ASSERT_TRUE(setup->save());

    auto writer = newContext();
    auto reader = newContext();
    insertNote(*writer, "3", "new");
    writer->deleteObject(writer->fetchFirst({ "Note", { { "noteId", "2" } } }));
    // Renaming a fetched note's noteId is an unsaved update that the reader must not see.
    writer->fetchFirst({ "Note", { { "noteId", "1" } } })->setValue("noteId", "10");

    // Sorting by noteId compares text, so "10" comes before "3".
    auto noteIds = [](Context& context) {
        std::vector<std::string> ids;
        for (auto const& note : context.fetch({ "Note", {}, store::SortOrder { "noteId" } }))
            ids.push_back(note->value("noteId").text());
        return ids;
    };
    // The writer's view applies all three unsaved changes: 2 is gone, 1 is now 10, and 3 is new.
    EXPECT_EQ(noteIds(*writer), (std::vector<std::string> { "10", "3" })) << "a context sees its own changes";
    EXPECT_EQ(noteIds(*reader), (std::vector<std::string> { "1", "2" }));
    EXPECT_FALSE(writer->fetchFirst({ "Note", { { "noteId", "1" } } })) << "matched on its unsaved value";
    EXPECT_TRUE(writer->fetchFirst({ "Note", { { "noteId", "10" } } }));
    EXPECT_TRUE(reader->fetchFirst({ "Note", { { "noteId", "1" } } }));
    EXPECT_TRUE(writer->hasChanges());

    // After the save, the reader, which fetched before it, sees the committed rows on its next
    // fetch, and the deleted note is gone from the store.
    ASSERT_TRUE(writer->save());
    EXPECT_FALSE(writer->hasChanges());
    EXPECT_EQ(noteIds(*reader), (std::vector<std::string> { "10", "3" }));
    EXPECT_TRUE(stored("Note", "noteId", "2").empty());
}

TEST_F(ContextTest, SortsByAnAttributeAndTakesTheFirstResult)
{
    auto context = newContext();
    // Each link's updated date is a plain seconds value, so the sort orders below can be traced by
    // hand.
    auto addLink = [&](std::string const& noteId, std::string const& owner, double updated) {
        auto link = context->insertObject("Link");
        link->setValue("noteId", noteId);
        link->setValue("owner", owner);
        link->setValue("updated", base::Date { updated });
    };
    addLink("1", "ann", 300);
    addLink("2", "ann", 100);
    addLink("3", "bob", 400);
    addLink("4", "ann", 200);
    ASSERT_TRUE(context->save());
    // Inserted after the save, so it exists only in this context, yet it takes part in every fetch
    // below.
    addLink("5", "ann", 250); // unsaved: still sorted into place

    auto ids = [](std::vector<std::shared_ptr<ManagedObject>> const& objects) {
        std::string result;
        for (auto const& object : objects)
            result += object->value("noteId").text();
        return result;
    };
    // Ann's links by updated: 1 at 300, 5 at 250, 4 at 200, 2 at 100, giving "1542". Ascending
    // with a limit of 2 keeps 2 at 100 and 4 at 200, giving "24".
    EXPECT_EQ(ids(context->fetch({ "Link", { { "owner", "ann" } }, store::SortOrder { "updated", Order::Descending } })), "1542");
    EXPECT_EQ(ids(context->fetch({ "Link", { { "owner", "ann" } }, store::SortOrder { "updated", Order::Ascending }, 2 })), "24");
    EXPECT_EQ(ids(context->fetch({ "Link", { { "owner", "ann" } } })), "1245") << "store order, unsaved last";

    // Several equalities must all hold: link 3 belongs to bob, so pairing it with ann finds
    // nothing.
    auto first = context->fetchFirst({ "Link", { { "noteId", "4" }, { "owner", "ann" } } });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value("updated").date().seconds, 200);
    EXPECT_FALSE(context->fetchFirst({ "Link", { { "noteId", "3" }, { "owner", "ann" } } }));
}

TEST_F(ContextTest, SettingValuesRoundTripIntactAcrossReopening)
{
    base::Data bytes;
    // All 256 byte values, so any byte lost or changed by storage shows in the comparison.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    struct Case {
        std::string key;
        base::Data value;
    };
    // Keys that look like a number, carry quotes and SQL text, or name a list; the last value is
    // empty bytes, which must come back as data, not null.
    std::vector<Case> const cases {
        { "-7", { '1' } },
        { "it's \"quoted\"; drop table Setting", bytes },
        { "list_ann", {} },
    };
    auto context = newContext();
    for (auto const& c : cases) {
        auto setting = context->insertObject("Setting");
        ASSERT_TRUE(setting->setValue("name", c.key));
        ASSERT_TRUE(setting->setValue("value", c.value));
    }
    ASSERT_TRUE(context->save());

    // Replacing the coordinator opens the same file anew, so the checks read from disk rather than
    // from anything the first coordinator holds.
    m_coordinator = openStore(storePath());
    ASSERT_TRUE(m_coordinator->hasStore());
    for (auto const& c : cases) {
        auto found = stored("Setting", "name", c.key);
        ASSERT_EQ(found.size(), 1u) << c.key;
        EXPECT_TRUE(found[0]->value("value").isData()) << c.key;
        EXPECT_EQ(found[0]->value("value").data(), c.value) << c.key;
    }
    // A neighbouring number-like key finds nothing, because names match as exact text.
    EXPECT_TRUE(stored("Setting", "name", "-8").empty());
}

TEST_F(ContextTest, AStoreThatCannotOpenFetchesNothingAndFailsSaves)
{
    auto otherLayout = tempRoot() / "other.sqlite";
    // A file with a Note table of another layout, built directly through Database so the store
    // layer never wrote it.
    store::Database::open(otherLayout.string())->executeUpdate("create table Note (Z_PK INTEGER PRIMARY KEY, ZNOTEID TEXT)");

    // Two ways to fail: a path in a folder that does not exist, and a file whose tables do not fit
    // the model.
    for (auto const& path : { tempRoot() / "missing" / "notes.sqlite", otherLayout }) {
        LogCapture log;
        auto coordinator = openStore(path.string());
        EXPECT_FALSE(coordinator->hasStore()) << path;
        auto context = Context::create(coordinator);
        EXPECT_TRUE(context->fetch({ "Note", { { "noteId", "1" } } }).empty()) << path;
        insertNote(*context, "1", "x");
        // The failed save keeps the insert pending and logs why.
        EXPECT_FALSE(context->save()) << path;
        EXPECT_TRUE(context->hasChanges()) << path;
        EXPECT_FALSE(log.lines().empty()) << path;
    }
    // The foreign file's Note table is still empty, so nothing from the failed saves went into it.
    auto untouched = store::Database::open(otherLayout.string())->query("select count(*) as n from Note");
    ASSERT_TRUE(untouched.next());
    EXPECT_EQ(untouched.columnInt("n"), 0);
}

TEST_F(ContextTest, ADamagedStoreFileIsSetAsideAndAFreshStoreWorksAtOnce)
{
    auto path = tempRoot() / "damaged.sqlite";
    // 4096 bytes of 'x' are no database; opening must move the file aside and start an empty store
    // in its place.
    std::ofstream(path) << std::string(4096, 'x');
    LogCapture log;
    auto coordinator = openStore(path.string());
    ASSERT_TRUE(coordinator->hasStore());
    auto context = Context::create(coordinator);
    insertNote(*context, "1", "kept");
    ASSERT_TRUE(context->save());
    ASSERT_EQ(Context::create(coordinator)->fetch({ "Note", { { "noteId", "1" } } }).size(), 1u);
    // The single log line is the set-aside notice; the insert, save and fetch add none.
    EXPECT_EQ(log.lines().size(), 1u) << "logged once";

    std::vector<std::string> aside;
    // The moved file keeps its name plus a suffix, and all of its 4096 bytes.
    for (auto const& entry : std::filesystem::directory_iterator(tempRoot())) {
        if (entry.path().filename().string().starts_with("damaged.sqlite.unreadable-"))
            aside.push_back(entry.path().string());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(aside[0]), 4096u);
}

TEST_F(ContextTest, MisuseIsRefusedWithoutFailingTheContext)
{
    auto context = newContext();
    LogCapture log;
    // An unknown entity, a misspelt attribute and a number compared against text each yield
    // nothing rather than breaking the context.
    EXPECT_TRUE(context->fetch({ "Missing", { { "owner", "ann" } } }).empty());
    EXPECT_FALSE(context->insertObject("Missing"));
    EXPECT_TRUE(context->fetch({ "Note", { { "noteID", "1" } } }).empty()) << "attribute names are exact";
    EXPECT_TRUE(context->fetch({ "Note", { { "noteId", 1 } } }).empty()) << "a number never matches text";

    auto link = context->insertObject("Link");
    // A plain number is refused for a Date attribute, and a declared relationship cannot be set as
    // a value, but null is accepted for text.
    EXPECT_FALSE(link->setValue("updated", 1700000000));
    EXPECT_FALSE(link->setValue("note", "7")) << "relationships are declared only";
    EXPECT_TRUE(link->setValue("noteId", base::Value::null()));

    // The starting values let each check prove the call on the other thread returned: the vector
    // starts non-empty and both flags start true.
    std::vector<std::shared_ptr<ManagedObject>> offThread { link };
    bool offThreadSetValue = true;
    bool offThreadSave = true;
    // A context answers only on the thread that created it; from another thread, fetch returns
    // nothing and setValue and save return false.
    std::thread([&] {
        offThread = context->fetch({ "Link", {} });
        offThreadSetValue = link->setValue("owner", "ann");
        offThreadSave = context->save();
    }).join();
    EXPECT_TRUE(offThread.empty());
    EXPECT_FALSE(offThreadSetValue);
    EXPECT_FALSE(offThreadSave);

    // The link inserted earlier is saved here, so the off-thread refusals left it pending and
    // unchanged.
    EXPECT_TRUE(context->save()) << "the context still works on its own thread";
    EXPECT_EQ(context->fetch({ "Link", {} }).size(), 1u);
}

TEST_F(ContextTest, ARowChangedElsewhereSinceItWasReadFailsTheWholeSave)
{
    auto setup = newContext();
    insertNote(*setup, "1", "original");
    ASSERT_TRUE(setup->save());

    enum class Stale { Update,
        Delete };
    for (auto stale : { Stale::Update, Stale::Delete }) {
        // Both contexts read the same row before either writes, so the first one's save makes the
        // second one's copy stale.
        auto first = newContext();
        auto second = newContext();
        auto firstCopy = first->fetchFirst({ "Note", { { "noteId", "1" } } });
        auto secondCopy = second->fetchFirst({ "Note", { { "noteId", "1" } } });
        ASSERT_TRUE(firstCopy && secondCopy);
        firstCopy->setValue("body", base::Data { 'A' });
        ASSERT_TRUE(first->save());

        LogCapture log;
        if (stale == Stale::Update)
            secondCopy->setValue("body", base::Data { 'B' });
        else
            second->deleteObject(secondCopy);
        // An unrelated insert in the same save shows that the conflict rejects all of it.
        insertNote(*second, "2", "other");
        EXPECT_FALSE(second->save());
        EXPECT_TRUE(stored("Note", "noteId", "2").empty()) << "nothing of a failed save lands";
        EXPECT_EQ(bodyOf(*stored("Note", "noteId", "1").at(0)), "A");
    }

    // A context that reads the row after the change can delete it.
    auto third = newContext();
    // Its copy was read after the last change, so the delete matches and succeeds.
    third->deleteObject(third->fetchFirst({ "Note", { { "noteId", "1" } } }));
    EXPECT_TRUE(third->save());
    EXPECT_TRUE(stored("Note", "noteId", "1").empty());
}

TEST_F(ContextTest, FetchedObjectsStayReadableAfterTheirContextIsGone)
{
    // Holds the only lasting reference; both contexts are gone by the end of the block.
    std::shared_ptr<ManagedObject> setting;
    {
        auto context = newContext();
        auto inserted = context->insertObject("Setting");
        inserted->setValue("name", "-1");
        inserted->setValue("value", base::Data { 1, 2 });
        ASSERT_TRUE(context->save());
        // The fetching context is a temporary that is destroyed at the end of this statement.
        setting = newContext()->fetchFirst({ "Setting", { { "name", "-1" } } });
    }
    ASSERT_TRUE(setting);
    // With its context gone, the object reports none, yet it still gives its values and its keys
    // in this order; changing it is refused and logged.
    EXPECT_FALSE(setting->context());
    EXPECT_EQ(setting->value("value").data(), (base::Data { 1, 2 }));
    EXPECT_EQ(setting->dictionary().keys(), (std::vector<std::string> { "name", "value" }));
    LogCapture log;
    EXPECT_FALSE(setting->setValue("name", "-2"));
}
