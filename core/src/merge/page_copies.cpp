#include "core/src/merge/page_copies.hpp"

#include "core/src/document/page_caches/loaded_page.hpp"
#include "core/src/document/page_caches/page_caches.hpp"
#include "core/src/document/page_caches/page_tree_check.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/object_io/view.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::core::merge {

namespace {

using engine::PdfiumFunctions;
namespace page_caches = document::page_caches;

error::CoreError engine_refused(const engine::PdfiumBindings& bindings) {
    const unsigned long code = bindings.call<&PdfiumFunctions::FPDF_GetLastError>();
    return error::CoreError{error::EngineFailure{
        error::engine_error_from_code(code == FPDF_ERR_SUCCESS ? FPDF_ERR_UNKNOWN : code)}};
}

} // namespace

std::expected<ExtractedPages, error::CoreError>
extract_pages_document(const document::OpenDocument& source, std::span<const std::uint64_t> pages) {
    if (pages.empty()) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"aucune page à extraire"}});
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t count = engine::document_page_count(source);
    for (const std::uint64_t page : pages) {
        if (page >= count) {
            return std::unexpected(page_caches::page_out_of_range(page, count));
        }
    }
    auto indices = page_caches::engine_page_indices(pages, count);
    if (!indices) {
        return std::unexpected(std::move(indices.error()));
    }
    const engine::LoadedPdfiumDocument& from = source.engine_document->document();
    const engine::BindingsPtr& bindings = source.engine.bindings;
    FPDF_DOCUMENT created = bindings->call<&PdfiumFunctions::FPDF_CreateNewDocument>();
    if (created == nullptr) {
        return std::unexpected(engine_refused(*bindings));
    }
    // Closed with the engine lock held, before the lock is released.
    const engine::LoadedPdfiumDocument copy(bindings, created, {});
    if (bindings->call<&PdfiumFunctions::FPDF_ImportPagesByIndex>(
            created,
            from.handle(),
            indices->data(),
            static_cast<unsigned long>(indices->size()),
            0) == 0) {
        return std::unexpected(engine_refused(*bindings));
    }
    auto bytes = object_io::save_pdfium_document_to_bytes(copy);
    if (!bytes) {
        return std::unexpected(error::CoreError{error::EngineFailure{bytes.error()}});
    }
    return ExtractedPages{.bytes = std::move(*bytes), .page_count = indices->size()};
}

std::expected<void, error::CoreError>
insert_document_pages(document::OpenDocument& target, const ExtractedPages& pages, std::uint64_t index) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t n = engine::document_page_count(target);
    if (index > n || index > page_caches::max_engine_index) {
        return std::unexpected(page_caches::page_out_of_range(index, n));
    }
    auto loaded = engine::load_document_from_bytes(target.engine.bindings, pages.bytes, std::nullopt);
    if (!loaded) {
        return std::unexpected(error::CoreError{error::EngineFailure{loaded.error()}});
    }
    const int carried = (*loaded)->page_count();
    if (carried <= 0) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"aucune page à insérer"}});
    }
    if (auto checked = page_caches::verify_page_tree_before_edit(target); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const engine::LoadedPdfiumDocument& into = target.engine_document->document();
    if (into.bindings().call<&PdfiumFunctions::FPDF_ImportPagesByIndex>(
            into.handle(), (*loaded)->handle(), nullptr, 0UL, static_cast<int>(index)) == 0) {
        return std::unexpected(engine_refused(into.bindings()));
    }
    target.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    const page_caches::PageChange change =
        page_caches::Inserted{index, static_cast<std::uint64_t>(carried)};
    page_caches::refresh_page_caches(target, change);
    // The copied pages may bring form fields: what was known of the form,
    // and whether its layer is drawn, is found out again.
    forms::invalidate_form_caches(target);
    if (target.form_layer_state) {
        target.form_layer_state->store(
            static_cast<std::uint8_t>(forms::FormLayerState::Unknown), std::memory_order_release);
    }
    install_change(target);
    loaded->reset();
    engine::release_engine_lock(std::move(lock));
    page_caches::update_page_labels(target, n, change);
    return {};
}

std::expected<DuplicatedPages, error::CoreError>
duplicate_document_pages(document::OpenDocument& document, std::span<const std::uint64_t> pages) {
    if (pages.empty()) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"aucune page à dupliquer"}});
    }
    const std::uint64_t count = engine::document_page_count(document);
    std::vector<std::uint64_t> sorted(pages.begin(), pages.end());
    std::ranges::sort(sorted);
    const auto [first, last] = std::ranges::unique(sorted);
    sorted.erase(first, last);
    if (sorted.back() >= count) {
        const auto beyond = std::ranges::find_if(pages, [&](std::uint64_t p) { return p >= count; });
        return std::unexpected(page_caches::page_out_of_range(*beyond, count));
    }
    // Runs of consecutive pages, as [begin, end) into `sorted`.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (runs.empty() || sorted[i] != sorted[i - 1] + 1) {
            runs.emplace_back(i, i);
        }
        runs.back().second = i + 1;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const std::span<const std::uint64_t> pages_of_run(sorted.data() + run->first, run->second - run->first);
        auto copies = extract_pages_document(document, pages_of_run);
        if (!copies) {
            return std::unexpected(std::move(copies.error()));
        }
        if (auto inserted = insert_document_pages(document, *copies, pages_of_run.back() + 1); !inserted) {
            return std::unexpected(std::move(inserted.error()));
        }
    }
    DuplicatedPages result;
    std::uint64_t shift = 0;
    for (const auto& [begin, end] : runs) {
        const std::uint64_t length = end - begin;
        const std::uint64_t start = sorted[end - 1] + 1 + shift;
        for (std::uint64_t k = 0; k < length; ++k) {
            result.new_pages.push_back(start + k);
        }
        shift += length;
    }
    return result;
}

} // namespace quorvane::core::merge
