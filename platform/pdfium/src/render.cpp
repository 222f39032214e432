// Rendering a page into a caller's bitmap.
//
// MuPDF draws premultiplied pixels; the interface's bitmaps hold straight
// alpha and the page is drawn over whatever the caller filled in first
// (opaque white, or transparent for pages that need it). So the page is
// drawn into a separate, zeroed pixmap and then composited with the "over"
// operator in straight alpha.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvane::platform::pdfium {

namespace {

int clamp_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

std::uint8_t div255(int v) {
    return static_cast<std::uint8_t>((v + 127) / 255);
}

// `src` is a premultiplied pixel in the bitmap's own colour order (3 colour
// samples then alpha); `dst` a straight pixel of `bpp` bytes.
void composite_pixel(const std::uint8_t* src, std::uint8_t* dst, int format) {
    const int sa = src[3];
    if (sa == 0) {
        return;
    }
    if (format == FPDFBitmap_Gray) {
        // Rendered in RGB order for this format.
        const int gray = (src[0] * 30 + src[1] * 59 + src[2] * 11) / 100;
        dst[0] = static_cast<std::uint8_t>(gray + div255(dst[0] * (255 - sa)));
        return;
    }
    if (format != FPDFBitmap_BGRA || dst[3] == 255 || sa == 255) {
        for (int k = 0; k < 3; ++k) {
            dst[k] = static_cast<std::uint8_t>(src[k] + div255(dst[k] * (255 - sa)));
        }
        if (format == FPDFBitmap_BGRA) {
            dst[3] = static_cast<std::uint8_t>(sa + div255(dst[3] * (255 - sa)));
        }
        return;
    }
    // Both partly transparent: out = (s + d·da·(1−sa)) / oa, oa = sa + da·(1−sa).
    const int da = dst[3];
    const int weight = da * (255 - sa); // destination share, ×255²
    const int oa = sa * 255 + weight;   // output alpha, ×255²
    for (int k = 0; k < 3; ++k) {
        const int num = src[k] * 255 * 255 + dst[k] * weight;
        dst[k] = static_cast<std::uint8_t>(std::min(255, (num + oa / 2) / oa));
    }
    dst[3] = static_cast<std::uint8_t>((oa + 127) / 255);
}

void composite(fz_context* ctx, fz_pixmap* pix, qv_bitmap& bitmap) {
    const int bpp = bitmap.format == FPDFBitmap_Gray ? 1 : bitmap.format == FPDFBitmap_BGR ? 3 : 4;
    const int x0 = fz_pixmap_x(ctx, pix);
    const int y0 = fz_pixmap_y(ctx, pix);
    const int w = fz_pixmap_width(ctx, pix);
    const int h = fz_pixmap_height(ctx, pix);
    const std::ptrdiff_t src_stride = fz_pixmap_stride(ctx, pix);
    const std::uint8_t* samples = fz_pixmap_samples(ctx, pix);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = samples + y * src_stride;
        std::uint8_t* dst = bitmap.buffer + static_cast<std::ptrdiff_t>(y0 + y) * bitmap.stride +
                            static_cast<std::ptrdiff_t>(x0) * bpp;
        for (int x = 0; x < w; ++x, src += 4, dst += bpp) {
            composite_pixel(src, dst, bitmap.format);
        }
    }
}

} // namespace

