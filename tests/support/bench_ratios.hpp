// The shared main of the comparison benchmarks: runs the benchmarks named on
// the command line (Google Benchmark's flags apply), prints a heading first and,
// at the end, the ratio of the mean real time of each pair (ours against the
// tool a user would pick).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::testing {

struct BenchPair {
    std::string_view ours;
    std::string_view theirs;
};

// Returns the process's exit status: 1 for an unrecognised argument, else 0.
// A pair with a side that did not run (or failed) prints "not measured".
int run_benchmarks_with_ratios(
    int argc, char** argv, const std::string& heading, std::initializer_list<BenchPair> pairs);

} // namespace quorvane::testing
