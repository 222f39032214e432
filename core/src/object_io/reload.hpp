// New file bytes of an open document loaded into the engine beside the
// current engine document, checked to be the same document in structure,
// and handed back without being installed: the caller decides when the
// replacement takes effect.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {

// Under the engine lock (taken re-entrantly): `bytes` loaded with the
// document's password and the engine's repairs. A result whose page count is
// not `expected_pages`, or that is encrypted when the current engine
// document is not (or the reverse), is refused with DamagedStructure
// carrying `refusal`.
[[nodiscard]] std::expected<engine::LoadedDocumentPtr, error::CoreError> load_replacement_document(
    const engine::OpenDocumentCore& document,
    std::vector<std::uint8_t> bytes,
    std::uint64_t expected_pages,
    std::string_view refusal);

// The bytes of a text edit: the same page count as the current engine
// document, refused with "la réécriture du texte modifierait la structure du
// document".
[[nodiscard]] std::expected<engine::LoadedDocumentPtr, error::CoreError>
reload_document_into_engine(
    const engine::OpenDocumentCore& document, std::vector<std::uint8_t> bytes);

} // namespace quorvane::core::object_io
