// Writing a start-log-like table: 10,000 rows in one transaction, through store::Database (one
// statement prepared per call, binds as base::Value) against bare sqlite3 with one prepared
// statement reused for every row. Both write a fresh file in the same run; the ratio of their
// times is printed at the end.

#include "platform/store/Database.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rowCount = 10000;

char const* const createTable = "CREATE TABLE if not exists  \"bench_log\" (\"log_id\" CHAR(16) PRIMARY KEY  NOT NULL , "
                                "\"log_page\" TEXT, \"log_event\" TEXT, \"log_time\" DATETIME)";
char const* const insertRow = "insert into bench_log(log_id, log_page, log_event, log_time) values(?, ?, ?, ?);";

struct LogRow {
    std::string id;
    std::string page;
    std::string event;
    double time;
};

std::vector<LogRow> const& rows()
{
    static std::vector<LogRow> const all = [] {
        std::vector<LogRow> result;
        result.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i)
            result.push_back({ "id" + std::to_string(100000 + i), "VelmoShakeViewController", "page_view_" + std::to_string(i % 17),
                1700000000.0 + i * 0.25 });
        return result;
    }();
    return all;
}

std::string freshPath()
{
    auto path = std::filesystem::temp_directory_path() / ("mirelle-store-bench-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-journal");
    return path.string();
}

void ThroughDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = store::Database::open(freshPath());
        if (!db->executeUpdate(createTable))
            state.SkipWithError("create failed");
        state.ResumeTiming();

        db->beginTransaction();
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

void BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(freshPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (sqlite3_exec(db, createTable, nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("create failed");
        state.ResumeTiming();

        sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, insertRow, -1, &insert, nullptr);
        for (auto const& row : rows()) {
            sqlite3_bind_text(insert, 1, row.id.data(), static_cast<int>(row.id.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.page.data(), static_cast<int>(row.page.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, row.event.data(), static_cast<int>(row.event.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, row.time);
            sqlite3_step(insert);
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

BENCHMARK(ThroughDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each run as usual and keeps its time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        // With repetitions the median stands for the benchmark.
        for (auto const& run : runs) {
            bool representative = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (representative && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const
    {
        auto app = m_times.find("ThroughDatabase");
        auto raw = m_times.find("BareSqlite");
        if (app == m_times.end() || raw == m_times.end() || raw->second <= 0)
            return;
        std::printf("store::Database / bare sqlite3, %d rows in one transaction: %.2fx\n", rowCount, app->second / raw->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    std::filesystem::remove(freshPath());
    return 0;
}
