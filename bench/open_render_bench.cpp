// Open a generated 1,000-page file and render its first page, through the
// document core (file read, engine load with its checks, page render to RGBA)
// and with `mutool draw` of the same page at the same width, in the same run;
// prints how our time compares with mutool's.
//   build/<dir>/bin/open_render_bench [--benchmark_repetitions=N]
// mutool's time includes its process start-up and writing a PAM image, which
// a user opening a file with it pays too; ours includes reading the file.
#include "core/src/document/open.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace core = quorvane::core;

constexpr int page_count = 1000;
constexpr std::uint32_t render_width = 1224; // pixels: a Letter page at 144 dpi

// The generated file on disk, made once and removed at exit.
class SourceFile {
public:
    SourceFile()
        : folder_(fs::temp_directory_path() / fmt::format("quorvane-open-render-{}", ::getpid())) {
        fs::create_directories(folder_);
        const std::string bytes = quorvane::testing::many_pages_pdf(page_count);
        std::ofstream(pdf(), std::ios::binary) << bytes;
        size_ = bytes.size();
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    [[nodiscard]] fs::path pdf() const { return folder_ / "source.pdf"; }
    [[nodiscard]] fs::path image() const { return folder_ / "page.pam"; }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    fs::path folder_;
    std::size_t size_ = 0;
};

const SourceFile& source() {
    static const SourceFile file;
    return file;
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_OurOpenRender(benchmark::State& state) {
    const auto engine = core::engine::initialize_pdf_engine();
    if (!engine) {
        state.SkipWithError(core::error::to_string(engine.error()).c_str());
        return;
    }
    std::size_t pixels = 0;
    for (auto _ : state) {
        auto document = core::document::open_document_with_engine(
            *engine, read_file(source().pdf()), std::nullopt);
        if (!document) {
            state.SkipWithError(core::error::to_string(document.error()).c_str());
            return;
        }
        auto page = core::engine::render_page_bitmap(*document, 0, render_width);
        if (!page) {
            state.SkipWithError(core::error::to_string(page.error()).c_str());
            return;
        }
        pixels = page->pixels.size();
        benchmark::DoNotOptimize(page->pixels.data());
    }
    state.counters["rgba_bytes"] = static_cast<double>(pixels);
}

void BM_MutoolOpenRender(benchmark::State& state) {
    const std::string command = fmt::format(
        "mutool draw -q -w {} -o '{}' '{}' 1 >/dev/null 2>&1",
        render_width,
        source().image().string(),
        source().pdf().string());
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("mutool draw failed (is mupdf-tools installed?)");
            return;
        }
    }
    std::error_code ignored;
    state.counters["pam_bytes"] = static_cast<double>(fs::file_size(source().image(), ignored));
}

BENCHMARK(BM_OurOpenRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MutoolOpenRender)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the mean real time of every benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "mean") {
                means_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void print_ratio(const std::string& ours, const std::string& theirs) const {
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf(
        "source: %d pages, %zu bytes; times below are open + render of page 1 at %u pixels wide, "
        "ours / mutool draw\n",
        page_count,
        source().size(),
        render_width);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("BM_OurOpenRender", "BM_MutoolOpenRender");
    benchmark::Shutdown();
    return 0;
}
