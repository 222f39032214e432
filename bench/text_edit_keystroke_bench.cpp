// One keystroke of live text editing, in-process: on a generated dense page
// (a full page of 7-point two-column text, each line mixing Times, Times-Bold,
// Helvetica and Courier, with TJ kerning), the largest block is opened for
// editing as the program opens it; each round inserts one character in the
// middle of the block and rebuilds the live view's display list, which lays
// the block out again. Every round starts from the opened editor with its
// line layout computed (as after the previous keystroke); copying it is not
// timed. Prints the median and the 95th percentile per keystroke.
//   build/<dir>/bin/text_edit_keystroke_bench [--benchmark_repetitions=N]
//   build/<dir>/bin/text_edit_keystroke_bench --write FILE   (only writes the page)
#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/api/editor.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace core = quorvane::core;
namespace api = core::text_edit::api;

const char* const words[] = {"engine",    "page",   "render",  "document", "layer",   "object",
                             "stream",    "font",   "glyph",   "table",    "figure",  "value",
                             "measure",   "result", "compare", "open",     "close",   "draw",
                             "text",      "line",   "column",  "margin",   "section", "chapter",
                             "reference", "index",  "matrix",  "vector",   "field",   "outline",
                             "bookmark",  "image",  "colour",  "space",    "pixel",   "buffer"};

constexpr float font_size = 7;
constexpr float leading = 8.4F;
constexpr int column_lines = 84;

// One column: each line a TJ of words with kerning, most words in Times, some
// in Times-Bold, Helvetica or Courier; no paragraph gaps, so the column reads
// as one block.
void write_column(std::string& out, std::mt19937& rng, float x, float top) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<int> kern(-40, 20);
    out += fmt::format("BT {} TL {} {} Td\n", leading, x, top);
    for (int line = 0; line < column_lines; ++line) {
        const int count = 8 + static_cast<int>(rng() % 3);
        for (int w = 0; w < count; ++w) {
            const unsigned draw = rng() % 10;
            const int font = draw < 7 ? 1 : static_cast<int>(draw) - 5; // F1 mostly, F2..F4
            std::string word = words[pick(rng)];
            if (w + 1 < count) {
                word += ' ';
            }
            const std::size_t cut = word.size() / 2;
            out += fmt::format(
                "/F{} {} Tf [({}) {} ({})] TJ\n",
                font,
                font_size,
                word.substr(0, cut),
                kern(rng),
                word.substr(cut));
        }
        out += "T*\n";
    }
    out += "ET\n";
}

std::string generate_page() {
    std::mt19937 rng(4321);
    std::string content = "BT /F2 12 Tf 54 750 Td (Dense page of the keystroke benchmark) Tj ET\n";
    write_column(content, rng, 54, 730);
    write_column(content, rng, 312, 730);
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R >> >> >>");
    b.add_stream(4, "<< >>", content);
    int object = 5;
    for (const char* name : {"Times-Roman", "Times-Bold", "Helvetica", "Courier"}) {
        b.add(
            object++,
            fmt::format(
                "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding >>",
                name));
    }
    return b.build("<< /Root 1 0 R >>");
}

struct Setup {
    core::engine::PdfEngine engine{};
    std::optional<core::document::OpenDocument> document{};
    std::optional<api::TextEditor> editor{};
    std::string failure{};
};

Setup make_setup() {
    Setup out;
    auto engine = core::engine::initialize_pdf_engine();
    if (!engine) {
        out.failure = core::error::to_string(engine.error());
        return out;
    }
    out.engine = *engine;
    const std::string page = generate_page();
    auto opened = core::document::open_document_with_engine(
        out.engine, std::vector<std::uint8_t>(page.begin(), page.end()), std::nullopt);
    if (!opened) {
        out.failure = core::error::to_string(opened.error());
        return out;
    }
    out.document.emplace(std::move(*opened));
    const auto loaded = api::load_page_text_blocks(*out.document, 0);
    if (!loaded) {
        out.failure = core::error::to_string(loaded.error());
        return out;
    }
    // The block with the most glyphs: one of the two columns.
    std::uint64_t best = 0;
    std::size_t best_glyphs = 0;
    for (std::uint64_t b = 0; b < loaded->blocks->layouts.size(); ++b) {
        const auto& layout = loaded->blocks->layouts[b];
        if (layout && layout->model.glyphs.size() > best_glyphs) {
            best = b;
            best_glyphs = layout->model.glyphs.size();
        }
    }
    auto editor =
        api::open_page_text_editing(*out.document, api::TextBlockRef{0, best, loaded->revision});
    if (!editor) {
        out.failure = core::error::to_string(editor.error());
        return out;
    }
    out.editor.emplace(std::move(*editor));
    std::printf(
        "page: %zu blocks; edited block: %zu glyphs, %zu lines, %zu styles\n",
        loaded->blocks->layouts.size(),
        out.editor->content.glyphs.size(),
        api::build_editor_display_list(*out.editor).lines.size(),
        out.editor->content.styles.size());
    return out;
}

Setup& setup() {
    static Setup s = make_setup();
    return s;
}

std::vector<double>& samples() {
    static std::vector<double> s;
    return s;
}

void BM_KeystrokeWithLiveDisplay(benchmark::State& state) {
    Setup& s = setup();
    if (!s.editor) {
        state.SkipWithError(s.failure.c_str());
        return;
    }
    const std::uint64_t middle = s.editor->content.glyphs.size() / 2;
    const api::TextEditCommand keystroke = api::command::InsertText{"e", middle};
    std::size_t lines = 0;
    for (auto _ : state) {
        api::TextEditor editor = *s.editor;
        const auto start = std::chrono::steady_clock::now();
        const auto applied = api::apply_text_edit_command(editor, keystroke);
        const api::EditorDisplayList display = api::build_editor_display_list(editor);
        const auto end = std::chrono::steady_clock::now();
        if (!applied) {
            state.SkipWithError("the keystroke was refused");
            return;
        }
        lines = display.lines.size();
        benchmark::DoNotOptimize(display);
        const double seconds = std::chrono::duration<double>(end - start).count();
        samples().push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_KeystrokeWithLiveDisplay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100)
    ->Repetitions(5);

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream(argv[2], std::ios::binary) << generate_page();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!samples().empty()) {
        std::printf(
            "per keystroke over %zu rounds: median %.2f ms, p95 %.2f ms\n",
            samples().size(),
            percentile(samples(), 0.5),
            percentile(samples(), 0.95));
    }
    return 0;
}
