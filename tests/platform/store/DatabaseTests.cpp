/*
 * Tests the SQLite wrapper directly: binding and reading each value kind, transactions, refusal of
 * malformed statements, and how open() treats what sits at the path. A path whose folder does not
 * exist stays closed. A file that is no database, is damaged, is not a regular file, or is cut
 * short with an unusable write-ahead log is renamed aside with an ".unreadable-" suffix, and a
 * fresh file takes its place. That fresh file starts from the bundle's kd.sqlite when the name
 * matches. Later tests check file modes, result sets that outlive their database, and statements
 * that reset between runs.
 */
#include "platform/base/Bundle.h"
#include "platform/store/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/StoreOccupants.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using store::Database;

namespace {

// It is "if not exists", so running it at every open is harmless. The CHAR(8) primary key gets
// SQLite's own index, so a file holding only this table lists two entries in sqlite_master.
char const* const startLogTable = "CREATE TABLE if not exists  \"start_log\" (\"start_id\" CHAR(8) PRIMARY KEY  NOT NULL , "
                                  "\"start_one\" INTEGER, \"start_updated\" DATETIME)";

// All 256 byte values from 255 down to 0, so a blob that loses or reorders bytes fails equality.
base::Data everyByte()
{
    base::Data bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    return bytes;
}

// Returns -1 when the query gives no row, as when the table is absent or a damaged page is read;
// tests use this to tell a fresh or broken file from an empty table.
int rowCount(Database& db, std::string_view table)
{
    auto rows = db.query("select count(*) as n from " + std::string(table));
    return rows.next() ? rows.columnInt("n") : -1;
}

class DatabaseTest : public testing_support::MirelleTest { };

} // namespace

TEST_F(DatabaseTest, BindsEveryKindAndReadsItBackByName)
{
    auto db = Database::open((tempRoot() / "kd.sqlite").string());
    ASSERT_TRUE(db->executeUpdate("create table t (name TEXT, big INTEGER, ratio REAL, raw BLOB, empty BLOB, at DATETIME, none TEXT, flag INTEGER)"));
    // Quotes, a statement separator, a comment marker and non-ASCII text all travel as one bound
    // value.
    std::string quoted = "O'Brien\"; drop table t; -- 红包";
    // The integer is 2^53 + 1, which a double cannot hold exactly, so it passes only if stored and
    // read as a 64-bit integer; true binds as 1 and the default Value as NULL.
    ASSERT_TRUE(db->executeUpdate("insert into t values (?, ?, ?, ?, ?, ?, ?, ?)", quoted, std::int64_t { 9007199254740993 },
        19.9, everyByte(), base::Data {}, base::Date { 1700000000.25 }, base::Value(), true));

    auto rows = db->query("select * from t where name = ?", quoted);
    ASSERT_TRUE(rows.next());
    // Column names are matched without regard to case.
    EXPECT_EQ(rows.columnText("NAME"), quoted);
    EXPECT_EQ(rows.columnInt64("big"), 9007199254740993);
    EXPECT_EQ(rows.columnDouble("ratio"), 19.9);
    EXPECT_EQ(rows.columnBlob("raw"), everyByte());
    EXPECT_TRUE(rows.columnValue("empty").isData()) << "an empty blob must not turn into NULL";
    EXPECT_EQ(rows.columnDate("at"), (base::Date { 1700000000.25 }));
    EXPECT_TRUE(rows.columnIsNull("none"));
    EXPECT_TRUE(rows.columnValue("none").isNil());
    EXPECT_EQ(rows.columnInt("flag"), 1);
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.failed());
}

