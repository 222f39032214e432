// Extract the positioned text of every page of a generated 500-page file with
// the program's page-text reader, and with poppler's pdftotext on the same
// file in the same run, and print how the times compare.
//   build/<dir>/bin/page_text_bench [--benchmark_repetitions=N]
// Ours: load the file into the rendering engine, then read every page's
// characters, boxes, word spaces and lines (load_engine_page_text).
// Theirs: `pdftotext -q FILE /dev/null`, started with std::system (so its
// time includes starting the process).
#include "core/src/text/page_text.hpp"

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/bench_ratios.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace core = quorvane::core;

constexpr int page_count = 500;
constexpr int lines_per_page = 40;

std::string page_content(int page) {
    std::string content = "BT /F1 10 Tf 12 TL 50 760 Td ";
    for (int line = 0; line < lines_per_page; ++line) {
        content += fmt::format(
            "(Page {} line {}: the quick brown fox jumps over the lazy dog, {} times.) Tj T* ",
            page + 1,
            line + 1,
            page * lines_per_page + line);
    }
    return content + "ET";
}

std::string generated_file() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (int i = 0; i < page_count; ++i) {
        const int page = 4 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        b.add_stream(page + 1, "<< >>", page_content(i));
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

const std::string& source() {
    static const std::string bytes = generated_file();
    return bytes;
}

// The generated file on disk, made once and removed at exit.
const std::filesystem::path& source_path() {
    static const quorvane::testing::TempFolder folder("page-text-bench");
    static const std::filesystem::path path = [] {
        std::filesystem::path file = folder / "source.pdf";
        quorvane::testing::write_file_bytes(file, source());
        return file;
    }();
    return path;
}

void BM_OurPageText(benchmark::State& state) {
    auto engine = core::engine::initialize_pdf_engine();
    if (!engine) {
        state.SkipWithError(core::error::to_string(engine.error()).c_str());
        return;
    }
    std::size_t chars = 0;
    for (auto _ : state) {
        core::engine::LoadedDocumentPtr document;
        {
            const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
            auto loaded = core::engine::load_document_from_bytes(
                engine->bindings, quorvane::testing::to_bytes(source()), std::nullopt);
            if (!loaded) {
                state.SkipWithError("the engine refused the file");
                return;
            }
            document = std::move(*loaded);
        }
        chars = 0;
        for (int page = 0; page < page_count; ++page) {
            auto text = core::text::load_engine_page_text(
                *document, static_cast<std::uint64_t>(page), 1.0f, nullptr);
            if (!text) {
                state.SkipWithError(core::error::to_string(text.error()).c_str());
                return;
            }
            chars += text->chars.size();
        }
        const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        document.reset();
    }
    state.counters["chars"] = static_cast<double>(chars);
}

void BM_Pdftotext(benchmark::State& state) {
    const std::string command = fmt::format("pdftotext -q '{}' /dev/null", source_path().string());
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pdftotext failed");
            return;
        }
    }
}

BENCHMARK(BM_OurPageText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const std::string heading = fmt::format(
        "source: {} pages of {} lines, {} bytes at {}",
        page_count,
        lines_per_page,
        source().size(),
        source_path().string());
    return quorvane::testing::run_benchmarks_with_ratios(
        argc, argv, heading, {{"BM_OurPageText", "BM_Pdftotext"}});
}
