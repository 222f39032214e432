#include "core/src/engine/engine_document.hpp"

#include "core/src/engine/engine_lock.hpp"

#include <utility>

namespace quorvane::core::engine {

LoadedPdfiumDocument::LoadedPdfiumDocument(
    BindingsPtr bindings, FPDF_DOCUMENT handle, std::vector<std::uint8_t> bytes)
    : bindings_(std::move(bindings))
    , handle_(handle)
    , bytes_(std::move(bytes)) {}

LoadedPdfiumDocument::~LoadedPdfiumDocument() {
    EngineLockGuard lock = acquire_engine_lock();
    if (form_handle_ != nullptr) {
        bindings_->call<&PdfiumFunctions::FPDFDOC_ExitFormFillEnvironment>(form_handle_);
        form_info_.reset(); // the engine no longer refers to it
    }
    for (FPDF_FONT font : fonts_) {
        bindings_->call<&PdfiumFunctions::FPDFFont_Close>(font);
    }
    if (handle_ != nullptr) {
        bindings_->call<&PdfiumFunctions::FPDF_CloseDocument>(handle_);
    }
    // The bytes go only now, after the engine's close has returned.
    std::vector<std::uint8_t>().swap(bytes_);
    release_engine_lock(std::move(lock));
}

void LoadedPdfiumDocument::set_form_fill(
    FPDF_FORMHANDLE handle, std::unique_ptr<FPDF_FORMFILLINFO> info) {
    form_handle_ = handle;
    form_info_ = std::move(info);
}

int LoadedPdfiumDocument::page_count() const {
    return bindings_->call<&PdfiumFunctions::FPDF_GetPageCount>(handle_);
}

std::expected<LoadedDocumentPtr, error::EngineError> load_document_from_bytes(
    BindingsPtr bindings,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    if (password && password->find('\0') != std::string::npos) {
        return std::unexpected(error::binding_error("mot de passe contenant un octet NUL"));
    }
    const char* password_text = password ? password->c_str() : nullptr;
    // The buffer's storage moves into the document unchanged, so the pointer
    // the engine keeps stays valid.
    FPDF_DOCUMENT handle = bindings->call<&PdfiumFunctions::FPDF_LoadMemDocument64>(
        static_cast<const void*>(bytes.data()), bytes.size(), password_text);
    if (handle == nullptr) {
        return std::unexpected(
            error::engine_error_from_code(bindings->call<&PdfiumFunctions::FPDF_GetLastError>()));
    }
    return std::make_unique<LoadedPdfiumDocument>(std::move(bindings), handle, std::move(bytes));
}

EngineDocument::~EngineDocument() {
    // Closed under the engine lock, re-entrantly when the dropping thread
    // already holds it.
    EngineLockGuard lock = acquire_engine_lock();
    document_.reset();
    release_engine_lock(std::move(lock));
}

} // namespace quorvane::core::engine
