#include "core/src/document/page_caches/page_caches.hpp"
#include "core/src/document/page_caches/page_labels_read.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/navigation/labels.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>

#include <string>
#include <unordered_set>
#include <utility>

namespace quorvane::core::document::page_caches {

namespace {

// The optional byte lists of the form caches follow the pages like any list;
// a list that does not fit becomes absent.
void refresh_byte_list(std::optional<std::vector<std::uint8_t>>& list, const PageChange& change) {
    if (!list) {
        return;
    }
    list =
        apply_page_change(std::move(*list), change, [](std::uint64_t) { return std::uint8_t{0}; });
}

void warn_labels_not_updated(const error::CoreError& error) {
    support::logger(log_target)
        ->warn("étiquettes de pages non mises à jour : {}", error::to_string(error));
}

} // namespace

bool move_fits(
    std::span<const std::uint64_t> indices, std::uint64_t destination, std::uint64_t length) {
    if (indices.size() > length || destination > length - indices.size()) {
        return false;
    }
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(indices.size());
    for (const std::uint64_t index : indices) {
        if (index >= length || !seen.insert(index).second) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::optional<std::uint64_t>>>
new_page_order(std::uint64_t old_count, const PageChange& change) {
    // A change that cannot fit is refused before a list of the old count is
    // built, so an absurd count from a damaged caller costs nothing.
    if (const auto* removed = std::get_if<Removed>(&change);
        removed && removed->index >= old_count) {
        return std::nullopt;
    }
    if (const auto* inserted = std::get_if<Inserted>(&change);
        inserted && inserted->position > old_count) {
        return std::nullopt;
    }
    if (const auto* moved = std::get_if<Moved>(&change);
        moved && !move_fits(moved->indices, moved->destination, old_count)) {
        return std::nullopt;
    }
    std::vector<std::optional<std::uint64_t>> order;
    order.reserve(static_cast<std::size_t>(old_count));
    for (std::uint64_t i = 0; i < old_count; ++i) {
        order.emplace_back(i);
    }
    return apply_page_change(
        std::move(order), change, [](std::uint64_t) { return std::optional<std::uint64_t>{}; });
}

void refresh_page_caches(
    OpenDocument& document,
    const PageChange& change,
    std::optional<std::span<const float>> inserted_user_units) {
    // The handle is held exclusively: replacing the cell needs no lock.
    if (document.page_user_units && document.page_user_units->is_set()) {
        std::optional<std::vector<float>> units = document.page_user_units->get();
        auto refreshed = apply_page_change(std::move(*units), change, [&](std::uint64_t k) {
            if (inserted_user_units && k < inserted_user_units->size()) {
                return (*inserted_user_units)[static_cast<std::size_t>(k)];
            }
            return 1.0F;
        });
        document.page_user_units = std::make_unique<OnceCell<std::vector<float>>>();
        if (refreshed) {
            document.page_user_units->set(std::move(*refreshed));
        }
    }
    if (document.form_state) {
        auto forms = document.form_state->lock();
        refresh_byte_list(forms->page_has_widgets, change);
        refresh_byte_list(forms->page_tab_orders, change);
    }
}

bool document_has_page_labels(const OpenDocument& document) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    if (loaded.page_count() < 1) {
        return false;
    }
    return loaded.bindings().call<&engine::PdfiumFunctions::FPDF_GetPageLabel>(
               loaded.handle(), 0, nullptr, 0UL) != 0;
}

std::optional<std::vector<std::string>> try_read_page_labels(const OpenDocument& document) {
    std::optional<engine::EngineLockGuard> lock = engine::try_acquire_engine_lock();
    if (!lock) {
        return std::nullopt;
    }
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    const int count = loaded.page_count();
    std::vector<std::string> labels(count < 0 ? 0 : static_cast<std::size_t>(count));
    std::vector<std::uint8_t> buffer;
    for (int page = 0; page < count; ++page) {
        // The length in bytes of the UTF-16LE label with its terminating zero.
        const unsigned long size = loaded.bindings().call<&engine::PdfiumFunctions::FPDF_GetPageLabel>(
            loaded.handle(), page, nullptr, 0UL);
        if (size <= 2) {
            continue;
        }
        buffer.assign(size, 0);
        const unsigned long written = loaded.bindings().call<&engine::PdfiumFunctions::FPDF_GetPageLabel>(
            loaded.handle(), page, buffer.data(), size);
        const std::size_t bytes = std::min<std::size_t>(written, size);
        std::u16string units = support::utf16le_units(buffer.data(), bytes);
        while (!units.empty() && units.back() == u'\0') {
            units.pop_back();
        }
        labels[static_cast<std::size_t>(page)] = support::utf16_to_utf8(units);
    }
    return labels;
}

void update_page_labels(OpenDocument& document, std::uint64_t old_count, const PageChange& change) {
    if (!document_has_page_labels(document)) {
        return;
    }
    const auto order = new_page_order(old_count, change);
    if (!order) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::uint64_t new_count = 0;
    {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
        auto saved = object_io::save_pdfium_document_to_bytes(loaded);
        if (!saved) {
            warn_labels_not_updated(error::CoreError{error::EngineFailure{saved.error()}});
            return;
        }
        bytes = std::move(*saved);
        const int count = loaded.page_count();
        new_count = count < 0 ? 0 : static_cast<std::uint64_t>(count);
    }
    std::optional<std::string_view> password;
    if (document.password) {
        password = *document.password;
    }
    auto loaded = object_io::load_object_document(bytes, password);
    if (!loaded) {
        warn_labels_not_updated(loaded.error());
        return;
    }
    auto changed = navigation::remap_page_labels(loaded->document, old_count, *order);
    if (!changed) {
        warn_labels_not_updated(changed.error());
        return;
    }
    if (!*changed) {
        return;
    }
    auto rewritten = object_io::serialize_object_document(std::move(*loaded));
    if (!rewritten) {
        warn_labels_not_updated(rewritten.error());
        return;
    }
    auto installed = signatures::reload_engine_document_checked(
        document, std::move(*rewritten), new_count, false);
    if (!installed) {
        warn_labels_not_updated(installed.error());
    }
}

std::expected<std::vector<int>, error::CoreError>
engine_page_indices(std::span<const std::uint64_t> indices, std::uint64_t page_count) {
    std::vector<int> result;
    result.reserve(indices.size());
    for (const std::uint64_t index : indices) {
        if (index > max_engine_index) {
            return std::unexpected(error::CoreError{error::PageOutOfRange{index, page_count}});
        }
        result.push_back(static_cast<int>(index));
    }
    return result;
}

} // namespace quorvane::core::document::page_caches
