// The page model's lifetime and the geometry derived from the capture:
// every object's matrix, bounds and quadrilateral in its parent's space.
#include "platform/pdfium/src/page_objects.hpp"

#include <algorithm>

namespace quorvane::platform::pdfium {

PageModel::~PageModel() {
    fz_context* ctx = library().ctx;
    for (const auto& mark : marks) {
        pdf_drop_obj(ctx, mark->params);
    }
}

void PageModelDelete::operator()(PageModel* model) const noexcept {
    delete model;
}

PageModel* page_model(fz_context* ctx, qv_page& page) {
    if (page.model != nullptr) {
        return page.model.get();
    }
    std::unique_ptr<PageModel, PageModelDelete> model(new PageModel());
    // A content stream that breaks off still gives the objects before the
    // break, as a reader that draws the page shows them.
    capture_page(ctx, page, *model);
    page.model = std::move(model);
    return page.model.get();
}

std::array<fz_point, 4> transform_corners(fz_rect r, fz_matrix m) {
    return {
        fz_transform_point(fz_make_point(r.x0, r.y0), m),
        fz_transform_point(fz_make_point(r.x1, r.y0), m),
        fz_transform_point(fz_make_point(r.x1, r.y1), m),
        fz_transform_point(fz_make_point(r.x0, r.y1), m),
    };
}

fz_rect bounds_of(const fz_point* points, std::size_t count) {
    if (count == 0) {
        return fz_rect{0, 0, 0, 0};
    }
    fz_rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (std::size_t i = 1; i < count; ++i) {
        r.x0 = std::min(r.x0, points[i].x);
        r.y0 = std::min(r.y0, points[i].y);
        r.x1 = std::max(r.x1, points[i].x);
        r.y1 = std::max(r.y1, points[i].y);
    }
    return r;
}

fz_matrix inverse_or_identity(fz_matrix m) {
    fz_matrix inverse = fz_identity;
    if (fz_try_invert_matrix(&inverse, m) != 0) {
        return fz_identity;
    }
    return inverse;
}

namespace {

std::array<fz_point, 4> corners_of(fz_rect r) {
    return transform_corners(r, fz_identity);
}

// Fills the answers of `object` and, for a form, of everything inside it.
// `from_page` maps page space to the space of the object's parent.
void finish_object(qv_pageobject& object, fz_matrix from_page) {
    object.matrix = fz_concat(object.page_matrix, from_page);
    switch (object.type) {
    case FPDF_PAGEOBJ_TEXT:
    case FPDF_PAGEOBJ_IMAGE:
        // Turned with their matrix: the quadrilateral follows the glyphs or
        // the image, the bounds hold the quadrilateral.
        object.quad = transform_corners(object.local_rect, object.matrix);
        object.bounds = bounds_of(object.quad.data(), object.quad.size());
        object.page_bounds = mapped_bounds(object.local_rect, object.page_matrix);
        return;
    case FPDF_PAGEOBJ_PATH:
        object.bounds = mapped_bounds(object.local_rect, object.matrix);
        object.page_bounds = mapped_bounds(object.local_rect, object.page_matrix);
        break;
    case FPDF_PAGEOBJ_SHADING:
        object.bounds = mapped_bounds(object.page_rect, from_page);
        object.page_bounds = object.page_rect;
        break;
    case FPDF_PAGEOBJ_FORM: {
        // The children's bounds are in the form's space; an empty form is
        // the point at its origin.
        const fz_matrix to_form = inverse_or_identity(object.page_matrix);
        fz_rect inside{0, 0, 0, 0};
        bool first = true;
        for (qv_pageobject* child : object.children) {
            finish_object(*child, to_form);
            const fz_rect& b = child->bounds;
            if (first) {
                inside = b;
                first = false;
            } else {
                inside.x0 = std::min(inside.x0, b.x0);
                inside.y0 = std::min(inside.y0, b.y0);
                inside.x1 = std::max(inside.x1, b.x1);
                inside.y1 = std::max(inside.y1, b.y1);
            }
        }
        object.local_rect = inside;
        object.bounds = mapped_bounds(inside, object.matrix);
        object.page_bounds = mapped_bounds(inside, object.page_matrix);
        break;
    }
    default:
        break;
    }
    object.quad = corners_of(object.bounds);
}

} // namespace

void finish_page_model(PageModel& model) {
    for (qv_pageobject* object : model.top) {
        finish_object(*object, fz_identity);
    }
}

} // namespace quorvane::platform::pdfium