TEST_F(DatabaseTest, StartLogKeepsOneRowPerDayAndADuplicateInsertFails)
{
    auto db = Database::open((tempRoot() / "kd.sqlite").string());
    ASSERT_TRUE(db->executeUpdate(startLogTable));
    ASSERT_TRUE(db->executeUpdate(startLogTable)) << "the create statement runs at every open";
    // Replace inserts or overwrites by key, so this write never fails on a repeated key.
    auto save = "replace into start_log(start_id, start_updated, start_one) values(?, ?, ?);";
    ASSERT_TRUE(db->executeUpdate(save, "20240101", base::Date { 1704067200.5 }, 1));
    ASSERT_TRUE(db->executeUpdate(save, "20240102", base::Date { 1704153600.0 }, 1));

    LogCapture log;
    // A plain insert of an existing key hits the primary key and is refused and logged.
    EXPECT_FALSE(db->executeUpdate("insert into start_log(start_id, start_updated, start_one) values(?, ?, ?)", "20240101",
        base::Date { 1704100000.0 }, 2));
    EXPECT_TRUE(log.contains("UNIQUE"));
    EXPECT_EQ(db->lastErrorCode(), 19); // SQLITE_CONSTRAINT

    // Only the first row's time is at or below the bound, and its fractional seconds come back
    // unchanged.
    auto rows = db->query("select * from start_log where start_updated<=?", base::Date { 1704067200.5 });
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.columnText("start_id"), "20240101");
    EXPECT_EQ(rows.columnDate("start_updated").seconds, 1704067200.5);
    EXPECT_EQ(rows.columnInt("start_one"), 1);
    EXPECT_FALSE(rows.next());
    EXPECT_EQ(rowCount(*db, "start_log"), 2);
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBackAsAWhole)
{
    // An empty path opens a database held in memory, as the later privacy test shows.
    auto db = Database::open("");
    ASSERT_TRUE(db->executeUpdate("create table t (id INTEGER PRIMARY KEY, name TEXT)"));

    ASSERT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->inTransaction());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db->executeUpdate("insert into t (name) values (?)", "row"));
    // Rollback drops all three inserts.
    ASSERT_TRUE(db->rollback());
    EXPECT_EQ(rowCount(*db, "t"), 0);

    ASSERT_TRUE(db->beginTransaction());
    ASSERT_TRUE(db->executeUpdate("insert into t (name) values (?)", "kept"));
    {
        LogCapture log;
        // The refused second begin leaves the outer transaction open, and its commit keeps the one
        // insert.
        EXPECT_FALSE(db->beginTransaction()) << "transactions do not nest";
    }
    ASSERT_TRUE(db->commit());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(rowCount(*db, "t"), 1);
}

TEST_F(DatabaseTest, StatementsThatCouldSmuggleOrDropWorkAreRefused)
{
    auto db = Database::open("");
    ASSERT_TRUE(db->executeUpdate("create table t (id INTEGER PRIMARY KEY, name TEXT)"));
    struct Case {
        char const* name;
        std::string sql;
        std::vector<base::Value> binds;
    };
    // Each case breaks one rule: a trailing statement, too few or too many binds, an array value,
    // bad syntax, or nothing to run.
    Case const cases[] = {
        { "second statement", "insert into t (name) values (?); delete from t", { "a" } },
        { "too few binds", "insert into t (id, name) values (?, ?)", { 1 } },
        { "too many binds", "insert into t (name) values (?)", { "a", "b" } },
        { "array bind", "insert into t (name) values (?)", { base::Value(base::Array { 1 }) } },
        { "syntax error", "insert into t (name) valeus (?)", { "a" } },
        { "empty statement", "  ", {} },
    };
    // Both the update and the query form must refuse each case and log it; the table stays empty,
    // so not even the first of two statements ran.
    for (auto const& c : cases) {
        LogCapture log;
        EXPECT_FALSE(db->executeUpdateWithValues(c.sql, c.binds)) << c.name;
        EXPECT_TRUE(db->queryWithValues(c.sql, c.binds).failed()) << c.name;
        EXPECT_TRUE(log.contains("DB Error")) << c.name;
    }
    EXPECT_EQ(rowCount(*db, "t"), 0);
}

