// Load and write a 2,000-page file with our object layer and with qpdf, in the
// same run, and print how our times compare with qpdf's.
//   build/<dir>/bin/object_layer_bench [--benchmark_repetitions=N]
// Full write: layer_parse + write_document_bytes against QPDF::processMemoryFile
// + QPDFWriter with stream data kept as stored. Compact write: the same load,
// then write_compact_document against QPDFWriter generating object streams.
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/writer_compact.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/support/pdf_builder.hpp"

// qpdf 11 asks its users to choose how far they have left PointerHolder
// behind; 4 means not at all used.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pdf = quorvane::core::pdf;

const std::string& source() {
    static const std::string bytes = quorvane::testing::many_pages_pdf(2000);
    return bytes;
}

std::span<const std::uint8_t> source_bytes() {
    return {reinterpret_cast<const std::uint8_t*>(source().data()), source().size()};
}

std::size_t qpdf_write(bool object_streams) {
    QPDF qpdf;
    qpdf.processMemoryFile("bench", source().data(), source().size());
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setObjectStreamMode(object_streams ? qpdf_o_generate : qpdf_o_disable);
    writer.write();
    return writer.getBufferSharedPointer()->getSize();
}

void BM_OurFullWrite(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto loaded = pdf::layer_parse(source_bytes(), std::nullopt);
        if (!loaded) {
            state.SkipWithError(loaded.error().message().c_str());
            return;
        }
        auto bytes = pdf::write_document_bytes(std::move(loaded->document), nullptr);
        if (!bytes) {
            state.SkipWithError(bytes.error().message().c_str());
            return;
        }
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

void BM_QpdfFullWrite(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        size = qpdf_write(false);
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

void BM_OurCompactWrite(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto loaded = pdf::layer_parse(source_bytes(), std::nullopt);
        if (!loaded) {
            state.SkipWithError(loaded.error().message().c_str());
            return;
        }
        auto bytes = pdf::write_compact_document(std::move(loaded->document), nullptr);
        if (!bytes) {
            state.SkipWithError(bytes.error().message().c_str());
            return;
        }
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

void BM_QpdfCompactWrite(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        size = qpdf_write(true);
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_OurFullWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfFullWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurCompactWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfCompactWrite)->Unit(benchmark::kMillisecond);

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
        "source: %d pages, %zu bytes; times below are load + write, ours / qpdf's\n",
        2000,
        source().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("BM_OurFullWrite", "BM_QpdfFullWrite");
    reporter.print_ratio("BM_OurCompactWrite", "BM_QpdfCompactWrite");
    benchmark::Shutdown();
    return 0;
}
