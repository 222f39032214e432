// A new, empty document made by the program: one blank page of a given size,
// written as a small PDF 1.7 file in memory and opened through the engine
// like any other file. It has no path until it is saved.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <vector>

namespace quorvane::core::document {

// The A4 page a new document gets, in points.
inline constexpr float new_document_width = 595.0F;
inline constexpr float new_document_height = 842.0F;

// The bytes of a one-page PDF 1.7 file whose page is `width` × `height`
// points. Sides outside 3–14,400 points (NaN included) are InvalidPageSize.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, error::CoreError>
blank_document_bytes(float width, float height);

// Those bytes opened through the engine; the engine's error when it refuses.
[[nodiscard]] std::expected<OpenDocument, error::CoreError>
create_blank_document(const engine::PdfEngine& engine, float width, float height);

} // namespace quorvane::core::document