TEST_F(DatabaseTest, ADatabaseThatCannotOpenHasNoRowsAndRefusesUpdates)
{
    // The parent folder does not exist; the database stays closed and refuses every call.
    for (auto const& path : { tempRoot() / "missing" / "kd.sqlite" }) {
        LogCapture log;
        auto db = Database::open(path.string());
        EXPECT_FALSE(db->isOpen()) << path;
        EXPECT_EQ(log.lines().front(), "Could not open db.") << path;
        EXPECT_FALSE(db->executeUpdate(startLogTable)) << path;
        auto rows = db->query("select * from start_log");
        EXPECT_FALSE(rows.next()) << path;
        EXPECT_FALSE(db->beginTransaction()) << path;
    }
    // None of the calls created the folder.
    EXPECT_FALSE(std::filesystem::exists(tempRoot() / "missing"));
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseIsSetAsideAndAFreshOneTakesItsPlace)
{
    // A real database of several pages to damage.
    auto original = tempRoot() / "original.sqlite";
    {
        // 100 rows of 256 bytes make the file span more than four 4096-byte pages, so the cuts
        // below land inside real content.
        auto db = Database::open(original.string());
        ASSERT_TRUE(db->executeUpdate("create table t (raw BLOB)"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(db->executeUpdate("insert into t values (?)", everyByte()));
    }
    std::string whole;
    {
        std::ifstream in(original, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 16384u);
    // The app ships an empty start log of the same name: a fresh file starts from it.
    auto shipped = tempRoot() / "shipped";
    std::filesystem::create_directory(shipped);
    ASSERT_TRUE(Database::open((shipped / "kd.sqlite").string())->executeUpdate(startLogTable));
    // Points the bundle at this folder so a fresh kd.sqlite is copied from it.
    base::Bundle::setMainPath(shipped.string());

    // Garbage with no header, a cut inside the second page, and just the 100-byte header; each is
    // tried under a name with a shipped copy and one without.
    struct Case {
        char const* name;
        std::string bytes;
    } const cases[] = {
        { "garbage", std::string(4096, 'x') },
        { "truncated", whole.substr(0, 6000) },
        { "header only", whole.substr(0, 100) },
    };
    for (auto const& c : cases) {
        for (char const* file : { "notes.sqlite", "kd.sqlite" }) {
            auto folder = tempRoot() / "home" / c.name;
            std::filesystem::create_directories(folder);
            auto path = folder / file;
            std::ofstream(path, std::ios::binary) << c.bytes;

            LogCapture log;
            // Each open moves the bad file aside, logs one line, and leaves a working file.
            auto db = Database::open(path.string());
            ASSERT_TRUE(db->isOpen()) << c.name << " " << file;
            EXPECT_EQ(log.lines().size(), 1u) << c.name << " " << file;
            bool isShipped = std::string(file) == "kd.sqlite";
            // A fresh kd.sqlite starts from the shipped copy, so sqlite_master lists its table and
            // primary-key index; a fresh notes.sqlite is empty.
            EXPECT_EQ(rowCount(*db, "sqlite_master"), isShipped ? 2 : 0) << c.name << " " << file << ": the shipped table or none";
            ASSERT_TRUE(db->executeUpdate(startLogTable)) << c.name << " " << file;
            ASSERT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140501", 1, base::Date { 0 }));
            EXPECT_EQ(rowCount(*db, "start_log"), 1) << c.name << " " << file;

            std::vector<std::string> names;
            std::string asideBytes;
            // The renamed file must equal the bytes written, and only one file may carry the
            // suffix.
            for (auto const& entry : std::filesystem::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
                if (names.back().starts_with(std::string(file) + ".unreadable-")) {
                    std::ifstream in(entry.path(), std::ios::binary);
                    asideBytes.assign(std::istreambuf_iterator<char>(in), {});
                }
            }
            EXPECT_EQ(asideBytes, c.bytes) << c.name << " " << file << ": the damaged file is kept as it was";
            EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto const& n) { return n.find(".unreadable-") != std::string::npos; }), 1)
                << c.name << " " << file;
            // The replacement file is readable and writable by its owner alone.
            struct stat info { };
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            // Removing the folder keeps each case's set-aside count independent.
            std::filesystem::remove_all(folder);
        }
    }
}

