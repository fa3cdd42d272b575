#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

// A console reporter that keeps each benchmark's real time per iteration (the median when
// repeated) and prints, after the run, the ratio of each app path to its raw baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string app;
        std::string raw;
        std::string label;
    };

    explicit RatioReporter(std::vector<Pair> pairs)
        : m_pairs(std::move(pairs))
    {
    }

    void ReportRuns(std::vector<Run> const& runs) override
    {
        for (auto const& run : runs) {
            bool representative = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (representative && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        for (auto const& pair : m_pairs) {
            auto app = m_times.find(pair.app);
            auto raw = m_times.find(pair.raw);
            if (app == m_times.end() || raw == m_times.end() || raw->second <= 0)
                continue;
            std::printf("%s: %.2fx\n", pair.label.c_str(), app->second / raw->second);
        }
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;
};

// Runs the registered benchmarks with a RatioReporter and prints the ratios.
inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
