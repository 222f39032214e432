// Turning a page into pixels: one or more rectangular regions of the page
// image rendered through the engine into RGBA buffers (red, green, blue,
// alpha; rows from the top, stride exactly width × 4), with the interactive
// form layer drawn when asked, and the reading tone of the page view when
// asked (images keep their colours). Pages with transparency come out
// composed over white. The page file is never changed.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/engine/rendered_region.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::page_tone {

// A rectangle of the page image in pixels, origin at the top-left corner.
struct RenderRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const RenderRegion&, const RenderRegion&) = default;
};

// "RenderRegion { x: 0, y: 0, width: 512, height: 512 }".
std::string region_text(const RenderRegion& region);

// Pixels of one region; the engine's page queries hand the same type out.
using engine::RenderedRegion;

// The reading tones of the page view.
enum class PageTone : std::uint8_t { Inverted = 0, Sepia = 1, SoftDark = 2 };

// The size of the whole page image for a requested width: 0 counts as 1,
// widths of 2^31 − 1 or more as 2^31 − 1; the height follows the page's
// proportions (single precision, rounded half away from zero), at least 1
// (also when not finite) and at most 2^31 − 1.
struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
ImageSize page_image_size(std::uint32_t requested_width, float width_pt, float height_pt);

// Renders the page `page_index` of `document` at `width` pixels: one image
// per region in order, or one image of the whole page when `regions` is
// absent. A region reaching past the image is clipped; one that starts at or
// beyond its edge is InvalidParameter "zone {} hors de l'image de {} × {}
// px". A page index at or beyond the page count is PageOutOfRange; an engine
// failure (page, bitmap) is EngineFailure. The first failure ends the call.
// With `draw_form_fields`, form fields are drawn through the document's own
// form-fill environment, or, when it has none and the page has a widget
// annotation, through one made for this call.
// With a reading tone, every region is recoloured with it after rendering,
// except the rectangles that images cover (unless an image covers 80% of the
// page image or more, or the page has more than 512 images); large regions are
// toned on up to 4 threads, joined before the next region. The caller holds
// the engine lock.
std::expected<std::vector<RenderedRegion>, error::CoreError> apply_page_tone(
    const engine::PdfiumBindings& bindings,
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    std::uint32_t width,
    const std::optional<std::vector<RenderRegion>>& regions,
    bool draw_form_fields,
    std::optional<PageTone> tone);

// One region of a loaded page whose whole image is `image` pixels, the
// region's top-left pixel landing at (0, 0); the region is taken as given
// (no clipping). A side that is negative as a signed 32-bit value, or 2^30
// pixels or more, is InvalidParameter "image de {} × {} px trop grande"; a
// bitmap the engine cannot hold is EngineFailure. With `draw_form_fields`
// the fields of the environment `form` (when not null) are drawn over the
// page. Without `keep_transparency` a page with transparency is composed over
// white; with it the pixels keep their alpha over a transparent start. The
// caller holds the engine lock.
std::expected<RenderedRegion, error::CoreError> render_region_pixels(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    ImageSize image,
    const RenderRegion& region,
    bool draw_form_fields,
    FPDF_FORMHANDLE form,
    bool keep_transparency);

// Composes RGBA pixels over opaque white: each pixel whose alpha a is not
// 255 gets c = (c·a + (255 − a)·255 + 127) / 255 for red, green and blue,
// and alpha 255. Whole pixels only.
void flatten_onto_white(std::span<std::uint8_t> pixels);

} // namespace quorvane::core::page_tone
