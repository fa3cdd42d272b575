// Recording 10,000 usage events: through the app's usage log (QNUGCSingleton::paramsLog, which
// writes each record line to the "ulog" table of kd.sqlite, opening the database for each one)
// against bare sqlite3 inserting the same rows through one connection and one prepared
// statement, one transaction per row as the log commits each record. Both start from a fresh
// file in the same run; the ratio of their times is printed at the end. Both are bound by the
// disk's sync of each transaction (some 3 ms a row here), so one iteration of each is enough.

#include "BenchRatio.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceLocale.h"
#include "platform/base/Sandbox.h"
#include "platform/base/Value.h"
#include "tests/support/TestFixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int eventCount = 10000;

struct Event {
    std::string id;
    base::Value params;
};

// The events the app records, in a mix of kinds.
std::vector<Event> const& events()
{
    static std::vector<Event> const all = [] {
        std::vector<Event> result;
        result.reserve(eventCount);
        for (int i = 0; i < eventCount; ++i) {
            switch (i % 4) {
            case 0:
                result.push_back({ "r", base::Dictionary { { "n", "launch" } } });
                break;
            case 1:
                result.push_back({ "poll", base::Dictionary { { "d", "m-" + std::to_string(i) } } });
                break;
            case 2:
                result.push_back({ "s", base::Dictionary { { "t", "0" }, { "d", i } } });
                break;
            default:
                result.push_back({ "oobe", base::Value() });
            }
        }
        return result;
    }();
    return all;
}

// The lines the log writes for the events (none of them needs escaping).
std::vector<std::string> const& lines()
{
    static std::vector<std::string> const all = [] {
        auto const time = base::DateFormatter("yyMMddHHmmss").format(base::Date::now());
        std::vector<std::string> result;
        result.reserve(eventCount);
        for (auto const& event : events()) {
            std::string params;
            if (event.params.isDictionary()) {
                for (auto const& [key, value] : event.params.dictionary())
                    params += (params.empty() ? "" : ",") + key + ":" + value.description();
            }
            result.push_back(event.id + "|" + time + "|" + params);
        }
        return result;
    }();
    return all;
}

std::filesystem::path benchRoot()
{
    return std::filesystem::temp_directory_path() / ("mirelle-usage-log-bench-" + std::to_string(::getpid()));
}

// An empty kd.sqlite in the app's cache folder, as the app finds it after start-up.
std::string freshDatabase()
{
    auto path = kd::KDFileUtil::getBaseDir() + "/kd.sqlite";
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-journal");
    std::ofstream file(path);
    return path;
}

void ThroughUsageLog(benchmark::State& state)
{
    auto log = app::QNUGCSingleton::sharedInstance();
    for (auto _ : state) {
        state.PauseTiming();
        auto path = freshDatabase();
        state.ResumeTiming();

        for (auto const& event : events())
            log->paramsLog(event.id, event.params);

        state.PauseTiming();
        if (app::KDLogDao(path).getUlogs(eventCount + 1).size() != eventCount)
            state.SkipWithError("records lost");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

void BareInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto path = freshDatabase();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (sqlite3_exec(db, "CREATE TABLE \"ulog\" (\"log_id\" INTEGER PRIMARY KEY NOT NULL, \"log_time\" DATETIME NOT NULL, "
                             "\"log_content\" TEXT, \"log_size\" INTEGER)",
                nullptr, nullptr, nullptr)
            != SQLITE_OK)
            state.SkipWithError("create failed");
        auto const time = base::Date::now().seconds;
        state.ResumeTiming();

        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "insert into ulog(log_time, log_content, log_size) values(?, ?, ?);", -1, &insert, nullptr);
        for (auto const& line : lines()) {
            sqlite3_bind_double(insert, 1, time);
            sqlite3_bind_text(insert, 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, 0);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * eventCount);
}

BENCHMARK(ThroughUsageLog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    base::Sandbox::setRoot(benchRoot().string());
    base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    base::DeviceLocale::setTimeZone("Asia/Shanghai");
    lines();
    int result = bench_support::runWithRatios(argc, argv, { { "ThroughUsageLog", "BareInserts", "usage log / bare inserts" } });
    std::filesystem::remove_all(benchRoot());
    return result;
}
