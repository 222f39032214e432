// Text layout of every page of a generated 200-page text document (two-column
// pages of justified Times paragraphs with Helvetica headings, TJ kerning and
// word spacing, running footers), beside poppler's pdftotext of the same file
// in the same run. Both sides are whole processes started the same way:
// text_layout_driver FILE (parse the file, list its pages, build every page's
// text layout) and pdftotext writing the text to /dev/null. Prints the median time of each side and the ratio.
//   build/<dir>/bin/text_layout_bench [--benchmark_repetitions=N]
//   build/<dir>/bin/text_layout_bench --write FILE   (only writes the document)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int page_count = 200;

const char* const words[] = {
    "engine", "page",   "render", "document", "layer", "object", "stream",  "font",   "glyph",
    "table",  "figure", "value",  "measure",  "result", "compare", "open",  "close",  "draw",
    "text",   "line",   "column", "margin",   "section", "chapter", "reference", "index", "matrix",
    "vector", "field",  "outline", "bookmark", "image", "colour", "space",  "pixel",  "buffer"};

std::string escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

// One column of justified lines: each line a TJ of words with small kerning
// adjustments, spaced by Tw so that it fills the column.
void write_column(std::string& out, std::mt19937& rng, float x, float top, int lines) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<int> kern(-40, 20);
    out += fmt::format("BT /F1 10 Tf 12 TL {} {} Td\n", x, top);
    for (int line = 0; line < lines; ++line) {
        std::string array = "[";
        const int count = 6 + static_cast<int>(rng() % 3);
        for (int w = 0; w < count; ++w) {
            std::string word = words[pick(rng)];
            if (w + 1 < count) {
                word += ' ';
            }
            const std::size_t cut = word.size() / 2;
            array += fmt::format(
                "({}) {} ({})", escape(word.substr(0, cut)), kern(rng), escape(word.substr(cut)));
        }
        array += "]";
        const float spacing = (line % 9 == 8) ? 0.0F : static_cast<float>(rng() % 100) / 100.0F;
        out += fmt::format("{} Tw {} TJ T*\n", spacing, array);
        if (line % 9 == 8) {
            out += "T*\n"; // paragraph gap
        }
    }
    out += "ET\n";
}

std::string generate_document() {
    std::mt19937 rng(1234);
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < page_count; ++p) {
        kids += fmt::format("{} 0 R ", 5 + 2 * p);
    }
    objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_count));
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    for (int p = 0; p < page_count; ++p) {
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {} 0 R "
            "/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>",
            6 + 2 * p));
        std::string content = fmt::format(
            "BT /F2 16 Tf 72 740 Td (Chapter {} of the benchmark document) Tj ET\n", p + 1);
        write_column(content, rng, 72, 710, 50);
        write_column(content, rng, 318, 710, 50);
        content += fmt::format("BT /F1 9 Tf 290 40 Td (Page {}) Tj ET\n", p + 1);
        objects.push_back(
            fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content));
    }
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t offset : offsets) {
        out += fmt::format("{:010} 00000 n \n", offset);
    }
    out += fmt::format(
        "trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", objects.size() + 1, xref);
    return out;
}

struct Fixture {
    std::filesystem::path path;
    std::string driver;
    Fixture() {
        path = std::filesystem::temp_directory_path() /
               fmt::format("quorvane-text-layout-{}.pdf", ::getpid());
        std::ofstream(path, std::ios::binary) << generate_document();
        driver = (std::filesystem::path(QUORVANE_BIN_DIR) / "text_layout_driver").string();
    }
    ~Fixture() { std::filesystem::remove(path); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void run_command(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0) {
            state.SkipWithError("command failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * page_count);
}

void BM_OursLayoutEveryPage(benchmark::State& state) {
    const Fixture& f = fixture();
    run_command(state, "'" + f.driver + "' '" + f.path.string() + "' > /dev/null");
}

void BM_PdftotextEveryPage(benchmark::State& state) {
    run_command(state, "pdftotext '" + fixture().path.string() + "' /dev/null");
}

BENCHMARK(BM_OursLayoutEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_PdftotextEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// The console output, and the ratio of the two medians at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = medians_.find("BM_OursLayoutEveryPage");
        const auto theirs = medians_.find("BM_PdftotextEveryPage");
        if (ours != medians_.end() && theirs != medians_.end() && theirs->second > 0) {
            std::printf(
                "median: text layout %.1f ms, pdftotext %.1f ms, ratio %.2f\n",
                ours->second,
                theirs->second,
                ours->second / theirs->second);
        }
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream(argv[2], std::ios::binary) << generate_document();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
