// The one way file bytes become a loaded engine document that renders page
// by page. The engine sometimes loads a file yet cannot read some of its
// pages (missing kids, cycles, a catalog or a node stored as a stream); the
// page tree is then rebuilt at object level as one flat /Pages node and the
// rewritten bytes loaded again, kept only when the engine reads every page of
// them. Whatever goes wrong in that repair, the document as first loaded is
// the result and a warning says why.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::engine {

// Loads `bytes` (consumed) with the guarded load and, when a page does not
// answer the size probe, tries the flat rebuild. When the engine refuses the
// format, the bytes are read by the object layer and its full rewrite loaded
// instead (warning "fichier refusé par PDFium : relu et réécrit au niveau des
// objets"). Fails only when those loads fail (PasswordRequired, NotPdf,
// TruncatedPdf, EngineFailure …, the first load's error). A
// document with an interactive form comes back with its form-fill
// environment. The caller holds the engine lock.
std::expected<LoadedDocumentPtr, error::CoreError> load_document_into_engine(
    const PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password);

// The rebuild alone, on a document the engine loaded but cannot read in
// full: its bytes as the engine writes them, at object level, with a mended
// catalog, stream nodes demoted to dictionaries, missing pages replaced by
// blank Letter pages and the tree flattened, loaded again. Refused (an error
// to log, the caller keeps `first`) for a signed document, a tree without
// pages, a rebuild the engine still cannot read in full or that changes the
// page count or whether the document is encrypted. The caller holds the
// engine lock.
std::expected<LoadedDocumentPtr, error::CoreError> rebuild_unreadable_page_tree(
    const PdfEngine& engine,
    const LoadedPdfiumDocument& first,
    const std::optional<std::string>& password);

// Gives a document with an interactive form (FPDF_GetFormType not 0) its
// form-fill environment: an information block of version 2 with XFA disabled
// and no callback. A document that has one already, or for which the engine
// makes none, is left as it is. The caller holds the engine lock.
void attach_form_fill_environment(LoadedPdfiumDocument& document);

// Mends a catalog that a cross-reference stream dictionary was written over:
// the trailer's /Root object becomes a dictionary if it is a stream, and a
// dictionary whose /Type is not /Catalog loses /W, /Index, /Prev and /Size and
// gets /Type /Catalog. Nothing is done when /Root is not a reference.
void mend_catalog_object(pdf::Document& document);

// Every object reached from the catalog's /Pages reference through /Kids
// (depth-first, each once, /Pages at depth 0, down to depth 1023) that is a
// stream becomes a dictionary.
void demote_stream_page_nodes(pdf::Document& document);

} // namespace quorvane::core::engine
