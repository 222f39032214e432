// The engine's side of one opened PDF: the engine's document handle together
// with the bytes it was loaded from (the engine reads them lazily, so they
// live exactly as long as the handle), shared by reference count between the
// open document of a tab, snapshots and workers, and closed under the engine
// lock when the last reference goes, whichever thread drops it.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/core_error.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::engine {

// The binding layer's document object: what a load through a binding table
// returns. Every use needs the engine lock. Dropping it closes the engine's
// document (taking the engine lock re-entrantly) and only then frees the bytes.
class LoadedPdfiumDocument {
public:
    LoadedPdfiumDocument(
        BindingsPtr bindings, FPDF_DOCUMENT handle, std::vector<std::uint8_t> bytes);
    LoadedPdfiumDocument(const LoadedPdfiumDocument&) = delete;
    LoadedPdfiumDocument& operator=(const LoadedPdfiumDocument&) = delete;
    ~LoadedPdfiumDocument();

    [[nodiscard]] FPDF_DOCUMENT handle() const { return handle_; }
    [[nodiscard]] const PdfiumBindings& bindings() const { return *bindings_; }
    // The bytes the engine accepted (possibly repaired copies of the file's).
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // The form-fill environment, once one is made: its handle and the
    // callback structure handed to the engine (kept alive with it).
    void set_form_fill(FPDF_FORMHANDLE handle, std::unique_ptr<FPDF_FORMFILLINFO> info);
    [[nodiscard]] FPDF_FORMHANDLE form_handle() const { return form_handle_; }
    // A font loaded into the document; closed before the document.
    void add_font(FPDF_FONT font) { fonts_.push_back(font); }
    std::optional<int> output_version{};

    // FPDF_GetPageCount; the caller holds the engine lock.
    [[nodiscard]] int page_count() const;

private:
    BindingsPtr bindings_;
    FPDF_DOCUMENT handle_;
    std::vector<std::uint8_t> bytes_;
    FPDF_FORMHANDLE form_handle_ = nullptr;
    std::unique_ptr<FPDF_FORMFILLINFO> form_info_{};
    std::vector<FPDF_FONT> fonts_{};
};

using LoadedDocumentPtr = std::unique_ptr<LoadedPdfiumDocument>;

// FPDF_LoadMemDocument64 on `bytes` (moved into the document on success) with
// an optional password. A refusal is the engine's last-error code. The caller
// holds the engine lock.
std::expected<LoadedDocumentPtr, error::EngineError> load_document_from_bytes(
    BindingsPtr bindings,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password);

class EngineDocument {
public:
    explicit EngineDocument(LoadedDocumentPtr document)
        : document_(std::move(document)) {}
    EngineDocument(const EngineDocument&) = delete;
    EngineDocument& operator=(const EngineDocument&) = delete;
    // close_engine_document: runs when the last reference goes.
    ~EngineDocument();

    // The engine document; the caller holds the engine lock.
    [[nodiscard]] LoadedPdfiumDocument& document() const { return *document_; }
    // Puts `document` in place of the engine document, closing the old one;
    // every holder of this EngineDocument sees the new one at once. The caller
    // holds the engine lock.
    void replace_document(LoadedDocumentPtr document) { document_ = std::move(document); }

    // Pages added or the engine document replaced since it was made;
    // incremented under the engine lock, read without it.
    std::atomic<std::uint64_t> structural_changes{0};

private:
    LoadedDocumentPtr document_;
};

using EngineDocumentPtr = std::shared_ptr<EngineDocument>;

} // namespace quorvane::core::engine
