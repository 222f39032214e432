#include "core/src/document/page_caches/loaded_page.hpp"

#include "core/src/engine/page_queries.hpp"

namespace quorvane::core::document::page_caches {

using engine::PdfiumFunctions;

LoadedPage::~LoadedPage() {
    if (page_ != nullptr) {
        bindings_->call<&PdfiumFunctions::FPDF_ClosePage>(page_);
    }
}

error::CoreError page_out_of_range(std::uint64_t page, std::uint64_t count) {
    return error::CoreError{error::PageOutOfRange{page, count}};
}

error::CoreError last_engine_failure(const engine::LoadedPdfiumDocument& document) {
    return error::CoreError{error::EngineFailure{error::engine_error_from_code(
        document.bindings().call<&PdfiumFunctions::FPDF_GetLastError>())}};
}

std::expected<LoadedPage, error::CoreError>
load_page(const OpenDocument& document, std::uint64_t index) {
    const std::uint64_t count = engine::document_page_count(document);
    if (index >= count) {
        return std::unexpected(page_out_of_range(index, count));
    }
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    FPDF_PAGE page = loaded.bindings().call<&PdfiumFunctions::FPDF_LoadPage>(
        loaded.handle(), static_cast<int>(index));
    if (page == nullptr) {
        return std::unexpected(last_engine_failure(loaded));
    }
    return LoadedPage(loaded.bindings(), page);
}

} // namespace quorvane::core::document::page_caches
