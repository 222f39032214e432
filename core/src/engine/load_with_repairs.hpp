// The one way file bytes become a loaded engine document that renders page
// by page. The engine sometimes loads a file yet cannot read some of its
// pages (missing kids, cycles, a catalog or a node stored as a stream); the
// page tree is then rebuilt at object level as one flat /Pages node and the
// rewritten bytes loaded again, kept only when the engine reads every page of
// them. Whatever goes wrong in that repair, the document as first loaded is
// the result and a warning says why.
//
// The guarded load (the cross-reference guard) and the object-level rewrite
// (the object-level world) stand on the engine, so the caller hands them down
// as LoadSteps; object_io::engine_load_steps() gives the real ones.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::engine {

// A document's bytes rewritten with one flat /Pages node, and the number of
// page records it holds.
struct FlatPageTree {
    std::vector<std::uint8_t> bytes{};
    std::size_t page_records = 0;
};

// A document's bytes read by the object layer and written out again in full,
// with the number of pages the object layer reads in its page tree.
struct ObjectLevelRewrite {
    std::vector<std::uint8_t> bytes{};
    std::size_t pages = 0;
};

// The steps of a load that belong to modules above the engine.
struct LoadSteps {
    // File bytes (consumed) into a loaded engine document, getting past what
    // the engine refuses. The caller holds the engine lock.
    std::expected<LoadedDocumentPtr, error::CoreError> (*guarded_load)(
        const PdfEngine& engine,
        std::vector<std::uint8_t> bytes,
        const std::optional<std::string>& password) = nullptr;
    // The bytes of a loaded document, as the engine writes them, rewritten at
    // object level with a mended catalog, stream nodes demoted to
    // dictionaries, missing pages replaced by blank Letter pages and the tree
    // flattened. DamagedStructure "document signé" for a signed document,
    // "arbre des pages sans page" for a tree without pages. The caller holds
    // the engine lock.
    std::expected<FlatPageTree, error::CoreError> (*flatten_page_tree)(
        const LoadedPdfiumDocument& document, const std::optional<std::string>& password) = nullptr;
    // File bytes read by the object layer, which gets past damage the engine
    // refuses, and written out again in full (encrypted again when they were).
    std::expected<ObjectLevelRewrite, error::CoreError> (*rewrite_at_object_level)(
        std::span<const std::uint8_t> bytes, const std::optional<std::string>& password) = nullptr;
};

// Loads `bytes` (consumed) with the guarded load and, when a page does not
// answer the size probe, tries the flat rebuild. When the engine refuses the
// format, the bytes are read by the object layer and its full rewrite loaded
// instead (warning "fichier refusé par PDFium : relu et réécrit au niveau des
// objets"). When pages do not answer the size probe and the object layer
// reads more pages than the engine can, that rewrite is loaded the same way
// (warning "pages illisibles par PDFium : fichier relu et réécrit au niveau
// des objets") before any flat rebuild. Fails only when those loads fail
// (PasswordRequired, NotPdf, TruncatedPdf, EngineFailure …, the first load's
// error). A
// document with an interactive form comes back with its form-fill
// environment. The caller holds the engine lock.
std::expected<LoadedDocumentPtr, error::CoreError> load_document_into_engine(
    const PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password,
    const LoadSteps& steps);

// The rebuild alone, on a document the engine loaded but cannot read in
// full: its bytes rewritten with a flat page tree (steps.flatten_page_tree)
// and loaded again (steps.guarded_load). Refused (an error to log, the caller
// keeps `first`) when the rewrite fails, or when the engine still cannot read
// the rebuild in full or it changes the page count or whether the document is
// encrypted. The caller holds the engine lock.
std::expected<LoadedDocumentPtr, error::CoreError> rebuild_unreadable_page_tree(
    const PdfEngine& engine,
    const LoadedPdfiumDocument& first,
    const std::optional<std::string>& password,
    const LoadSteps& steps);

// Gives a document with an interactive form (FPDF_GetFormType not 0) its
// form-fill environment: an information block of version 2 with XFA disabled
// and no callback. A document that has one already, or for which the engine
// makes none, is left as it is. The caller holds the engine lock.
void attach_form_fill_environment(LoadedPdfiumDocument& document);

} // namespace quorvane::core::engine