// Damage SQLite finds only past the first page: a file cut short at a page boundary (its schema
// reads, every save touching a lost page fails) is set aside at open; a page made garbage in the
// middle is set aside once a statement meets it, and the statements after it run on a fresh file.
TEST_F(DatabaseTest, DamageFoundPastTheFirstPageSetsTheFileAsideToo)
{
    // Same build as above plus the start log table, so the cases below can write to it.
    auto original = tempRoot() / "original.sqlite";
    {
        auto db = Database::open(original.string());
        ASSERT_TRUE(db->executeUpdate(startLogTable));
        ASSERT_TRUE(db->executeUpdate("create table t (raw BLOB)"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(db->executeUpdate("insert into t values (?)", everyByte()));
    }
    std::string whole;
    {
        std::ifstream in(original, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 6 * 4096u);
    auto garbled = whole;
    // Overwrites the fourth page, bytes 12288 to 16383, and leaves the header and schema pages
    // intact.
    std::fill(garbled.begin() + 3 * 4096, garbled.begin() + 4 * 4096, 'x');

    struct Case {
        char const* name;
        std::string bytes;
        // Set aside as it opens, else at the first statement that reads the damage.
        bool atOpen;
    } const cases[] = {
        { "cut at a page", whole.substr(0, 2 * 4096), true },
        { "cut at a later page", whole.substr(0, whole.size() - 4096), true },
        { "a page of garbage", garbled, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = tempRoot() / "home" / c.name;
        std::filesystem::create_directories(folder);
        auto path = folder / "kd.sqlite";
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Counts the files renamed aside in this case's folder, reading the folder afresh at each
        // call.
        auto asideCount = [&] {
            auto names = std::filesystem::directory_iterator(folder);
            return std::count_if(begin(names), end(names), [](auto const& entry) { return entry.path().filename().string().starts_with("kd.sqlite.unreadable-"); });
        };

        LogCapture log;
        auto db = Database::open(path.string());
        ASSERT_TRUE(db->isOpen());
        // The cut files are set aside at open; the garbled one only when a statement reads its
        // damage.
        EXPECT_EQ(asideCount(), c.atOpen ? 1 : 0);
        if (!c.atOpen) {
            // Counting t reads the garbage page, which fails the query and sets the file aside.
            EXPECT_EQ(rowCount(*db, "t"), -1) << "the damaged page is read";
        }
        // Saves work again, in this run and the next.
        ASSERT_TRUE(db->executeUpdate(startLogTable));
        // By now each case has exactly one set-aside file, and the reopen below adds none.
        EXPECT_EQ(asideCount(), 1);
        EXPECT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140501", 1, base::Date { 0 }));
        db.reset();
        auto again = Database::open(path.string());
        EXPECT_EQ(rowCount(*again, "start_log"), 1);
        EXPECT_EQ(asideCount(), 1);
        EXPECT_TRUE(log.contains("moved aside"));
    }
}

// What sits where the file belongs and is no file (a folder, a named pipe, a link to /dev/zero)
// or no database (a 3 GB sparse file) is set aside unread and unfollowed, and a fresh store made
// that keeps what is saved in it; memory stays flat. A link to a database elsewhere is moved, its
// target untouched.
TEST_F(DatabaseTest, WhatIsNoDatabaseFileAtThePathIsSetAsideAndAFreshStoreKeepsWhatIsSaved)
{
    // The shipped template, plus a separate database with one row that the symlink case points at.
    auto shipped = tempRoot() / "shipped";
    std::filesystem::create_directory(shipped);
    ASSERT_TRUE(Database::open((shipped / "kd.sqlite").string())->executeUpdate(startLogTable));
    base::Bundle::setMainPath(shipped.string());
    auto elsewhere = tempRoot() / "elsewhere.sqlite";
    {
        auto db = Database::open(elsewhere.string());
        ASSERT_TRUE(db->executeUpdate(startLogTable));
        ASSERT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140401", 1, base::Date { 0 }));
    }

    struct Case {
        std::string name;
        std::function<void(std::filesystem::path const&)> place;
        std::function<bool(std::filesystem::path const&)> holds;
        char const* said;
    };
    std::vector<Case> cases;
    // One case per occupant kind from the support list; the sparse file is the only one whose log
    // says it is unusable rather than not a database file.
    for (auto occupant : testing_support::everyOccupant) {
        cases.push_back({ testing_support::nameOf(occupant), [occupant](auto const& at) { place(occupant, at); },
            [occupant](auto const& at) { return holds(at, occupant); },
            occupant == testing_support::Occupant::SparseFile ? "is not a usable database" : "not a database file" });
    }
    // The symlink itself is moved aside as a link; its target must keep its single row.
    cases.push_back({ "a link to a database", [&](auto const& at) { std::filesystem::create_symlink(elsewhere, at); },
        [&](auto const& at) { return std::filesystem::read_symlink(at) == elsewhere; }, "is a link, not a database file" });

    // Peak memory is measured across all cases to show that no occupant is read into memory whole.
    testing_support::resetPeakMemory();
    auto const peakBefore = testing_support::peakMemoryKb();
    for (auto const& c : cases) {
        for (char const* file : { "notes.sqlite", "kd.sqlite" }) {
            SCOPED_TRACE(c.name + " at " + file);
            auto folder = tempRoot() / "home" / c.name;
            std::filesystem::create_directories(folder);
            auto path = folder / file;
            // Puts the occupant where the database file belongs.
            c.place(path);

            LogCapture log;
            auto db = Database::open(path.string());
            ASSERT_TRUE(db->isOpen());
            EXPECT_TRUE(log.contains(c.said)) << (log.lines().empty() ? "" : log.lines().front());
            EXPECT_EQ(rowCount(*db, "sqlite_master"), std::string(file) == "kd.sqlite" ? 2 : 0) << "the shipped table or none";
            ASSERT_TRUE(db->executeUpdate(startLogTable));
            ASSERT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140501", 1, base::Date { 0 }));
            db.reset();

            // symlink_status does not follow links, so a regular file here means the occupant was
            // replaced, not written through.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
            EXPECT_EQ(rowCount(*Database::open(path.string()), "start_log"), 1) << "the next start finds what was saved";
            std::vector<std::filesystem::path> aside;
            for (auto const& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().filename().string().starts_with(std::string(file) + ".unreadable-"))
                    aside.push_back(entry.path());
            }
            ASSERT_EQ(aside.size(), 1u);
            // The set-aside entry still holds the occupant as placed, checked by that case's own
            // predicate.
            EXPECT_TRUE(c.holds(aside[0])) << "kept as it was";
            std::filesystem::remove_all(folder);
        }
    }
    EXPECT_EQ(rowCount(*Database::open(elsewhere.string()), "start_log"), 1) << "the link's target is left alone";
    // Growth must stay under 64 MB, far below the size of the 3 GB sparse file.
    EXPECT_LT(testing_support::peakMemoryKb() - peakBefore, 64 * 1024);

    // Beside a usable file, a journal's path holding no file is set aside alone.
    auto path = tempRoot() / "kd.sqlite";
    // A working copy with one row, and named pipes at both journal paths.
    std::filesystem::copy_file(elsewhere, path);
    for (char const* suffix : { "-wal", "-shm" })
        place(testing_support::Occupant::NamedPipe, tempRoot() / ("kd.sqlite" + std::string(suffix)));
    LogCapture log;
    auto db = Database::open(path.string());
    EXPECT_EQ(rowCount(*db, "start_log"), 1);
    EXPECT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140501", 1, base::Date { 0 }));
    // Each pipe is named in the log and moved aside, while the file itself opens with its row.
    EXPECT_TRUE(log.contains("kd.sqlite-wal is a named pipe, not a journal"));
    EXPECT_TRUE(log.contains("kd.sqlite-shm is a named pipe, not a journal"));
}

// A file cut short with a write-ahead log beside it is set aside with its log and shared index,
// as they were, unless every page it lacks is in the log (a checkpoint cut short, which the log
// completes); what is saved afterwards is kept and the file checks whole.
TEST_F(DatabaseTest, AFileCutShortIsSetAsideWithItsLogUnlessTheLogHoldsWhatItLacks)
{
    auto readAll = [](std::filesystem::path const& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Runs SQLite's integrity check and returns its first row, or "(none)" if the query gives
    // none.
    auto integrity = [](Database& db) {
        auto rows = db.query("PRAGMA integrity_check");
        return rows.next() ? rows.columnText("integrity_check") : std::string("(none)");
    };
    constexpr std::size_t pageSize = 4096;
    // A database whose rows are all still in its log: a copy of the files while it is open is
    // what a crash leaves.
    auto original = tempRoot() / "original.sqlite";
    std::string logOfEverything;
    std::string logOfALaterRow;
    std::string checkpointed;
    {
        auto db = Database::open(original.string());
        ASSERT_TRUE(db->executeUpdate(startLogTable));
        ASSERT_TRUE(db->executeUpdate("create table t (raw BLOB)"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(db->executeUpdate("insert into t values (?)", everyByte()));
        // Copied while the connection is open, so it holds the log before any checkpoint, with
        // every row in it.
        logOfEverything = readAll(original.string() + "-wal");
        // The truncating checkpoint writes all pages into the main file and empties the log; one
        // more insert then gives a log holding only that later change.
        ASSERT_TRUE(db->query("PRAGMA wal_checkpoint(TRUNCATE)").next());
        checkpointed = readAll(original);
        ASSERT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140401", 1, base::Date { 0 }));
        logOfALaterRow = readAll(original.string() + "-wal");
    }
    ASSERT_GT(checkpointed.size(), 8 * pageSize);
    ASSERT_FALSE(logOfALaterRow.empty());

    // The first pages as a checkpoint writes them, from the latest copy of each in the log: the
    // header (page 1) counts every page, the file holds two.
    std::map<std::uint32_t, std::string> latest;
    // A log starts with a 32-byte header; each frame is a 24-byte header, whose first four bytes
    // are the page number in big-endian order, followed by one page. Later frames replace earlier
    // ones in the map, so each page keeps its newest copy.
    for (std::size_t at = 32; at + 24 + pageSize <= logOfEverything.size(); at += 24 + pageSize) {
        auto const* frame = reinterpret_cast<unsigned char const*>(logOfEverything.data() + at);
        std::uint32_t page = (frame[0] << 24) | (frame[1] << 16) | (frame[2] << 8) | frame[3];
        latest[page] = logOfEverything.substr(at + 24, pageSize);
    }
    ASSERT_GT(latest.size(), 8u);
    // Pages 1 and 2 alone: the header counts every page, and the log supplies the rest.
    std::string checkpointCutShort = latest[1] + latest[2];

    // Two cut files whose log cannot supply the lost pages, and one whose log can; only the first
    // two are set aside.
    struct Case {
        char const* name;
        std::string file;
        std::string log;
        bool setAside;
    } const cases[] = {
        { "cut short, the log holds later changes", checkpointed.substr(0, 2 * pageSize), logOfALaterRow, true },
        { "cut short, the log is junk", checkpointed.substr(0, 2 * pageSize), std::string(3 * pageSize, 'x'), true },
        { "a checkpoint cut short", checkpointCutShort, logOfEverything, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = tempRoot() / "home" / c.name;
        std::filesystem::create_directories(folder);
        auto path = folder / "kd.sqlite";
        std::ofstream(path, std::ios::binary) << c.file;
        std::ofstream(path.string() + "-wal", std::ios::binary) << c.log;
        // A zeroed shared index sits beside every case.
        std::ofstream(path.string() + "-shm", std::ios::binary) << std::string(32768, '\0');

        auto db = Database::open(path.string());
        ASSERT_TRUE(db->isOpen());
        // Keys each set-aside file by its name before the suffix, so the file, log and index can
        // each be checked.
        std::map<std::string, std::string> aside;
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            auto name = entry.path().filename().string();
            if (auto at = name.find(".unreadable-"); at != std::string::npos)
                aside[name.substr(0, at)] = readAll(entry.path());
        }
        if (c.setAside) {
            EXPECT_EQ(aside["kd.sqlite"], c.file);
            EXPECT_EQ(aside["kd.sqlite-wal"], c.log);
            EXPECT_EQ(aside.count("kd.sqlite-shm"), 1u);
            // No t table means a fresh file, so the start log must be made anew.
            EXPECT_EQ(rowCount(*db, "t"), -1) << "a fresh file";
            ASSERT_TRUE(db->executeUpdate(startLogTable));
        } else {
            EXPECT_TRUE(aside.empty());
            // The log completed the cut file, so all 100 rows are back and nothing was set aside.
            EXPECT_EQ(rowCount(*db, "t"), 100);
        }
        ASSERT_TRUE(db->executeUpdate("insert into start_log values (?, ?, ?)", "20140501", 1, base::Date { 0 }));
        EXPECT_EQ(integrity(*db), "ok");
        db.reset();
        // Two reopens show the state holds across runs, not just in the connection that wrote it.
        for (int start = 0; start < 2; ++start) {
            auto again = Database::open(path.string());
            EXPECT_EQ(integrity(*again), "ok");
            EXPECT_EQ(rowCount(*again, "start_log"), 1);
        }
    }
}

TEST_F(DatabaseTest, NewFilesArePrivateAndAnEmptyPathStaysInMemory)
{
    auto path = tempRoot() / "kd.sqlite";
    // A new file on disk is private from the first write.
    auto db = Database::open(path.string());
    ASSERT_TRUE(db->executeUpdate(startLogTable));
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Opening in memory must create no file in the temporary root.
    auto memory = Database::open("");
    ASSERT_TRUE(memory->isOpen());
    ASSERT_TRUE(memory->executeUpdate(startLogTable));
    // Only kd.sqlite and its write-ahead log, private like it.
    for (auto const& entry : std::filesystem::directory_iterator(tempRoot())) {
        auto name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("kd.sqlite", 0), 0u) << name;
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(DatabaseTest, AnOpenResultSetOutlivesClosingItsDatabase)
{
    auto db = Database::open("");
    ASSERT_TRUE(db->executeUpdate("create table t (name TEXT)"));
    ASSERT_TRUE(db->executeUpdate("insert into t values (?)", "a"));
    ASSERT_TRUE(db->executeUpdate("insert into t values (?)", "b"));

    // The result set is opened before close and still walks every row after it; only new
    // statements are refused.
    auto rows = db->query("select name from t order by name");
    db->close();
    LogCapture log;
    EXPECT_FALSE(db->executeUpdate("insert into t values (?)", "c"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.columnText("name"), "a");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.columnText("name"), "b");
    EXPECT_FALSE(rows.next());
}

TEST_F(DatabaseTest, AStatementRunAgainStartsFreshEvenAfterAFailureOrWhileAnotherReadsIt)
{
    auto path = (tempRoot() / "kd.sqlite").string();
    auto db = Database::open(path);
    ASSERT_TRUE(db->executeUpdate("create table t (id INTEGER PRIMARY KEY, name TEXT)"));
    auto const insert = "insert into t values (?, ?)";
    ASSERT_TRUE(db->executeUpdate(insert, 1, "a"));
    {
        LogCapture log;
        // A failed run binds 1 and "duplicate"; the next run binds NULL and must not pick up the
        // old value.
        EXPECT_FALSE(db->executeUpdate(insert, 1, "duplicate"));
    }
    ASSERT_TRUE(db->executeUpdate(insert, 2, base::Value())) << "a bind of the failed call must not linger";
    ASSERT_TRUE(db->executeUpdate(insert, 3, "c"));

    auto const select = "select name from t order by id";
    // Two result sets of the same statement text read independently: first moves to row 2, whose
    // name is NULL, while second stays on row 1.
    auto first = db->query(select);
    ASSERT_TRUE(first.next());
    auto second = db->query(select);
    ASSERT_TRUE(second.next());
    ASSERT_TRUE(first.next());
    EXPECT_TRUE(first.columnIsNull("name"));
    EXPECT_EQ(second.columnText("name"), "a") << "each live result set reads its own rows";
    first.close();

    // A result set left before its last row holds no lock once closed: another connection writes.
    ASSERT_TRUE(second.next());
    second.close();
    auto other = Database::open(path);
    // Succeeds only if the closed result sets no longer hold a read on the file.
    EXPECT_TRUE(other->executeUpdate(insert, 4, "d"));

    auto rows = db->query(select);
    std::string names;
    while (rows.next())
        names += rows.columnText("name") + ",";
    // The NULL name of row 2 reads as empty text, hence the empty slot.
    EXPECT_EQ(names, "a,,c,d,");

    db->close();
    LogCapture log;
    EXPECT_FALSE(db->executeUpdate(insert, 5, "e")) << "a closed database keeps no statement alive";
}
