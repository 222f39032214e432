// Page handles and their geometry. A page handle keeps the page dictionary
// only: MuPDF shares open pdf_page objects between holders, so one is loaded
// transiently where MuPDF needs it (rendering, transparency).
#include "platform/pdfium/src/adapter.hpp"

#include <cmath>
#include <limits>

namespace quorvane::platform::pdfium {

void use_page_map(fz_context* ctx, qv_document& document) {
    if (document.page_map) {
        return;
    }
    document.page_map = mu_try(ctx, [&] { pdf_load_page_tree(ctx, document.pdf); });
}

void forget_page_map(fz_context* ctx, qv_document& document) {
    if (!document.page_map) {
        return;
    }
    document.page_map = false;
    mu_try(ctx, [&] { pdf_drop_page_tree(ctx, document.pdf); });
}

int page_index(fz_context* ctx, const qv_page& page) {
    use_page_map(ctx, *page.document);
    int index = -1;
    if (!mu_try(ctx, [&] { index = pdf_lookup_page_number(ctx, page.document->pdf, page.obj); })) {
        return -1;
    }
    return index;
}

namespace {

bool page_geometry(fz_context* ctx, const qv_page* page, PageGeometry& out) {
    if (page == nullptr) {
        return false;
    }
    return mu_try(ctx, [&] { out = read_page_geometry(ctx, page->obj); });
}

int round_to_int(double v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    const double r = std::round(v);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int page_index) {
    return entry(FPDF_PAGE{}, [&](fz_context* ctx) -> FPDF_PAGE {
        if (document == nullptr) {
            return nullptr;
        }
        auto page = std::make_unique<qv_page>();
        page->document = document;
        use_page_map(ctx, *document);
        pdf_obj* obj = nullptr;
        const bool found = mu_try(ctx, [&] {
            if (page_index >= 0 && page_index < pdf_count_pages(ctx, document->pdf)) {
                pdf_obj* found_obj = pdf_lookup_page_obj(ctx, document->pdf, page_index);
                if (pdf_is_dict(ctx, found_obj)) {
                    // Through the page map MuPDF answers the page's object
                    // itself; the handle keeps a reference to it, which is
                    // what finds the page's index again.
                    const int number =
                        pdf_is_indirect(ctx, found_obj) ? 0 : pdf_obj_parent_num(ctx, found_obj);
                    obj = number > 0 ? pdf_new_indirect(ctx, document->pdf, number, 0)
                                     : pdf_keep_obj(ctx, found_obj);
                }
            }
        });
        if (!found || obj == nullptr) {
            set_last_error(FPDF_ERR_PAGE);
            return nullptr;
        }
        page->obj = obj;
        return page.release();
    });
}

QV_PDFIUM_EXPORT void FPDF_ClosePage(FPDF_PAGE page) {
    entry_void([&](fz_context* ctx) {
        if (page == nullptr) {
            return;
        }
        const std::unique_ptr<qv_page> owned(page);
        pdf_drop_obj(ctx, owned->obj);
    });
}

QV_PDFIUM_EXPORT float FPDF_GetPageWidthF(FPDF_PAGE page) {
    return entry(0.0f, [&](fz_context* ctx) {
        PageGeometry g;
        return page_geometry(ctx, page, g) ? g.width : 0.0f;
    });
}

QV_PDFIUM_EXPORT float FPDF_GetPageHeightF(FPDF_PAGE page) {
    return entry(0.0f, [&](fz_context* ctx) {
        PageGeometry g;
        return page_geometry(ctx, page, g) ? g.height : 0.0f;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_GetPageBoundingBox(FPDF_PAGE page, FS_RECTF* rect) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        PageGeometry g;
        if (rect == nullptr || !page_geometry(ctx, page, g)) {
            return 0;
        }
        rect->left = g.box.x0;
        rect->bottom = g.box.y0;
        rect->right = g.box.x1;
        rect->top = g.box.y1;
        return 1;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL
FPDF_GetPageSizeByIndexF(FPDF_DOCUMENT document, int page_index, FS_SIZEF* size) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (document == nullptr || size == nullptr) {
            return 0;
        }
        // Answered from the page dictionary and its ancestors in the page
        // tree, as loading the page would: the page itself is never loaded.
        use_page_map(ctx, *document);
        PageGeometry g;
        bool found = false;
        const bool ok = mu_try(ctx, [&] {
            if (page_index >= 0 && page_index < pdf_count_pages(ctx, document->pdf)) {
                pdf_obj* page = pdf_lookup_page_obj(ctx, document->pdf, page_index);
                // A page whose object is missing or broken has no size.
                if (pdf_is_dict(ctx, page)) {
                    g = read_page_geometry(ctx, page);
                    found = true;
                }
            }
        });
        if (!ok || !found) {
            return 0;
        }
        size->width = g.width;
        size->height = g.height;
        return 1;
    });
}

QV_PDFIUM_EXPORT int FPDFPage_GetRotation(FPDF_PAGE page) {
    return entry(-1, [&](fz_context* ctx) {
        PageGeometry g;
        return page_geometry(ctx, page, g) ? g.rotation : -1;
    });
}

QV_PDFIUM_EXPORT void FPDFPage_SetRotation(FPDF_PAGE page, int rotate) {
    entry_void([&](fz_context* ctx) {
        if (page == nullptr) {
            return;
        }
        mu_try(ctx, [&] { pdf_dict_put_int(ctx, page->obj, PDF_NAME(Rotate), 90 * (rotate & 3)); });
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDFPage_HasTransparency(FPDF_PAGE page) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (page == nullptr) {
            return 0;
        }
        const int index = page_index(ctx, *page);
        if (index < 0) {
            return 0;
        }
        OwnedPage loaded;
        int transparency = 0;
        if (!mu_try(ctx, [&] {
                loaded.slot() = pdf_load_page(ctx, page->document->pdf, index);
                transparency = loaded.get()->transparency;
            })) {
            return 0;
        }
        return transparency != 0 ? 1 : 0;
    });
}

QV_PDFIUM_EXPORT FPDF_BOOL FPDF_PageToDevice(
    FPDF_PAGE page,
    int start_x,
    int start_y,
    int size_x,
    int size_y,
    int rotate,
    double page_x,
    double page_y,
    int* device_x,
    int* device_y) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        PageGeometry g;
        if (device_x == nullptr || device_y == nullptr || !page_geometry(ctx, page, g)) {
            return 0;
        }
        const fz_matrix m = display_matrix(
            g,
            static_cast<float>(start_x),
            static_cast<float>(start_y),
            static_cast<float>(size_x),
            static_cast<float>(size_y),
            rotate);
        // In double precision: the caller maps corners it compares exactly.
        const double x = m.a * page_x + m.c * page_y + m.e;
        const double y = m.b * page_x + m.d * page_y + m.f;
        *device_x = round_to_int(x);
        *device_y = round_to_int(y);
        return 1;
    });
}

} // extern "C"
