// Writing the app's SQLite tables: 10,000 rows in one transaction, each through the app's path
// against bare sqlite3 with one prepared statement reused for every row, on fresh files in the
// same run; the ratio of each pair's times is printed at the end.
//  - ThroughDatabase / BareSqlite: a start-log-like table through store::Database (binds as
//    base::Value, statements kept per text).
//  - StartLogThroughHolder / StartLogBare: start-log days through VelmoStartLogDao::saveUlog.
//  - UsageLogThroughHolder / UsageLogBare: usage-log rows ("ulog") through the SQLite holder.

#include "app/core/VelmoStartLogDao.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "bench/BenchRatio.h"
#include "framework/Core/KDBaseDao.h"
#include "platform/store/Database.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Rows written per iteration by every benchmark. SetItemsProcessed multiplies the iteration count
// by it, so the reported rate is rows per second.
constexpr int rowCount = 10000;

// log_id is the primary key, so every row needs a distinct id.
char const* const createTable = "CREATE TABLE if not exists  \"bench_log\" (\"log_id\" CHAR(16) PRIMARY KEY  NOT NULL , "
                                "\"log_page\" TEXT, \"log_event\" TEXT, \"log_time\" DATETIME)";
char const* const insertRow = "insert into bench_log(log_id, log_page, log_event, log_time) values(?, ?, ?, ?);";

struct LogRow {
    std::string id;
    std::string page;
    std::string event;
    double time;
};

// Built once on the first call and kept for the life of the program. The bare benchmark binds
// these texts with SQLITE_STATIC, which relies on them never being freed.
std::vector<LogRow> const& rows()
{
    static std::vector<LogRow> const all = [] {
        std::vector<LogRow> result;
        result.reserve(rowCount);
        // Row i = 3 gives id "id100003", event "page_view_3" and a time 0.75 s past the base. The
        // offset of 100000 keeps every id the same length and unique.
        for (int i = 0; i < rowCount; ++i)
            result.push_back({ "id" + std::to_string(100000 + i), "VelmoShakeViewController", "page_view_" + std::to_string(i % 17),
                1700000000.0 + i * 0.25 });
        return result;
    }();
    return all;
}

std::string freshPath()
{
    // Named by process id, so separate runs don't share a file; every call in one process yields
    // the same path.
    auto path = std::filesystem::temp_directory_path() / ("mirelle-store-bench-" + std::to_string(::getpid()) + ".sqlite");
    // Deleting the file and its rollback journal makes each iteration start from an empty database
    // instead of one holding the previous rows.
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-journal");
    return path.string();
}

void ThroughDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening the database and creating the table are kept out of the timing, so only the
        // transaction of inserts is measured.
        state.PauseTiming();
        auto db = store::Database::open(freshPath());
        if (!db->executeUpdate(createTable))
            state.SkipWithError("create failed");
        state.ResumeTiming();

        db->beginTransaction();
        // All rows go into one transaction, so the pair compares per-row overhead rather than
        // per-commit syncing.
        for (auto const& row : rows())
            db->executeUpdate(insertRow, row.id, row.page, row.event, base::Date { row.time });
        if (!db->commit())
            state.SkipWithError("commit failed");

        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// log_time is the primary key here, so the usage rows must carry distinct times.
char const* const createUsageLog = "CREATE TABLE if not exists \"ulog\" (\"log_time\" DATETIME PRIMARY KEY NOT NULL, "
                                   "\"log_content\" TEXT, \"log_size\" INTEGER)";
char const* const insertUsageRow = "insert into ulog(log_time, log_content, log_size) values(?, ?, ?);";
char const* const createStartLog = "CREATE TABLE if not exists  \"start_log\" (\"start_id\" CHAR(8) PRIMARY KEY  NOT NULL , "
                                   "\"start_one\" INTEGER, \"start_updated\" DATETIME)";
// Uses replace rather than insert, keyed on start_id. The placeholders bind id, then
// start_updated, then start_one, which is the order StartLogBare binds in.
char const* const saveStartDay = "replace into start_log(start_id, start_updated, start_one) values(?, ?, ?);";

// One record per day, ids as the start log writes them ("yyyyMMdd"-long texts).
std::vector<app::VelmoStartLogVo> const& startDays()
{
    static std::vector<app::VelmoStartLogVo> const all = [] {
        std::vector<app::VelmoStartLogVo> result(rowCount);
        for (int i = 0; i < rowCount; ++i) {
            // Ids run from 20000000 to 20009999, all eight characters long as CHAR(8) declares;
            // dates step one day (86400 s) apart.
            result[i].startId = std::to_string(20000000 + i);
            result[i].date = base::Date { 1700000000.0 + i * 86400.0 };
            result[i].startCount = 1;
        }
        return result;
    }();
    return all;
}

// Usage-log entries: a JSON text of a page event, stamped a quarter second apart.
struct UsageRow {
    double time;
    std::string content;
};

