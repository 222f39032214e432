#include "core/src/document/page_caches/page_structure.hpp"

#include "core/src/document/page_caches/loaded_page.hpp"
#include "core/src/document/page_caches/page_caches.hpp"
#include "core/src/document/page_caches/page_tree_check.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::core::document::page_caches {

namespace {

using engine::PdfiumFunctions;

std::expected<std::uint8_t, error::CoreError>
read_rotation(const engine::PdfiumBindings& bindings, FPDF_PAGE page) {
    const int rotation = bindings.call<&PdfiumFunctions::FPDFPage_GetRotation>(page);
    if (rotation < 0 || rotation > 3) {
        return std::unexpected(error::CoreError{error::EngineFailure{
            error::binding_error(fmt::format("rotation de page hors de 0 à 3 : {}", rotation))}});
    }
    return static_cast<std::uint8_t>(rotation);
}

bool already_in_place(std::span<const std::uint64_t> indices, std::uint64_t destination) {
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] != destination + k) {
            return false;
        }
    }
    return true;
}

bool valid_blank_side(float side) {
    return side >= min_blank_page_side && side <= max_blank_page_side; // NaN fails both
}

} // namespace

std::expected<void, error::CoreError> move_pages(
    OpenDocument& document, std::span<const std::uint64_t> indices, std::uint64_t destination) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t n = engine::document_page_count(document);
    for (const std::uint64_t index : indices) {
        if (index >= n) {
            return std::unexpected(page_out_of_range(index, n));
        }
    }
    if (destination > std::numeric_limits<std::uint64_t>::max() - indices.size() ||
        destination + indices.size() > n) {
        return std::unexpected(page_out_of_range(destination, n));
    }
    if (indices.empty() || already_in_place(indices, destination)) {
        return {};
    }
    {
        const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
        for (std::uint64_t index = 0; index < n; ++index) {
            FS_SIZEF size{};
            if (loaded.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
                    loaded.handle(), static_cast<int>(index), &size) == 0) {
                return std::unexpected(last_engine_failure(loaded));
            }
        }
    }
    if (auto checked = verify_page_tree_before_edit(document); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto engine_indices = engine_page_indices(indices, n);
    if (!engine_indices) {
        return std::unexpected(std::move(engine_indices.error()));
    }
    if (destination > max_engine_index) {
        return std::unexpected(page_out_of_range(destination, n));
    }
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    if (loaded.bindings().call<&PdfiumFunctions::FPDF_MovePages>(
            loaded.handle(),
            engine_indices->data(),
            static_cast<unsigned long>(engine_indices->size()),
            static_cast<int>(destination)) == 0) {
        return std::unexpected(error::CoreError{
            error::EngineFailure{error::engine_error_from_code(FPDF_ERR_UNKNOWN)}});
    }
    const PageChange change = Moved{destination, {indices.begin(), indices.end()}};
    refresh_page_caches(document, change);
    install_change(document);
    engine::release_engine_lock(std::move(lock));
    update_page_labels(document, n, change);
    return {};
}

std::expected<void, error::CoreError>
rotate_pages(OpenDocument& document, std::uint64_t index, std::int32_t quarter_turns) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    std::optional<LoadedPage> page;
    if (auto loaded = load_page(document, index); loaded) {
        page.emplace(std::move(*loaded));
    } else {
        return std::unexpected(std::move(loaded.error()));
    }
    auto present = read_rotation(document.engine_document->document().bindings(), page->get());
    if (!present) {
        return std::unexpected(std::move(present.error()));
    }
    const auto turns = static_cast<std::uint8_t>(static_cast<std::uint32_t>(quarter_turns) & 3U);
    const auto rotation = static_cast<std::uint8_t>((*present + turns) % 4);
    if (rotation == *present) {
        return {};
    }
    if (!document.page_tree_checked) {
        // The check may replace the engine document: the page goes first.
        page.reset();
        if (auto checked = verify_page_tree_before_edit(document); !checked) {
            support::logger(log_target)
                ->warn(
                    "arbre des pages non vérifié avant rotation : {}",
                    error::to_string(checked.error()));
        }
        if (auto loaded = load_page(document, index); loaded) {
            page.emplace(std::move(*loaded));
        } else {
            return std::unexpected(std::move(loaded.error()));
        }
    }
    document.engine_document->document().bindings().call<&PdfiumFunctions::FPDFPage_SetRotation>(
        page->get(), static_cast<int>(rotation));
    install_change(document);
    page.reset();
    engine::release_engine_lock(std::move(lock));
    return {};
}

std::expected<std::uint8_t, error::CoreError>
page_rotation(const OpenDocument& document, std::uint64_t index) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto page = load_page(document, index);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return read_rotation(document.engine_document->document().bindings(), page->get());
}

std::expected<void, error::CoreError>
delete_pages(OpenDocument& document, std::span<const std::uint64_t> indices) {
    if (indices.empty()) {
        return {};
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t n = engine::document_page_count(document);
    for (const std::uint64_t index : indices) {
        if (index >= n) {
            return std::unexpected(page_out_of_range(index, n));
        }
    }
    // From the last page down, so that the indices still to go keep their place.
    std::vector<std::uint64_t> doomed(indices.begin(), indices.end());
    std::ranges::sort(doomed, std::greater<>{});
    const auto [first, last] = std::ranges::unique(doomed);
    doomed.erase(first, last);
    if (doomed.size() >= n) {
        return std::unexpected(
            error::CoreError{error::InvalidParameter{"un document garde au moins une page"}});
    }
    if (doomed.front() > max_engine_index) {
        return std::unexpected(page_out_of_range(doomed.front(), n));
    }
    if (auto checked = verify_page_tree_before_edit(document); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    document.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    std::vector<PageChange> changes;
    changes.reserve(doomed.size());
    for (const std::uint64_t index : doomed) {
        loaded.bindings().call<&PdfiumFunctions::FPDFPage_Delete>(loaded.handle(), static_cast<int>(index));
        changes.emplace_back(Removed{index});
        refresh_page_caches(document, changes.back());
    }
    install_change(document);
    engine::release_engine_lock(std::move(lock));
    std::uint64_t count = n;
    for (const PageChange& change : changes) {
        update_page_labels(document, count, change);
        --count;
    }
    return {};
}

std::expected<void, error::CoreError>
insert_blank_page(OpenDocument& document, std::uint64_t index, float width, float height) {
    if (!valid_blank_side(width) || !valid_blank_side(height)) {
        return std::unexpected(error::CoreError{error::InvalidPageSize{width, height}});
    }
    const std::uint64_t n = engine::document_page_count(document);
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const std::uint64_t count = engine::document_page_count(document);
    if (index > count || index > max_engine_index) {
        return std::unexpected(page_out_of_range(index, count));
    }
    if (auto checked = verify_page_tree_before_edit(document); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    document.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    FPDF_PAGE page = loaded.bindings().call<&PdfiumFunctions::FPDFPage_New>(
        loaded.handle(),
        static_cast<int>(index),
        static_cast<double>(width),
        static_cast<double>(height));
    if (page == nullptr) {
        return std::unexpected(last_engine_failure(loaded));
    }
    loaded.bindings().call<&PdfiumFunctions::FPDF_ClosePage>(page);
    const PageChange change = Inserted{index, 1};
    refresh_page_caches(document, change);
    install_change(document);
    engine::release_engine_lock(std::move(lock));
    update_page_labels(document, n, change);
    return {};
}

} // namespace quorvane::core::document::page_caches
