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

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

const std::filesystem::path& source_path() {
    static const std::filesystem::path path = [] {
        std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            fmt::format("quorvane-page-text-bench-{}.pdf", static_cast<long>(::getpid()));
        std::ofstream out(file, std::ios::binary);
        out.write(source().data(), static_cast<std::streamsize>(source().size()));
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
    double mean(const std::string& name) const {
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
        "source: %d pages of %d lines, %zu bytes at %s\n",
        page_count,
        lines_per_page,
        source().size(),
        source_path().string().c_str());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("BM_OurPageText", "BM_Pdftotext");
    std::error_code ignored;
    std::filesystem::remove(source_path(), ignored);
    benchmark::Shutdown();
    return 0;
}
