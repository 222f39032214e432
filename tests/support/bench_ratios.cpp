#include "tests/support/bench_ratios.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace quorvane::testing {

namespace {

// Keeps the mean real time of every benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // With --benchmark_report_aggregates_only only the aggregates come here.
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "mean") {
                means_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void print_ratio(const BenchPair& pair) const {
        const std::string ours(pair.ours);
        const std::string theirs(pair.theirs);
        const double a = mean(ours);
        const double b = mean(theirs);
        if (a <= 0 || b <= 0) {
            std::printf("%s / %s: not measured\n", ours.c_str(), theirs.c_str());
            return;
        }
        std::printf(
            "%s / %s = %.2f (%.1f ms against %.1f ms)\n",
            ours.c_str(),
            theirs.c_str(),
            a / b,
            a,
            b);
    }

private:
    [[nodiscard]] double mean(const std::string& name) const {
        if (const auto m = means_.find(name); m != means_.end()) {
            return m->second;
        }
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) {
            return 0;
        }
        double sum = 0;
        for (const double t : it->second) {
            sum += t;
        }
        return sum / static_cast<double>(it->second.size());
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> means_;
};

} // namespace

int run_benchmarks_with_ratios(
    int argc, char** argv, const std::string& heading, std::initializer_list<BenchPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("%s\n", heading.c_str());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const BenchPair& pair : pairs) {
        reporter.print_ratio(pair);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace quorvane::testing
