// Page boxes, rotation and the display matrix shared by size queries,
// rendering and coordinate mapping. /UserUnit is deliberately ignored: sizes
// are in default user-space points.
#include "platform/pdfium/src/adapter.hpp"

namespace quorvane::platform::pdfium {

namespace {

constexpr fz_rect letter_page{0, 0, 612, 792};

bool is_usable(fz_rect r) {
    return r.x0 < r.x1 && r.y0 < r.y1;
}

// A box entry that is an array of four numbers, normalised; empty otherwise.
fz_rect read_box(fz_context* ctx, pdf_obj* page, pdf_obj* key) {
    pdf_obj* array = pdf_dict_get_inheritable(ctx, page, key);
    if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) != 4) {
        return fz_empty_rect;
    }
    for (int i = 0; i < 4; ++i) {
        if (!pdf_is_number(ctx, pdf_array_get(ctx, array, i))) {
            return fz_empty_rect;
        }
    }
    return pdf_to_rect(ctx, array);
}

} // namespace

PageGeometry read_page_geometry(fz_context* ctx, pdf_obj* page) {
    PageGeometry g;
    fz_rect media = read_box(ctx, page, PDF_NAME(MediaBox));
    if (!is_usable(media)) {
        media = letter_page;
    }
    g.box = media;
    const fz_rect crop = read_box(ctx, page, PDF_NAME(CropBox));
    if (is_usable(crop)) {
        const fz_rect both = fz_intersect_rect(crop, media);
        if (is_usable(both)) {
            g.box = both;
        }
    }
    // A /Rotate that is not a multiple of 90 is rounded towards zero first.
    const int rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
    g.rotation = ((rotate / 90) % 4 + 4) % 4;
    const float w = g.box.x1 - g.box.x0;
    const float h = g.box.y1 - g.box.y0;
    const bool turned = (g.rotation % 2) == 1;
    g.width = turned ? h : w;
    g.height = turned ? w : h;
    return g;
}

fz_matrix display_matrix(
    const PageGeometry& g, float start_x, float start_y, float size_x, float size_y, int rotate) {
    const fz_rect& b = g.box;
    // Page space to the displayed page with its origin at the bottom left,
    // y up, 0..width by 0..height: the page turned clockwise by /Rotate.
    fz_matrix page_matrix;
    switch (g.rotation) {
    case 1:
        page_matrix = fz_make_matrix(0, -1, 1, 0, -b.y0, b.x1);
        break;
    case 2:
        page_matrix = fz_make_matrix(-1, 0, 0, -1, b.x1, b.y1);
        break;
    case 3:
        page_matrix = fz_make_matrix(0, 1, -1, 0, b.y1, -b.x0);
        break;
    default:
        page_matrix = fz_make_matrix(1, 0, 0, 1, -b.x0, -b.y0);
        break;
    }
    if (g.width <= 0 || g.height <= 0) {
        return fz_identity;
    }
    // Where the displayed page's bottom-left corner, its bottom-right corner
    // and its top-left corner land in the device rectangle (y down).
    const float left = start_x;
    const float top = start_y;
    const float right = start_x + size_x;
    const float bottom = start_y + size_y;
    fz_point origin, along_x, along_y;
    switch (((rotate % 4) + 4) % 4) {
    case 1:
        origin = {left, top}, along_x = {left, bottom}, along_y = {right, top};
        break;
    case 2:
        origin = {right, top}, along_x = {left, top}, along_y = {right, bottom};
        break;
    case 3:
        origin = {right, bottom}, along_x = {right, top}, along_y = {left, bottom};
        break;
    default:
        origin = {left, bottom}, along_x = {right, bottom}, along_y = {left, top};
        break;
    }
    const fz_matrix device = fz_make_matrix(
        (along_x.x - origin.x) / g.width,
        (along_x.y - origin.y) / g.width,
        (along_y.x - origin.x) / g.height,
        (along_y.y - origin.y) / g.height,
        origin.x,
        origin.y);
    return fz_concat(page_matrix, device);
}

} // namespace quorvane::platform::pdfium
