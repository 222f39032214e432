// What committing one text edit costs in a 500-page file: the edit written
// as one incremental update on the document as the program holds it (parsed
// once, as the object-level view), against the same edit followed by a full
// rewrite of the file, and against the incremental commit that first parses
// the file from its bytes. All in this process, over the same generated file.
//   build/<dir>/bin/text_commit_bench [--benchmark_repetitions=N]
// Counters: bytes appended (or written) per commit, and the file's size.
#include "core/src/image_edit/reference_index.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/text_edit/writer/text_replacement.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace core = quorvane::core;
using core::text_edit::writer::testing::TextReplacement;

constexpr int page_count = 500;
constexpr int lines_per_page = 45;

// 500 pages of 45 lines of running text each, one compressed content stream
// per page, one shared font.
std::vector<std::uint8_t> long_file() {
    static const char* words[] = {"engine", "page", "render", "document", "layer", "object", "stream",
                                  "font", "glyph", "table", "figure", "value", "measure", "result"};
    quorvane::testing::PdfBuilder b;
    std::string kids;
    for (int p = 0; p < page_count; ++p) {
        kids += std::to_string(10 + 2 * p) + " 0 R ";
    }
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    unsigned seed = 7;
    for (int p = 0; p < page_count; ++p) {
        std::string content = "BT /F1 11 Tf 13 TL 1 0 0 1 56 780 Tm\n";
        for (int l = 0; l < lines_per_page; ++l) {
            std::string line;
            for (int w = 0; w < 11; ++w) {
                seed = seed * 1103515245U + 12345U;
                line += words[(seed >> 16U) % 14];
                line += ' ';
            }
            content += "(" + line + ") '\n";
        }
        content += "ET\n";
        auto packed = core::pdf::flate_encode(content, 6);
        b.add(10 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents " + std::to_string(11 + 2 * p) + " 0 R >>");
        b.add_stream(11 + 2 * p, "<< /Filter /FlateDecode >>", packed ? *packed : content);
    }
    return quorvane::testing::to_bytes(b.build("<< /Root 1 0 R >>"));
}

struct Setup {
    std::vector<std::uint8_t> file{};
    core::pdf::Document document{};
    core::pdf::ObjectId page{};
    core::text_edit::writer::ReferenceCounts counts{};
};

const Setup& setup() {
    static const Setup s = [] {
        Setup out;
        out.file = long_file();
        auto parsed = core::pdf::parse_document(out.file);
        if (!parsed) {
            std::fprintf(stderr, "generated file unreadable\n");
            return out;
        }
        out.document = std::move(*parsed);
        auto pages = core::object_io::collect_page_tree_object_ids(out.document);
        out.page = (*pages)[page_count / 2];
        out.counts = core::image_edit::build_object_reference_index(out.document).reference_counts;
        return out;
    }();
    return s;
}

// The twentieth line loses its third word and gets another in its place.
const TextReplacement edit{page_count / 2, 20, 14, 19, "canvas"};

void commit_incremental(benchmark::State& state) {
    const Setup& s = setup();
    std::size_t appended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::pdf::Document document = s.document;
        state.ResumeTiming();
        auto result = core::text_edit::writer::testing::replace_run_text_in(document, s.file, s.page, s.counts, edit);
        if (!result) {
            state.SkipWithError(result.error().c_str());
            return;
        }
        appended = result->bytes.size() - s.file.size();
        benchmark::DoNotOptimize(result->bytes.data());
    }
    state.counters["bytes_written"] = static_cast<double>(appended);
    state.counters["file_bytes"] = static_cast<double>(s.file.size());
}

void commit_full_rewrite(benchmark::State& state) {
    const Setup& s = setup();
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::pdf::Document document = s.document;
        state.ResumeTiming();
        auto result = core::text_edit::writer::testing::replace_run_text_in(document, s.file, s.page, s.counts, edit);
        if (!result) {
            state.SkipWithError(result.error().c_str());
            return;
        }
        auto bytes = core::pdf::write_document_bytes(std::move(document), nullptr);
        if (!bytes) {
            state.SkipWithError("full rewrite failed");
            return;
        }
        written = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["bytes_written"] = static_cast<double>(written);
    state.counters["file_bytes"] = static_cast<double>(s.file.size());
}

void commit_from_bytes(benchmark::State& state) {
    const Setup& s = setup();
    std::size_t appended = 0;
    for (auto _ : state) {
        auto result = core::text_edit::writer::testing::replace_run_text(s.file, edit);
        if (!result) {
            state.SkipWithError(result.error().c_str());
            return;
        }
        appended = result->bytes.size() - s.file.size();
        benchmark::DoNotOptimize(result->bytes.data());
    }
    state.counters["bytes_written"] = static_cast<double>(appended);
    state.counters["file_bytes"] = static_cast<double>(s.file.size());
}

BENCHMARK(commit_incremental)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(commit_full_rewrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(commit_from_bytes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
