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
#include "tests/support/bench_ratios.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    SourceFile() {
        const std::string bytes = quorvane::testing::many_pages_pdf(page_count);
        quorvane::testing::write_file_bytes(pdf(), bytes);
        size_ = bytes.size();
    }
    [[nodiscard]] fs::path pdf() const { return folder_ / "source.pdf"; }
    [[nodiscard]] fs::path image() const { return folder_ / "page.pam"; }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    quorvane::testing::TempFolder folder_{"open-render"};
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

} // namespace

int main(int argc, char** argv) {
    const std::string heading = fmt::format(
        "source: {} pages, {} bytes; times below are open + render of page 1 at {} pixels "
        "wide, ours / mutool draw",
        page_count,
        source().size(),
        render_width);
    return quorvane::testing::run_benchmarks_with_ratios(
        argc, argv, heading, {{"BM_OurOpenRender", "BM_MutoolOpenRender"}});
}
