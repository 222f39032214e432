// The media and crop boxes of a page handle, read and written as entries of
// the page dictionary. Reading follows inheritance through the page tree like
// every other box reader here; writing always puts the entry on the page
// itself, so that a box inherited from a parent node is overridden for this
// page only.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::platform::pdfium {

namespace {

FPDF_BOOL read_box(
    FPDF_PAGE page, pdf_obj* key, float* left, float* bottom, float* right, float* top) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (page == nullptr || left == nullptr || bottom == nullptr || right == nullptr ||
            top == nullptr) {
            return 0;
        }
        fz_rect box = fz_empty_rect;
        bool usable = false;
        if (!mu_try(ctx, [&] {
                pdf_obj* array = pdf_dict_get_inheritable(ctx, page->obj, key);
                if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) != 4) {
                    return;
                }
                for (int i = 0; i < 4; ++i) {
                    if (!pdf_is_number(ctx, pdf_array_get(ctx, array, i))) {
                        return;
                    }
                }
                box = pdf_to_rect(ctx, array);
                usable = true;
            }) ||
            !usable) {
            return 0;
        }
        *left = box.x0;
        *bottom = box.y0;
        *right = box.x1;
        *top = box.y1;
        return 1;
    });
}

void write_box(FPDF_PAGE page, pdf_obj* key, float left, float bottom, float right, float top) {
    entry_void([&](fz_context* ctx) {
        if (page == nullptr || !std::isfinite(left) || !std::isfinite(bottom) ||
            !std::isfinite(right) || !std::isfinite(top)) {
            return;
        }
        const fz_rect box{
            std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
        mu_try(ctx, [&] { pdf_dict_put_rect(ctx, page->obj, key, box); });
    });
}

} // namespace

} // namespace quorvane::platform::pdfium

using quorvane::platform::pdfium::read_box;
using quorvane::platform::pdfium::write_box;

extern "C" {

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFPage_GetMediaBox(FPDF_PAGE page, float* left, float* bottom, float* right, float* top) {
    return read_box(page, PDF_NAME(MediaBox), left, bottom, right, top);
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDFPage_GetCropBox(FPDF_PAGE page, float* left, float* bottom, float* right, float* top) {
    return read_box(page, PDF_NAME(CropBox), left, bottom, right, top);
}

QV_PDFIUM_EXPORT void
FPDFPage_SetMediaBox(FPDF_PAGE page, float left, float bottom, float right, float top) {
    write_box(page, PDF_NAME(MediaBox), left, bottom, right, top);
}

QV_PDFIUM_EXPORT void
FPDFPage_SetCropBox(FPDF_PAGE page, float left, float bottom, float right, float top) {
    write_box(page, PDF_NAME(CropBox), left, bottom, right, top);
}

} // extern "C"
