// The whole-page image that page export, thumbnails, comparison, text
// recognition and the edit tools ask for: one page at a width, no zones, no
// tone.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/page_tone/page_tone.hpp"

#include <cstdint>
#include <expected>

namespace quorvane::core::export_ {

// The last image the renderer produced for the whole page; InvalidParameter
// "aucune zone à rendre" when it produced none; its other failures as they
// are. The caller holds the engine lock.
std::expected<page_tone::RenderedRegion, error::CoreError> render_single_page_image(
    const engine::PdfiumBindings& bindings,
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    std::uint32_t width,
    bool draw_form_fields);

} // namespace quorvane::core::export_
