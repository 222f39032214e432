// The engine's incremental save: the bytes the engine document was loaded
// from, followed by one appended update section holding what changed. Signed
// revisions stay byte for byte, so signatures survive.
//
// When the file uses a cross-reference stream, some engines write the
// update's stream object without its closing "endobj" and without
// "/Type/XRef" in its dictionary; both are inserted in place (neither moves
// the section's start, so the "startxref" offset stays right). Everything
// else stays exactly as the engine wrote it.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

namespace quorvane::core::document::signatures {

// Log target of the signature-related operations of the document core.
inline constexpr std::string_view log_target = "quorvane_core::document::signatures";

// FPDF_SaveAsCopy with the incremental flag into memory, then the repair
// below. DamagedStructure "enregistrement incrémental refusé par PDFium" when
// the engine refuses. Takes the engine lock for the whole call (callers may
// hold it already).
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError>
save_engine_document_incrementally(
    const engine::PdfiumBindings& bindings, const engine::EngineDocument& document);

// The repair alone: when the section that the last "startxref" names is a
// cross-reference stream object (its first 32 bytes hold "obj", its
// dictionary /W and /Size) whose "endstream" is followed only by white space
// up to "startxref", inserts "\r\nendobj" after "endstream" and, when the
// dictionary has no "/Type", "/Type/XRef" after its "<<". Any other layout,
// or anything unparsable, leaves the bytes unchanged. Returns whether it
// changed them.
bool repair_incremental_xref_stream(std::vector<std::uint8_t>& bytes);

} // namespace quorvane::core::document::signatures
