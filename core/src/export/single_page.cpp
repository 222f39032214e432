#include "core/src/export/single_page.hpp"

#include <optional>
#include <utility>

namespace quorvane::core::export_ {

std::expected<page_tone::RenderedRegion, error::CoreError> render_single_page_image(
    const engine::PdfiumBindings& bindings,
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    std::uint32_t width,
    bool draw_form_fields) {
    auto images = page_tone::apply_page_tone(
        bindings, document, page_index, width, std::nullopt, draw_form_fields, std::nullopt);
    if (!images) {
        return std::unexpected(std::move(images.error()));
    }
    if (images->empty()) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"aucune zone à rendre"}});
    }
    return std::move(images->back());
}

} // namespace quorvane::core::export_
