/*
 * Tests the key-value config DAO over a SQLite file in the temp root. makeConfigTable creates the
 * kd_config table through a base DAO. Saves pass a dictionary with pKey and pValue, and reads go
 * through getValue and getValues. The tests check key replacement, empty and missing values,
 * failure without the table or a database, and that DAOs on one path share a kept connection until
 * the file at that path is replaced or removed.
 */
#include "framework/Core/KDBaseDao.h"
#include "framework/Core/KDCoreConfigDao.h"
#include "platform/store/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using kd::KDCoreConfigDao;

namespace {

class KDCoreDaoTest : public testing_support::MirelleTest {
protected:
    // Every DAO in a test opens this same file, which is what lets them share a connection.
    std::string path() const { return (tempRoot() / "kd.sqlite").string(); }

    // A database file whose key-value table exists, as the shipped one has it.
    void makeConfigTable()
    {
        // The holder is dropped when this function returns, and the table stays in the file.
        kd::KDBaseDao holder(path());
        ASSERT_TRUE(holder.createTable("CREATE TABLE if not exists \"kd_config\" (\"kd_key\" INTEGER PRIMARY KEY NOT NULL, \"kd_value\" BLOB)"));
    }

    static base::Data bytes(std::string_view text) { return base::Data(text.begin(), text.end()); }
};

} // namespace

TEST_F(KDCoreDaoTest, KeyValueTableKeepsOneValuePerKeyAndSkipsEmptyOnes)
{
    makeConfigTable();
    struct Case {
        base::Value key;
        base::Value value;
    };
    // Key 1 is saved twice, so the second value replaces the first. The quotes and SQL in it must
    // come back as plain bytes. -99996 gets empty bytes and 7 gets no value, and every save still
    // reports success.
    Case const saves[] = {
        { 1, bytes("first") },
        { 1, bytes("it's \"replaced\"; drop table kd_config; --") },
        { -99996, bytes("") },
        { 7, base::Value() },
    };
    {
        KDCoreConfigDao dao(path());
        for (auto const& save : saves)
            EXPECT_TRUE(dao.saveValue({ { "pKey", save.key }, { "pValue", save.value } })) << save.key.description();
    }

    // A second DAO, opened after the first is gone, reads what the first one saved.
    KDCoreConfigDao dao(path());
    EXPECT_EQ(dao.getValue(1), bytes("it's \"replaced\"; drop table kd_config; --"));
    // Empty bytes are stored and come back empty, which is not the same as nullopt.
    EXPECT_EQ(dao.getValue(-99996), base::Data {}) << "an empty value is still a value";
    // A key saved with no value reads like a key never saved.
    EXPECT_EQ(dao.getValue(7), std::nullopt);
    EXPECT_EQ(dao.getValue(8), std::nullopt);
    auto values = dao.getValues();
    EXPECT_EQ(values.size(), 2u) << "the key holding nothing is left out";
    EXPECT_EQ(values[1], bytes("it's \"replaced\"; drop table kd_config; --"));
}

TEST_F(KDCoreDaoTest, WithoutItsTableOrADatabaseEveryStatementFailsAndReadsFindNothing)
{
    struct Case {
        char const* name;
        std::optional<std::string> path;
        bool opens;
    };
    Case const cases[] = {
        { "a fresh file without the table", path(), true },
        { "no path: in memory", std::nullopt, true },
        { "a missing folder", (tempRoot() / "missing" / "kd.sqlite").string(), false },
    };
    for (auto const& c : cases) {
        LogCapture log;
        KDCoreConfigDao dao(c.path);
        // The DAO has a database object even when opening fails; only isOpen tells the difference.
        ASSERT_TRUE(dao.db()) << c.name;
        EXPECT_EQ(dao.db()->isOpen(), c.opens) << c.name;
        EXPECT_EQ(log.contains("Could not open db."), !c.opens) << c.name;
        // With no table, or no open database, the save and both reads fail, and each case logs "DB
        // Error".
        EXPECT_FALSE(dao.saveValue({ { "pKey", 1 }, { "pValue", bytes("x") } })) << c.name;
        EXPECT_EQ(dao.getValue(1), std::nullopt) << c.name;
        EXPECT_TRUE(dao.getValues().empty()) << c.name;
        EXPECT_TRUE(log.contains("DB Error")) << c.name;
    }
    kd::KDCoreDao::closeKeptConnections();
    // Closing the kept connections leaves only the one database file in the temp root. The
    // in-memory and missing-folder cases add no files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempRoot()), {}), 1) << "only kd.sqlite, once closed";

    LogCapture log;
    // A DAO built without a path has no database, and createTable fails.
    kd::KDCoreDao unopened;
    EXPECT_FALSE(unopened.db());
    EXPECT_FALSE(unopened.createTable("create table t (a)"));
}

TEST_F(KDCoreDaoTest, HoldersOfOneFileShareItsConnectionUntilTheFileIsAnotherOne)
{
    makeConfigTable();
    // The temporary DAO goes away, but its connection stays shared and alive through this pointer.
    auto kept = KDCoreConfigDao(path()).db();
    ASSERT_TRUE(KDCoreConfigDao(path()).saveValue({ { "pKey", 1 }, { "pValue", bytes("kept") } }));

    // Another connection changes the file: the kept one sees its rows and its new table.
    {
        auto other = store::Database::open(path());
        // A separate connection adds row 2 and a new table behind the kept connection.
        ASSERT_TRUE(other->executeUpdate("replace into kd_config(kd_key, kd_value) values(2, x'6f')"));
        ASSERT_TRUE(other->executeUpdate("create table extra (a)"));
    }
    {
        KDCoreConfigDao dao(path());
        EXPECT_EQ(dao.db(), kept) << "the same connection";
        EXPECT_EQ(dao.getValue(2), bytes("o"));
        // The kept connection can write to the table another connection created.
        EXPECT_TRUE(dao.db()->executeUpdate("insert into extra (a) values (1)"));
    }
    // Release the test's own reference to the kept connection before the file is swapped.
    kept.reset();

    // A file put in place of the one set aside (with its journals), or none there at all, is
    // opened afresh.
    auto replacement = (tempRoot() / "replacement.sqlite").string();
    {
        auto other = store::Database::open(replacement);
        ASSERT_TRUE(other->executeUpdate("create table kd_config (kd_key INTEGER PRIMARY KEY, kd_value BLOB)"));
        ASSERT_TRUE(other->executeUpdate("insert into kd_config values (1, x'6e6577')"));
    }
    // The file and its journal files are moved aside together, and the replacement takes the
    // original path.
    for (char const* suffix : { "", "-wal", "-shm" })
        std::filesystem::rename(path() + suffix, path() + ".aside" + suffix);
    std::filesystem::rename(replacement, path());
    {
        KDCoreConfigDao dao(path());
        // The DAO reads the replacement's row 1, not the old file's row 2, so it did not reuse the
        // old connection.
        EXPECT_EQ(dao.getValue(1), bytes("new"));
        EXPECT_EQ(dao.getValue(2), std::nullopt);
    }
    for (char const* suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(path() + suffix);
    {
        // With nothing at the path, opening creates a new file without the table, so reads find
        // nothing.
        KDCoreConfigDao dao(path());
        EXPECT_EQ(dao.getValue(1), std::nullopt) << "a fresh file without the table";
        EXPECT_TRUE(std::filesystem::exists(path()));
    }
}
