#include "core/src/engine/page_queries.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane::core::engine {

namespace {

constexpr std::string_view user_unit_key = "/UserUnit";

bool bytes_contain(std::span<const std::uint8_t> bytes, std::string_view needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

// A page's /UserUnit when it is a finite number above 0, else 1.0.
float user_unit_of(const pdf::Document& document, pdf::ObjectId page) {
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return 1.0F;
    }
    const pdf::Object* entry = (*dict)->get("UserUnit");
    if (entry == nullptr) {
        return 1.0F;
    }
    auto resolved = document.dereference(*entry);
    if (!resolved) {
        return 1.0F;
    }
    auto number = resolved->object->as_number();
    if (!number || !std::isfinite(*number) || *number <= 0.0F) {
        return 1.0F;
    }
    return *number;
}

} // namespace

std::uint64_t document_page_count(const OpenDocumentCore& document) {
    EngineLockGuard lock = acquire_engine_lock();
    const int count = document.engine_document->document().page_count();
    release_engine_lock(std::move(lock));
    return count < 1 ? 0 : static_cast<std::uint64_t>(count);
}

std::expected<PageSize, error::CoreError>
page_size_points(const OpenDocumentCore& document, std::uint64_t page_index) {
    EngineLockGuard lock = acquire_engine_lock();
    const std::uint64_t count = document_page_count(document);
    if (page_index >= count) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{page_index, count}});
    }
    const LoadedPdfiumDocument& loaded = document.engine_document->document();
    FS_SIZEF size{};
    if (loaded.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
            loaded.handle(), static_cast<int>(page_index), &size) == 0) {
        return std::unexpected(error::CoreError{error::EngineFailure{error::engine_error_from_code(
            loaded.bindings().call<&PdfiumFunctions::FPDF_GetLastError>())}});
    }
    const float unit = page_user_unit(document, page_index);
    return PageSize{std::fabs(size.width) * unit, std::fabs(size.height) * unit};
}

float page_user_unit(const OpenDocumentCore& document, std::uint64_t page_index) {
    if (!document.may_use_user_unit) {
        return 1.0F;
    }
    const std::vector<float> units =
        document.page_user_units->get_or_init([&] { return page_user_units_table(document); });
    return page_index < units.size() ? units[page_index] : 1.0F;
}

std::vector<float> page_user_units_table(const OpenDocumentCore& document) {
    const std::size_t n = document_page_count(document);
    const std::vector<float> plain(n, 1.0F);
    // A document not changed since it was opened is read from the bytes the
    // engine loaded: the objects a save would write, without writing them.
    std::optional<std::vector<std::uint8_t>> saved;
    std::span<const std::uint8_t> bytes;
    if (!document.modified && document.edit_counter == 0) {
        bytes = document.engine_document->document().bytes();
    } else {
        auto written = document.services->save_to_bytes(document.engine_document->document());
        if (!written) {
            return plain;
        }
        saved = std::move(*written);
        bytes = *saved;
    }
    // Saved bytes hold every object in the clear; the loaded ones may hide
    // /UserUnit in a compressed object stream.
    if (!bytes_contain(bytes, user_unit_key) && (saved || !bytes_contain(bytes, "/ObjStm"))) {
        return plain;
    }
    std::optional<std::string_view> password;
    if (document.password) {
        password = *document.password;
    }
    auto loaded = document.services->read_pages(bytes, password);
    if (!loaded) {
        support::logger("quorvane_core::document")
            ->warn("/UserUnit illisible, unité par défaut : {}", error::to_string(loaded.error()));
        return plain;
    }
    return page_user_units_from_tree(loaded->pages, loaded->document, n);
}

std::vector<float> page_user_units_from_tree(
    std::span<const std::optional<pdf::ObjectId>> pages,
    const pdf::Document& document,
    std::size_t n) {
    std::vector<float> units(n, 1.0F);
    const std::size_t known = std::min(n, pages.size());
    for (std::size_t i = 0; i < known; ++i) {
        if (pages[i]) {
            units[i] = user_unit_of(document, *pages[i]);
        }
    }
    return units;
}

bool engine_accepts_document(const LoadedPdfiumDocument& document) {
    const int count = document.page_count();
    for (int i = 0; i < count; ++i) {
        FS_SIZEF size{};
        if (document.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
                document.handle(), i, &size) == 0) {
            return false;
        }
    }
    return true;
}

std::expected<RenderedRegion, error::CoreError> render_page_bitmap(
    const OpenDocumentCore& document, std::uint64_t page_index, std::uint32_t width) {
    // Asked before the engine lock: answering may itself take the lock and
    // parse the document.
    const bool draw_forms = document.services->form_rendering_enabled(document);
    EngineLockGuard lock = acquire_engine_lock();
    auto image = document.services->render_single_page_image(
        *document.engine.bindings,
        document.engine_document->document(),
        page_index,
        width,
        draw_forms);
    release_engine_lock(std::move(lock));
    return image;
}

} // namespace quorvane::core::engine
