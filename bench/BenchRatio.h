#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

// A console reporter that keeps each benchmark's real time per iteration (the median when
// repeated) and prints, after the run, the ratio of each app path to its raw baseline, and
// whether it is within the pair's goal when one is set.
//
// Figures only mean something on an idle machine: pin the program to a couple of cores
// (taskset -c 0-1) and repeat (--benchmark_repetitions=5), so the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string app;
        std::string raw;
        std::string label;
        // The ratio the path should stay within; 0 for none.
        double goal = 0;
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
            double ratio = app->second / raw->second;
            if (pair.goal > 0)
                std::printf("%s: %.2fx (goal <= %.2fx: %s)\n", pair.label.c_str(), ratio, pair.goal,
                    ratio <= pair.goal ? "met" : "NOT met");
            else
                std::printf("%s: %.2fx\n", pair.label.c_str(), ratio);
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
