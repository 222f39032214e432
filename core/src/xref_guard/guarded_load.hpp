// Loading file bytes into the rendering engine while getting past what it
// refuses: cross-reference tables beyond its limits are disabled before the
// first attempt; a password the engine refuses is retried in its SASLprep
// form; a format refusal is retried on a copy with a rebuilt header and
// trailer; and what still fails is told apart as "not a PDF" or "truncated,
// N pages recoverable".
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::xref_guard {

// The caller holds the engine lock. The bytes are consumed: on success they
// belong to the returned document (possibly patched or repaired, since the
// engine reads the bytes it accepted); on failure they are gone. Failures are
// the engine's refusals: PasswordRequired, EngineFailure, NotPdf or
// TruncatedPdf (with the number of pages that can be recovered).
std::expected<engine::LoadedDocumentPtr, error::CoreError> load_bytes_into_engine_guarded(
    const engine::PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password);

} // namespace quorvane::core::xref_guard
