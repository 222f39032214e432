// Installing rewritten bytes under an open document: the last step of every
// operation that edits a document at object level. The new bytes are loaded
// into the engine and put in place of the old engine document inside the
// shared EngineDocument, so every holder sees the new document at once; the
// caches derived from the old file are reset and the change is recorded.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

namespace quorvane::core::document::signatures {

// Under the engine lock (taken re-entrantly): loads `bytes` with the
// document's password and the engine's repairs; refuses, with DamagedStructure
// "la réécriture modifierait la structure du document", a result whose page
// count is not `expected_pages` or that is encrypted when the document is not
// (or the reverse), leaving the document unchanged. Otherwise installs it:
// structural_changes + 1 and the old engine document closed; unless
// `incremental` (the bytes are the old ones with an update appended), the
// signatures warning of a full rewrite; page_tree_checked set,
// page_user_units and has_structure_tree reset, the form caches dropped; then
// modified, edit_counter + 1, the page-text cache emptied and
// change_generation + 1. The permissions are read again.
std::expected<void, error::CoreError> reload_engine_document_checked(
    OpenDocument& document,
    std::vector<std::uint8_t> bytes,
    std::uint64_t expected_pages,
    bool incremental);

// Puts an engine document loaded from new bytes of the document in place of
// the current one, with the bookkeeping described above (the signatures
// warning unless `incremental`). Takes the engine lock re-entrantly.
void install_engine_document(OpenDocument& document, engine::LoadedDocumentPtr loaded, bool incremental);

// The catalog's dictionary under `key`, for writing: the object a reference
// names (which must be a dictionary: the object layer's type error
// otherwise), else a direct dictionary, else a new empty dictionary stored
// directly under `key`. An unreadable catalog is the object layer's error.
std::expected<pdf::Dictionary*, error::CoreError>
resolve_catalog_entry(pdf::Document& document, std::string_view key);

} // namespace quorvane::core::document::signatures
