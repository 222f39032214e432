// The installed-font index on this machine's font folders: a scan that reads
// the faces of every font file (the first start, or a start after the fonts
// changed) beside a scan that reuses the index file of an unchanged machine
// (a folder walk and one file read). Both run in this process.
//   build/<dir>/bin/installed_fonts_bench [--benchmark_repetitions=N]
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>

namespace {

namespace fm = quorvane::core::font_mapping;

std::vector<std::filesystem::path> machine_font_folders() {
    return fm::installed_font_folders([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
}

void BM_ScanReadingEveryFontFile(benchmark::State& state) {
    const auto folders = machine_font_folders();
    std::size_t faces = 0;
    for (auto _ : state) {
        const fm::InstalledFontIndex index = fm::scan_installed_font_files(folders, std::nullopt);
        faces = 0;
        for (const auto& family : index.families) {
            faces += family.faces.size();
        }
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["files"] = static_cast<double>(fm::walk_font_folders(folders).files.size());
}

void BM_ScanReusingTheIndexFile(benchmark::State& state) {
    const auto folders = machine_font_folders();
    const quorvane::testing::TempFolder temp("fonts-bench");
    const auto index_file = temp / "polices.tsv";
    (void)fm::scan_installed_font_files(folders, index_file); // writes the file once
    for (auto _ : state) {
        benchmark::DoNotOptimize(fm::scan_installed_font_files(folders, index_file));
    }
}

BENCHMARK(BM_ScanReadingEveryFontFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScanReusingTheIndexFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
