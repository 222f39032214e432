// The page-object model MuPDF does not have: the objects a page's content
// stream draws, with the granularity the C interface reports them (one text
// object per text-showing operator, one path per painting operator, one
// image per image, one form object per form XObject holding its own
// objects), and the glyphs the text page is built from.
//
// A model is captured once per page handle (page_objects_capture.cpp) and
// kept until the page closes; every pointer in it stays valid that long.
#pragma once

#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- handle records ------------------------------------------------------

// One point of a clip path in the space of the object it belongs to. Bézier
// curves give three segments: two control points and the end point.
struct qv_segment {
    float x = 0;
    float y = 0;
    int type = FPDF_SEGMENT_MOVETO;
    bool close = false; // the subpath is closed after this point
};

// The clip paths in effect for an object, outermost first.
struct qv_clippath {
    std::vector<std::vector<qv_segment>> paths;
};

// One marked-content sequence (BMC or BDC).
struct qv_mark {
    std::string name;          // the tag, as UTF-8
    pdf_obj* params = nullptr; // the property dictionary, kept; null for BMC
};

namespace quorvane::platform::pdfium {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// What a text object drew, glyph by glyph, in page space.
struct CapturedGlyph {
    qv_pageobject* object = nullptr;
    int unicode = 0;        // -1 when the glyph carries no character of its own
    bool continues = false; // a further character of the glyph before it
    fz_matrix matrix{};     // glyph space (1 unit = 1 em of the font size) to page space
    float advance = 0;      // em, from the font's widths
    float ascent = 0;       // em
    float descent = 0;      // em
    float space_width = 0;  // em; 0 when the font has no space character
};

} // namespace quorvane::platform::pdfium

struct qv_pageobject {
    int type = FPDF_PAGEOBJ_UNKNOWN;

    // Answers, in the space of the object's parent: page space for objects
    // on the page, the form's space for objects inside a form object.
    fz_matrix matrix = fz_identity;
    fz_rect bounds{};
    std::array<fz_point, 4> quad{}; // rotated bounds, counter-clockwise from bottom left

    std::vector<qv_mark*> marks; // outermost first
    const qv_clippath* clip = nullptr;
    std::optional<quorvane::platform::pdfium::Rgba> fill;
    std::optional<quorvane::platform::pdfium::Rgba> stroke;

    // Paths.
    int fill_mode = FPDF_FILLMODE_NONE;
    bool stroked = false;

    // Text.
    qv_font* font = nullptr;
    float font_size = 0;
    int render_mode = 0;
    std::size_t first_glyph = 0; // range in PageModel::glyphs
    std::size_t glyph_count = 0;

    // Images.
    int image_width = 0;
    int image_height = 0;
    int bits_per_pixel = 0;
    int colorspace = FPDF_COLORSPACE_UNKNOWN;

    // Forms: the objects the form draws, in its own content order.
    std::vector<qv_pageobject*> children;

    // Captured in page space; the answers above are derived from these once
    // the whole page is read (finish_page_model).
    fz_matrix page_matrix = fz_identity; // CTM; text: text matrix; form: /Matrix x CTM
    fz_rect local_rect{};                // paths: path space; text: text-object space
    fz_rect page_rect{};                 // shadings: their extent on the page
    fz_rect page_bounds{};               // axis-aligned bounds in page space
    bool has_geometry = false;           // the device reported what the object drew
    const void* drawn = nullptr;         // MuPDF's path, text or image while capturing
};

namespace quorvane::platform::pdfium {

struct PageModel {
    PageModel() = default;
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;
    ~PageModel(); // drops the kept MuPDF objects

    std::vector<std::unique_ptr<qv_pageobject>> objects; // every object, any depth
    std::vector<qv_pageobject*> top;                     // the page's own list
    std::vector<std::unique_ptr<qv_mark>> marks;
    std::vector<std::unique_ptr<qv_clippath>> clips;
    std::vector<CapturedGlyph> glyphs;
};

// The page's model, captured on first use; null when it cannot be built.
PageModel* page_model(fz_context* ctx, qv_page& page);

// Captures the page's content into `model` (everything read before an
// error is kept) and finishes it; false when the content could not be read
// in full.
bool capture_page(fz_context* ctx, qv_page& page, PageModel& model);

// The same for any content stream (or array of them) drawn with
// `resources`, such as an appearance stream; `box` bounds shadings that
// nothing clips.
bool capture_content(
    fz_context* ctx,
    qv_document& document,
    pdf_obj* resources,
    pdf_obj* contents,
    fz_rect box,
    PageModel& model);

// Turns the page-space capture into the answers of every object: matrices,
// bounds and quadrilaterals in the parent's space, form bounds from their
// children.
void finish_page_model(PageModel& model);

// The font record of a document for a font dictionary (or, without one, for
// MuPDF's loaded font), created on first use. MuPDF errors propagate.
qv_font* font_record(fz_context* ctx, qv_document& document, pdf_obj* dict, pdf_font_desc* desc);

// ---- small geometry helpers (page_objects_model.cpp) -------------------

// The four corners of `r` mapped by `m`, counter-clockwise from (x0, y0).
std::array<fz_point, 4> transform_corners(fz_rect r, fz_matrix m);

// The axis-aligned box of points. Unlike MuPDF's rectangle functions it
// keeps rectangles of zero width or height.
fz_rect bounds_of(const fz_point* points, std::size_t count);

// The axis-aligned box of `r` mapped by `m`: bounds_of its four mapped
// corners. Inline: every glyph's boxes go through it.
inline fz_rect mapped_bounds(fz_rect r, fz_matrix m) {
    // Neither turned nor skewed (most text): each side maps on its own.
    if (m.b == 0 && m.c == 0 && std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) &&
        std::isfinite(r.y1)) {
        const float x0 = r.x0 * m.a + m.e;
        const float x1 = r.x1 * m.a + m.e;
        const float y0 = r.y0 * m.d + m.f;
        const float y1 = r.y1 * m.d + m.f;
        if (!std::isnan(x0) && !std::isnan(x1) && !std::isnan(y0) && !std::isnan(y1)) {
            return fz_rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        }
    }
    const auto corners = transform_corners(r, m);
    return bounds_of(corners.data(), corners.size());
}

// The inverse of `m`, or the identity when `m` cannot be inverted.
fz_matrix inverse_or_identity(fz_matrix m);

} // namespace quorvane::platform::pdfium
