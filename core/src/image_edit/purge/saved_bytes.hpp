// The complete bytes that a save writes: the engine serialises the document,
// either as an incremental update (the loaded file followed by one appended
// section, so that earlier revisions and their signatures stay byte for byte)
// or as a full rewrite, and the save chooses between the two.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/error/pdf_date_time.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::image_edit::purge {

// Log target of the save's byte production.
inline constexpr std::string_view log_target = "quorvane_core::document::signatures";

// More update sections than this and a save rewrites the file in full
// (unless it is signed): each section costs every later reader a hop.
inline constexpr std::size_t max_startxref_count = 24;

// The engine's incremental save with its repair of the appended section
// (document::signatures::save_engine_document_incrementally, which the
// document module hands down: it stands above this one). Takes the engine
// lock itself.
using IncrementalSave = std::expected<std::vector<std::uint8_t>, error::CoreError> (*)(
    const engine::PdfiumBindings& bindings, const engine::EngineDocument& document);

// What a save writes into the document's metadata: the modification date
// (the current UTC time when none is given), and the password to read the
// file with when the date must be written by rewriting it whole.
struct MetadataUpdate {
    std::optional<std::string> reopen_password{};
    std::optional<error::PdfDateTime> modification_date{};
};

// The arguments of one serialisation.
struct SavedBytesRequest {
    engine::BindingsPtr bindings{};
    engine::EngineDocumentPtr engine_document{};
    std::uint64_t incremental = 0; // 1: incremental update; anything else: full rewrite
    // Length of the bytes the engine document was loaded from; 0 when unknown.
    std::uint64_t loaded_length = 0;
    std::optional<std::string> password{};
    // None: no date is written and none is returned.
    std::optional<MetadataUpdate> metadata_update{};
    IncrementalSave incremental_save = nullptr; // needed when incremental is 1
};

struct SavedBytes {
    std::vector<std::uint8_t> bytes{};
    // The modification date written into the file; none when none was asked.
    std::optional<error::PdfDateTime> modification_date{};
};

// Serialises the engine document under the engine lock (released before
// returning), then corrects the bytes outside it. Incremental: the engine's
// incremental save, whose appended section must be readable (else
// DamagedStructure "section incrémentale illisible : {}"), rebuilt as a
// minimal section that carries the modification date
// (rebuild_incremental_section). Full: the engine's full save (EngineFailure
// when refused), then the modification date (write_modification_date).
// The date is the metadata update's, else the current UTC time; without a
// metadata update there is none. Only the engine's failures are returned.
// Left out for now, each for the subsystem that owns it:
// - the values of password fields written into the bytes (form writing);
// - the purge of images that edits replaced, in a full rewrite (image edits);
// - the layer visibility restored in a full rewrite (layer changes).
[[nodiscard]] std::expected<SavedBytes, error::CoreError>
build_saved_document_bytes(const SavedBytesRequest& request);

// What the save job took from the open document.
struct DocumentSaveRequest {
    engine::PdfEngine engine{};
    engine::EngineDocumentPtr engine_document{};
    std::optional<std::string> password{};
    engine::SignatureState signature_state{};
    std::optional<MetadataUpdate> metadata_update{};
    IncrementalSave incremental_save = nullptr;
};

// What a save wrote; handed back to the application unchanged.
struct DocumentSaveSummary {
    bool incremental = false; // an update appended to the loaded bytes
    std::uint64_t length = 0; // bytes written
    std::optional<error::PdfDateTime> modification_date{};
    friend bool operator==(const DocumentSaveSummary&, const DocumentSaveSummary&) = default;
};

struct DocumentSaveBytes {
    std::vector<std::uint8_t> bytes{};
    DocumentSaveSummary summary{};
};

// The bytes to write for `request`: an incremental update when the engine
// can write one (and, for an unsigned document, the file holds at most
// max_startxref_count sections with it), else a full rewrite, with the info
// line "mise à jour incrémentale refusée ({}) : enregistrement complet".
// Both carry the modification date of the request's metadata update, which
// the summary returns. Errors of the full rewrite are returned. The duties
// left out are those of build_saved_document_bytes.
[[nodiscard]] std::expected<DocumentSaveBytes, error::CoreError>
build_document_save_bytes(const DocumentSaveRequest& request);

// Checks the section that an incremental save appended after the first
// `loaded_length` bytes: the loaded bytes come first unchanged, and the last
// "startxref" names, inside the appended part, a cross-reference table
// ("xref") or a cross-reference stream object ended by "endstream" and
// "endobj". The text of the first problem otherwise.
[[nodiscard]] std::expected<void, std::string>
check_appended_section(std::span<const std::uint8_t> saved, std::span<const std::uint8_t> loaded);

// Non-overlapping occurrences of "startxref" in the bytes.
[[nodiscard]] std::size_t count_startxref(std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::image_edit::purge
