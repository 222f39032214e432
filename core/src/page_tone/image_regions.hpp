// The rectangles of the page image that images cover, so that a reading tone
// can leave images in their own colours.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/page_tone/page_tone.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::core::page_tone {

// At most this many image rectangles are kept; one more tones the whole page.
inline constexpr std::size_t max_image_exclusions = 512;

// Adds the page-image rectangle of an image object (its bounds mapped to the
// W × H page image, the last column and row it reaches included), or walks a
// form object's children one level deeper. Nothing happens for a null object,
// a depth above 8 or a raised overflow flag; the flag is raised instead of
// adding a rectangle past the 512th. Objects whose bounds or mapping cannot be
// read are left out.
// The engine reports the bounds of an object inside a form in the form's own
// space: `to_page` maps that space to page space (the identity for objects
// on the page; each form object's matrix is put in front of it on the way
// down), so that images of scaled or moved forms are found where they are drawn.
void collect_image_regions(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    FPDF_PAGEOBJECT object,
    std::uint32_t width,
    std::uint32_t height,
    std::vector<RenderRegion>& regions,
    bool& overflow,
    int depth,
    const FS_MATRIX& to_page);

// The image rectangles of a page: every top-level object visited; nothing at
// all when more than 512 images were met; rectangles covering 80% of the page
// image or more dropped (a scanned page takes the tone).
[[nodiscard]] std::vector<RenderRegion> page_image_exclusions(
    const engine::PdfiumBindings& bindings,
    FPDF_PAGE page,
    std::uint32_t width,
    std::uint32_t height);

} // namespace quorvane::core::page_tone
