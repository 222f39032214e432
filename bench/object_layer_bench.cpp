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
#include "tests/support/bench_ratios.hpp"

// qpdf 11 asks its users to choose how far they have left PointerHolder
// behind; 4 means not at all used.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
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

// Load + write with one of our writers, `Write` taking the document and no
// encryption.
template <class Write>
void our_load_and_write(benchmark::State& state, Write write) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto loaded = pdf::layer_parse(source_bytes(), std::nullopt);
        if (!loaded) {
            state.SkipWithError(loaded.error().message().c_str());
            return;
        }
        auto bytes = write(std::move(loaded->document));
        if (!bytes) {
            state.SkipWithError(bytes.error().message().c_str());
            return;
        }
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

void qpdf_load_and_write(benchmark::State& state, bool object_streams) {
    std::size_t size = 0;
    for (auto _ : state) {
        size = qpdf_write(object_streams);
    }
    state.counters["output_bytes"] = static_cast<double>(size);
}

void BM_OurFullWrite(benchmark::State& state) {
    our_load_and_write(state, [](pdf::Document document) {
        return pdf::write_document_bytes(std::move(document), nullptr);
    });
}

void BM_QpdfFullWrite(benchmark::State& state) {
    qpdf_load_and_write(state, false);
}

void BM_OurCompactWrite(benchmark::State& state) {
    our_load_and_write(state, [](pdf::Document document) {
        return pdf::write_compact_document(std::move(document), nullptr);
    });
}

void BM_QpdfCompactWrite(benchmark::State& state) {
    qpdf_load_and_write(state, true);
}

BENCHMARK(BM_OurFullWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfFullWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurCompactWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfCompactWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::string heading = fmt::format(
        "source: {} pages, {} bytes; times below are load + write, ours / qpdf's",
        2000,
        source().size());
    return quorvane::testing::run_benchmarks_with_ratios(
        argc,
        argv,
        heading,
        {{"BM_OurFullWrite", "BM_QpdfFullWrite"}, {"BM_OurCompactWrite", "BM_QpdfCompactWrite"}});
}
