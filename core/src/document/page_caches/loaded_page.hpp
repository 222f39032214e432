// One page of an open document loaded through the engine for the length of
// an edit, closed when it goes, with the errors page edits report.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <utility>

namespace quorvane::core::document::page_caches {

// A page loaded by the engine, closed when it goes. The caller holds the
// engine lock for the page's whole life.
class LoadedPage {
public:
    LoadedPage(const engine::PdfiumBindings& bindings, FPDF_PAGE page)
        : bindings_(&bindings)
        , page_(page) {}
    LoadedPage(LoadedPage&& other) noexcept
        : bindings_(other.bindings_)
        , page_(std::exchange(other.page_, nullptr)) {}
    LoadedPage& operator=(LoadedPage&&) = delete;
    LoadedPage(const LoadedPage&) = delete;
    LoadedPage& operator=(const LoadedPage&) = delete;
    ~LoadedPage();
    [[nodiscard]] FPDF_PAGE get() const { return page_; }
    [[nodiscard]] const engine::PdfiumBindings& bindings() const { return *bindings_; }

private:
    const engine::PdfiumBindings* bindings_;
    FPDF_PAGE page_;
};

[[nodiscard]] error::CoreError page_out_of_range(std::uint64_t page, std::uint64_t count);

// The engine's last error as an EngineFailure.
[[nodiscard]] error::CoreError last_engine_failure(const engine::LoadedPdfiumDocument& document);

// Page `index` of the document as it is now, after checking the index
// against the engine's page count. The caller holds the engine lock.
[[nodiscard]] std::expected<LoadedPage, error::CoreError>
load_page(const OpenDocument& document, std::uint64_t index);

} // namespace quorvane::core::document::page_caches
