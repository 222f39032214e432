// What the read-back check of a save costs: saving a 500-page file through
// the document core with the check (save_document_atomically) against the
// same steps without it (byte building and atomic replacement alone), both
// in this process, over the same open document, several rounds each.
//   build/<dir>/bin/save_check_bench [--benchmark_repetitions=N]
// Two documents: the unchanged file (the save appends nothing) and the file
// with one page rotated (the save appends an update section).
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/document/open.hpp"
#include "core/src/document/save.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace core = quorvane::core;
namespace fs = std::filesystem;

constexpr int page_count = 500;

struct Setup {
    core::engine::PdfEngine engine{};
    std::optional<core::document::OpenDocument> unchanged{};
    std::optional<core::document::OpenDocument> edited{};
    fs::path path{};
};

std::optional<core::document::OpenDocument>
open(const core::engine::PdfEngine& engine, const std::string& bytes) {
    auto opened = core::document::open_document_with_engine(
        engine, quorvane::testing::to_bytes(bytes), std::nullopt);
    if (!opened) {
        std::fprintf(stderr, "%s\n", core::error::to_string(opened.error()).c_str());
        return std::nullopt;
    }
    return std::move(*opened);
}

Setup& setup() {
    static Setup s = [] {
        Setup out;
        auto engine = core::engine::initialize_pdf_engine();
        if (!engine) {
            return out;
        }
        out.engine = *engine;
        const std::string bytes = quorvane::testing::many_pages_pdf(page_count);
        out.unchanged = open(out.engine, bytes);
        out.edited = open(out.engine, bytes);
        if (out.edited) {
            core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
            const core::engine::LoadedPdfiumDocument& doc =
                out.edited->engine_document->document();
            FPDF_PAGE page =
                doc.bindings().call<&core::engine::PdfiumFunctions::FPDF_LoadPage>(doc.handle(), 0);
            doc.bindings().call<&core::engine::PdfiumFunctions::FPDFPage_SetRotation>(page, 1);
            doc.bindings().call<&core::engine::PdfiumFunctions::FPDF_ClosePage>(page);
        }
        out.path = fs::temp_directory_path() /
                   ("quorvane-save-check-bench-" + std::to_string(::getpid()) + ".pdf");
        std::ofstream(out.path, std::ios::binary) << bytes;
        return out;
    }();
    return s;
}

const core::document::OpenDocument* document_for(const benchmark::State& state) {
    Setup& s = setup();
    const auto& doc = state.range(0) == 0 ? s.unchanged : s.edited;
    return doc ? &*doc : nullptr;
}

void BM_SaveWithoutCheck(benchmark::State& state) {
    const core::document::OpenDocument* doc = document_for(state);
    if (doc == nullptr) {
        state.SkipWithError("the document did not open");
        return;
    }
    const auto request = core::document::document_save_request(*doc);
    for (auto _ : state) {
        auto resolved = core::atomic_write::resolve_write_target_path(setup().path);
        auto writable = core::atomic_write::refuse_read_only_target(*resolved);
        auto built = core::image_edit::purge::build_document_save_bytes(request);
        if (!resolved || !writable || !built) {
            state.SkipWithError("save failed");
            return;
        }
        auto replaced = core::atomic_write::replace_file_atomically(*resolved, built->bytes);
        if (!replaced) {
            state.SkipWithError("replacement failed");
            return;
        }
    }
}

void BM_SaveWithCheck(benchmark::State& state) {
    const core::document::OpenDocument* doc = document_for(state);
    if (doc == nullptr) {
        state.SkipWithError("the document did not open");
        return;
    }
    const auto request = core::document::document_save_request(*doc);
    for (auto _ : state) {
        auto saved = core::document::save_document_atomically(request, setup().path);
        if (!saved) {
            state.SkipWithError(core::error::to_string(saved.error()).c_str());
            return;
        }
    }
}

// Argument 0: the unchanged document; 1: one page rotated.
BENCHMARK(BM_SaveWithoutCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveWithCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(setup().path, ignored);
    return 0;
}