std::vector<UsageRow> const& usageRows()
{
    static std::vector<UsageRow> const all = [] {
        std::vector<UsageRow> result;
        result.reserve(rowCount);
        // Times step 0.25 s so each primary key is distinct. For example, i = 20 gives the content
        // {"page":"VelmoShakeViewController","event":"page_view_3","seq":20}.
        for (int i = 0; i < rowCount; ++i)
            result.push_back({ 1700000000.0 + i * 0.25,
                "{\"page\":\"VelmoShakeViewController\",\"event\":\"page_view_" + std::to_string(i % 17) + "\",\"seq\":" + std::to_string(i) + "}" });
        return result;
    }();
    return all;
}

void StartLogThroughHolder(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Constructing the dao on the fresh path is left out of the timing.
        auto dao = std::make_unique<app::VelmoStartLogDao>(freshPath());
        state.ResumeTiming();

        // The transaction is opened on the dao's database, so every saveUlog call below lands in
        // the single commit.
        dao->db()->beginTransaction();
        for (auto const& day : startDays())
            dao->saveUlog(day);
        if (!dao->db()->commit())
            state.SkipWithError("commit failed");

        state.PauseTiming();
        dao.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void UsageLogThroughHolder(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dao = std::make_unique<kd::KDBaseDao>(freshPath());
        if (!dao->createTable(createUsageLog))
            state.SkipWithError("create failed");
        state.ResumeTiming();

        auto const& db = dao->db();
        db->beginTransaction();
        for (auto const& row : usageRows())
            db->executeUpdate(insertUsageRow, base::Date { row.time }, row.content, 0);
        if (!db->commit())
            state.SkipWithError("commit failed");

        state.PauseTiming();
        dao.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Bare sqlite3: the table made, then every row bound and stepped through one prepared statement
// in one transaction.
template<typename Rows, typename Bind>
void bareInserts(benchmark::State& state, char const* create, char const* insertSql, Rows const& rows, Bind bind)
{
    // Rows is any range of records, and bind fills the statement's placeholders for one of them.
    // The shared loop keeps the three bare benchmarks identical apart from the table and the
    // binding.
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(freshPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("create failed");
        state.ResumeTiming();

        // IMMEDIATE takes the write lock when the transaction starts rather than at the first
        // insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Prepared once per iteration, inside the timing, and reused for every row.
        sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr);
        for (auto const& row : rows) {
            bind(insert, row);
            sqlite3_step(insert);
            // Reset returns the statement to its start so it can run again; the next bind
            // overwrites each placeholder.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BareSqlite(benchmark::State& state)
{
    bareInserts(state, createTable, insertRow, rows(), [](sqlite3_stmt* insert, LogRow const& row) {
        // SQLITE_STATIC makes no copy, so it depends on rows() keeping these strings alive while
        // they stay bound.
        sqlite3_bind_text(insert, 1, row.id.data(), static_cast<int>(row.id.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.page.data(), static_cast<int>(row.page.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, row.event.data(), static_cast<int>(row.event.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, row.time);
    });
}

void StartLogBare(benchmark::State& state)
{
    bareInserts(state, createStartLog, saveStartDay, startDays(), [](sqlite3_stmt* insert, app::VelmoStartLogVo const& day) {
        // startId and date are dereferenced without checks; startDays sets both for every record.
        auto const& id = *day.startId;
        sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 2, day.date->seconds);
        sqlite3_bind_int64(insert, 3, day.startCount);
    });
}

void UsageLogBare(benchmark::State& state)
{
    bareInserts(state, createUsageLog, insertUsageRow, usageRows(), [](sqlite3_stmt* insert, UsageRow const& row) {
        sqlite3_bind_double(insert, 1, row.time);
        sqlite3_bind_text(insert, 2, row.content.data(), static_cast<int>(row.content.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, 0);
    });
}

// UseRealTime reports wall-clock time, so waits on the disk count, which CPU time would leave out.
// Times print in milliseconds.
BENCHMARK(ThroughDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StartLogThroughHolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StartLogBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UsageLogThroughHolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UsageLogBare)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // For example, label("store::Database") gives "store::Database / bare sqlite3, 10000 rows in
    // one transaction".
    auto const label = [](std::string const& path) {
        return path + " / bare sqlite3, " + std::to_string(rowCount) + " rows in one transaction";
    };
    int result = bench_support::runWithRatios(argc, argv,
        { { "ThroughDatabase", "BareSqlite", label("store::Database") },
            { "StartLogThroughHolder", "StartLogBare", label("start log through VelmoStartLogDao") },
            { "UsageLogThroughHolder", "UsageLogBare", label("usage log through the SQLite holder") } });
    // freshPath names the same file on every call, so this removes the database the last iteration
    // left behind.
    std::filesystem::remove(freshPath());
    return result;
}
