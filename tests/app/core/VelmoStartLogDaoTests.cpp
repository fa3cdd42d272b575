/*
 * Checks the start log store: at most one row per local day, queries of rows up to a time,
 * deletion by time, behaviour when the file cannot be opened, and the tables of the database
 * shipped with the app. recordStart follows the app's own start path: it builds a record for now
 * keyed by the local day as year, month and day digits, and saves it only when no row has that key
 * yet. Every step builds a new DAO on the same path, so each one reads back what earlier steps
 * wrote to the file.
 */
#include "app/core/VelmoStartLogDao.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "framework/Core/KDCoreConfigDao.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/store/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using app::VelmoStartLogDao;
using app::VelmoStartLogVo;

namespace {

class StartLogTest : public testing_support::MirelleTest {
protected:
    // Each test keeps its database under its own temporary root.
    std::string path() const { return (tempRoot() / "kd.sqlite").string(); }

    // Records a start now as the app does: the day's first start only.
    void recordStart()
    {
        VelmoStartLogDao dao(path());
        VelmoStartLogVo log;
        log.startCount = 1;
        log.date = base::Date::now();
        log.startId = base::DateFormatter("yyyyMMdd").format(*log.date);
        // Looking the key up first keeps the day's first start: a later start on the same day
        // leaves the existing row and its time alone.
        if (!dao.getLogById(*log.startId)) {
            ASSERT_TRUE(dao.saveUlog(log));
        }
    }

    // The cases show the limit is inclusive: a row stamped exactly at the limit is counted.
    std::size_t daysUpTo(double seconds) { return VelmoStartLogDao(path()).getLogsBefore({ seconds }).size(); }
};

constexpr double hour = 3600;
constexpr double oneDay = 24 * hour;

} // namespace

TEST_F(StartLogTest, KeepsOneRowPerDayStampedWithItsFirstStart)
{
    // 2023-11-15 06:13:20 in Shanghai.
    double const first = clock().now();
    recordStart();
    // Ten hours later is still the same local day, so no row is added; the next advance moves to a
    // new day, and the last one to a third.
    clock().advance(10 * hour);
    recordStart();
    clock().advance(oneDay);
    double const second = clock().now();
    recordStart();
    clock().advance(3 * oneDay);
    recordStart();

    auto today = VelmoStartLogDao(path()).getLogById("20231115");
    ASSERT_TRUE(today);
    // The row keeps the time of the first start, not of the later start on the same day.
    EXPECT_EQ(today->date, (base::Date { first }));
    EXPECT_EQ(today->startCount, 1);
    EXPECT_EQ(today->startId, "20231115");

    struct Case {
        double limit;
        std::size_t days;
    };
    Case const cases[] = {
        { first - 1, 0 },
        { first, 1 },
        { first + 7 * oneDay, 3 },
        { second - 1, 1 },
        { second, 2 },
        { base::Date::distantFuture().seconds, 3 },
    };
    for (auto const& c : cases)
        EXPECT_EQ(daysUpTo(c.limit), c.days) << c.limit - first;

    VelmoStartLogDao dao(path());
    ASSERT_TRUE(dao.deleteUlogsWhereTimeLessThan({ second }));
    auto left = dao.getLogsBefore(base::Date::distantFuture());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->startId, "20231119");
}

TEST_F(StartLogTest, WithoutAUsableFileTheLogIsEmpty)
{
    auto missing = tempRoot() / "missing";
    VelmoStartLogVo log;
    log.startId = "20240101";
    log.date = base::Date { 1704067200 };
    log.startCount = 1;

    struct Case {
        char const* name;
        std::optional<std::string> path;
        bool saves;
    };
    Case const cases[] = {
        { "no path", std::nullopt, true },
        { "a missing folder", (missing / "kd.sqlite").string(), false },
    };
    for (auto const& c : cases) {
        LogCapture capture;
        // Without a path the save still reports success, yet nothing is read back afterwards and
        // no open error is logged; a path inside a missing folder fails to save and logs the
        // error.
        EXPECT_EQ(VelmoStartLogDao(c.path).saveUlog(log), c.saves) << c.name;
        VelmoStartLogDao dao(c.path);
        EXPECT_TRUE(dao.getLogsBefore(base::Date::distantFuture()).empty()) << c.name;
        EXPECT_FALSE(dao.getLogById("20240101")) << c.name;
        EXPECT_EQ(capture.contains("Could not open db."), !c.saves) << c.name;
    }
    // A failed open must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(missing)) << "nothing made";
}

// The database that ships with the app, copied into the cache folder as at start.
TEST_F(StartLogTest, TheShippedDatabaseHoldsTheStartLogTheSettingsAndTheUsageLog)
{
    // Points the bundle at the source resources so the copy finds the shipped database file.
    base::Bundle::setMainPath((std::filesystem::path(MIRELLE_SOURCE_DIR) / "resources").string());
    kd::KDFileUtil::copyAppDbFileToDocument("kd.sqlite");
    auto copied = kd::KDFileUtil::getDbFilePath("kd.sqlite");
    ASSERT_TRUE(copied);
    auto const& shipped = *copied;
    std::map<std::string, std::vector<std::string>> const expected {
        { "start_log", { "start_id CHAR(8) pk", "start_one INTEGER", "start_updated DATETIME" } },
        { "kd_config", { "kd_key INTEGER pk", "kd_value BLOB" } },
        { "ulog", { "log_id INTEGER pk", "log_time DATETIME", "log_content TEXT", "log_size INTEGER" } },
    };
    auto db = store::Database::open(shipped);
    for (auto const& [table, columns] : expected) {
        std::vector<std::string> found;
        auto rows = db->query("select name, type, pk from pragma_table_info(?)", table);
        while (rows.next())
            found.push_back(rows.columnText("name") + " " + rows.columnText("type") + (rows.columnInt("pk") ? " pk" : ""));
        EXPECT_EQ(found, columns) << table;
    }

    VelmoStartLogVo log;
    log.startId = "20240101";
    log.date = base::Date { 1704067200 };
    log.startCount = 1;
    ASSERT_TRUE(VelmoStartLogDao(shipped).saveUlog(log));
    EXPECT_EQ(VelmoStartLogDao(shipped).getLogsBefore(base::Date::distantFuture()).size(), 1u);

    // Content with quotes and escaped quotes checks that log text is stored and read back
    // unchanged.
    std::string const content = "{\"page\":\"it's \\\"home\\\"\"}";
    // A quarter second in the time checks that fractions of a second survive the round trip, as
    // read back below.
    ASSERT_TRUE(db->executeUpdate("insert into ulog(log_time, log_content, log_size) values(?, ?, ?);", base::Date { 1704067200.25 }, content, 0));
    {
        auto usage = db->query("select * from ulog order by log_time limit ?", 20);
        ASSERT_TRUE(usage.next());
        EXPECT_EQ(usage.columnText("log_content"), content);
        EXPECT_EQ(usage.columnDate("log_time").seconds, 1704067200.25);
    }

    kd::KDCoreConfigDao config(shipped);
    // A config value saved under key 3 is read back by that key alone.
    ASSERT_TRUE(config.saveValue({ { "pKey", 3 }, { "pValue", base::Data { 'v' } } }));
    EXPECT_EQ(config.getValue(3), (base::Data { 'v' }));
}