void render_page(
    fz_context* ctx,
    qv_bitmap& bitmap,
    qv_page& page,
    fz_matrix ctm,
    fz_irect clip,
    int flags,
    Layer layer) {
    if (bitmap.buffer == nullptr) {
        return;
    }
    const fz_irect area = fz_intersect_irect(clip, fz_irect{0, 0, bitmap.width, bitmap.height});
    if (fz_is_empty_irect(area)) {
        return;
    }
    const int index = page_index(ctx, page);
    if (index < 0) {
        return;
    }
    // Samples in the bitmap's byte order: R, G, B when asked for (and for
    // gray, which is derived from RGB), B, G, R otherwise.
    const bool rgb_order =
        (flags & FPDF_REVERSE_BYTE_ORDER) != 0 || bitmap.format == FPDFBitmap_Gray;
    OwnedPage loaded;
    OwnedPixmap pix;
    OwnedDevice dev;
    mu_try(ctx, [&] {
        loaded.slot() = pdf_load_page(ctx, page.document->pdf, index);
        if (layer == Layer::content && (flags & FPDF_ANNOT) != 0) {
            create_missing_appearances(ctx, loaded.get());
        }
        if (layer == Layer::widgets) {
            pdf_update_page(ctx, loaded.get());
        }
        pix.slot() = fz_new_pixmap_with_bbox(
            ctx, rgb_order ? fz_device_rgb(ctx) : fz_device_bgr(ctx), area, nullptr, 1);
        fz_clear_pixmap(ctx, pix.get());
        dev.slot() = fz_new_draw_device(ctx, fz_identity, pix.get());
        // MuPDF's run functions apply the page's own display transform
        // first; undo it so that `ctm` acts on page space.
        fz_rect media;
        fz_matrix page_ctm;
        pdf_page_transform(ctx, loaded.get(), &media, &page_ctm);
        const fz_matrix run_ctm = fz_concat(fz_invert_matrix(page_ctm), ctm);
        if (layer == Layer::widgets) {
            pdf_run_page_widgets(ctx, loaded.get(), dev.get(), run_ctm, nullptr);
        } else {
            pdf_run_page_contents(ctx, loaded.get(), dev.get(), run_ctm, nullptr);
            if ((flags & FPDF_ANNOT) != 0) {
                pdf_run_page_annots(ctx, loaded.get(), dev.get(), run_ctm, nullptr);
            }
        }
        fz_close_device(ctx, dev.get());
    });
    // What was drawn before a failure is still shown, as far as it got.
    if (pix.get() != nullptr) {
        composite(ctx, pix.get(), bitmap);
    }
}

void render_page_rect(
    fz_context* ctx,
    qv_bitmap* bitmap,
    qv_page* page,
    int start_x,
    int start_y,
    int size_x,
    int size_y,
    int rotate,
    int flags,
    Layer layer) {
    if (bitmap == nullptr || page == nullptr) {
        return;
    }
    PageGeometry g;
    if (!mu_try(ctx, [&] { g = read_page_geometry(ctx, page->obj); })) {
        return;
    }
    const fz_matrix ctm = display_matrix(
        g,
        static_cast<float>(start_x),
        static_cast<float>(start_y),
        static_cast<float>(size_x),
        static_cast<float>(size_y),
        rotate);
    const fz_irect clip{
        start_x,
        start_y,
        clamp_int(static_cast<long long>(start_x) + size_x),
        clamp_int(static_cast<long long>(start_y) + size_y)};
    render_page(ctx, *bitmap, *page, ctm, clip, flags, layer);
}

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT void FPDF_RenderPageBitmap(
    FPDF_BITMAP bitmap,
    FPDF_PAGE page,
    int start_x,
    int start_y,
    int size_x,
    int size_y,
    int rotate,
    int flags) {
    entry_void([&](fz_context* ctx) {
        render_page_rect(
            ctx, bitmap, page, start_x, start_y, size_x, size_y, rotate, flags, Layer::content);
    });
}

QV_PDFIUM_EXPORT void FPDF_RenderPageBitmapWithMatrix(
    FPDF_BITMAP bitmap,
    FPDF_PAGE page,
    const FS_MATRIX* matrix,
    const FS_RECTF* clipping,
    int flags) {
    entry_void([&](fz_context* ctx) {
        if (bitmap == nullptr || page == nullptr) {
            return;
        }
        PageGeometry g;
        if (!mu_try(ctx, [&] { g = read_page_geometry(ctx, page->obj); })) {
            return;
        }
        // The page at its displayed size in points, then the caller's matrix.
        fz_matrix ctm = display_matrix(g, 0, 0, g.width, g.height, 0);
        if (matrix != nullptr) {
            ctm = fz_concat(
                ctm,
                fz_make_matrix(matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f));
        }
        fz_irect clip{0, 0, bitmap->width, bitmap->height};
        if (clipping != nullptr) {
            const auto to_int = [](float v) {
                return std::isnan(v)
                           ? 0
                           : clamp_int(static_cast<long long>(std::clamp(v, -2e9f, 2e9f)));
            };
            clip = fz_irect{
                to_int(clipping->left),
                to_int(clipping->top),
                to_int(clipping->right),
                to_int(clipping->bottom)};
        }
        render_page(ctx, *bitmap, *page, ctm, clip, flags, Layer::content);
    });
}

} // extern "C"
