// Rendering a page into a caller's bitmap.
//
// MuPDF draws premultiplied pixels; the interface's bitmaps hold straight
// alpha and the page is drawn over whatever the caller filled in first
// (opaque white, or transparent for pages that need it). Where the caller's
// pixels make both representations the same, MuPDF draws straight into the
// caller's memory through a pixmap laid over it:
// - formats without alpha, and BGRA areas that are wholly opaque: straight
//   and premultiplied pixels are equal at full alpha;
// - BGRA areas that are wholly zero (transparent black): the drawing is
//   turned into straight alpha in place afterwards.
// Only a BGRA area mixing opacities is drawn into a separate, zeroed pixmap
// and composited with the "over" operator in straight alpha.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace quorvane::platform::pdfium {

namespace {

int clamp_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

std::uint8_t div255(int v) {
    return static_cast<std::uint8_t>((v + 127) / 255);
}

int bytes_per_pixel(int format) {
    return format == FPDFBitmap_Gray ? 1 : format == FPDFBitmap_BGR ? 3 : 4;
}

// A premultiplied pixel `src` (colour then alpha `sa`, 0 < sa < 255) over a
// straight, partly transparent pixel `dst` of alpha `da` (0 < da < 255):
// out = (s + d·da·(1−sa)) / oa, oa = sa + da·(1−sa).
void blend_straight(const std::uint8_t* src, std::uint8_t* dst, int sa, int da) {
    const int weight = da * (255 - sa); // destination share, ×255²
    const int oa = sa * 255 + weight;   // output alpha, ×255²
    for (int k = 0; k < 3; ++k) {
        const int num = src[k] * 255 * 255 + dst[k] * weight;
        dst[k] = static_cast<std::uint8_t>(std::min(255, (num + oa / 2) / oa));
    }
    dst[3] = static_cast<std::uint8_t>((oa + 127) / 255);
}

// One row of premultiplied 4-sample pixels over a straight BGRA row.
void composite_row_bgra(const std::uint8_t* src, std::uint8_t* dst, int w) {
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
        const int sa = src[3];
        if (sa == 0) {
            continue;
        }
        if (sa == 255) {
            std::memcpy(dst, src, 4);
            continue;
        }
        const int da = dst[3];
        if (da == 255) {
            for (int k = 0; k < 3; ++k) {
                dst[k] = static_cast<std::uint8_t>(src[k] + div255(dst[k] * (255 - sa)));
            }
        } else if (da == 0) {
            blend_straight(src, dst, sa, 0);
        } else {
            blend_straight(src, dst, sa, da);
        }
    }
}

// Composites the separately drawn pixmap into the caller's BGRA bitmap.
void composite(fz_context* ctx, fz_pixmap* pix, qv_bitmap& bitmap) {
    const int x0 = fz_pixmap_x(ctx, pix);
    const int y0 = fz_pixmap_y(ctx, pix);
    const int w = fz_pixmap_width(ctx, pix);
    const int h = fz_pixmap_height(ctx, pix);
    const std::ptrdiff_t src_stride = fz_pixmap_stride(ctx, pix);
    const std::uint8_t* samples = fz_pixmap_samples(ctx, pix);
    for (int y = 0; y < h; ++y) {
        composite_row_bgra(
            samples + y * src_stride,
            bitmap.buffer + static_cast<std::ptrdiff_t>(y0 + y) * bitmap.stride +
                static_cast<std::ptrdiff_t>(x0) * 4,
            w);
    }
}

// What the caller's pixels of `area` hold, as far as drawing into them goes.
enum class Backdrop {
    opaque, // no alpha, or every alpha 255
    clear,  // every byte 0
    mixed,  // anything else
};

std::uint8_t* area_origin(const qv_bitmap& bitmap, fz_irect area) {
    return bitmap.buffer + static_cast<std::ptrdiff_t>(area.y0) * bitmap.stride +
           static_cast<std::ptrdiff_t>(area.x0) * bytes_per_pixel(bitmap.format);
}

Backdrop classify_backdrop(const qv_bitmap& bitmap, fz_irect area) {
    if (bitmap.format != FPDFBitmap_BGRA) {
        return Backdrop::opaque;
    }
    // Every pixel ANDed and ORed together, row by row: no branch per pixel.
    const int w = area.x1 - area.x0;
    std::uint32_t all_and = 0xFFFFFFFFu;
    std::uint32_t all_or = 0;
    for (int y = area.y0; y < area.y1; ++y) {
        const std::uint8_t* row =
            area_origin(bitmap, area) + static_cast<std::ptrdiff_t>(y - area.y0) * bitmap.stride;
        // Two pixels per word.
        std::uint64_t row_and = ~std::uint64_t{0};
        std::uint64_t row_or = 0;
        int x = 0;
        for (; x + 2 <= w; x += 2) {
            std::uint64_t pair = 0;
            std::memcpy(&pair, row + static_cast<std::ptrdiff_t>(x) * 4, 8);
            row_and &= pair;
            row_or |= pair;
        }
        if (x < w) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            row_and &= 0xFFFFFFFF00000000u | pixel;
            row_or |= pixel;
        }
        all_and &= static_cast<std::uint32_t>(row_and) & static_cast<std::uint32_t>(row_and >> 32);
        all_or |= static_cast<std::uint32_t>(row_or) | static_cast<std::uint32_t>(row_or >> 32);
        const bool still_opaque = (all_and >> 24) == 0xFF;
        if (!still_opaque && all_or != 0) {
            return Backdrop::mixed;
        }
    }
    // Alpha is the fourth byte in memory: the top byte of a little-endian word.
    static_assert(std::endian::native == std::endian::little);
    return (all_and >> 24) == 0xFF ? Backdrop::opaque
           : all_or == 0           ? Backdrop::clear
                                   : Backdrop::mixed;
}

// BGRx's fourth byte is unused by the caller; MuPDF reads it as alpha.
void make_padding_opaque(qv_bitmap& bitmap, fz_irect area) {
    if (bitmap.format != FPDFBitmap_BGRx) {
        return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint8_t* row =
            area_origin(bitmap, area) + static_cast<std::ptrdiff_t>(y - area.y0) * bitmap.stride;
        for (int x = area.x0; x < area.x1; ++x, row += 4) {
            row[3] = 255;
        }
    }
}

// Premultiplied pixels drawn over transparent black, to straight alpha,
// exactly as compositing them over that backdrop would give.
void unpremultiply_area(qv_bitmap& bitmap, fz_irect area) {
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint8_t* p =
            area_origin(bitmap, area) + static_cast<std::ptrdiff_t>(y - area.y0) * bitmap.stride;
        for (int x = area.x0; x < area.x1; ++x, p += 4) {
            const int sa = p[3];
            if (sa != 0 && sa != 255) {
                const std::uint8_t src[4] = {p[0], p[1], p[2], p[3]};
                blend_straight(src, p, sa, 0);
            }
        }
    }
}

// A pixmap over the caller's pixels of `area`, in the bitmap's own layout.
fz_pixmap*
pixmap_over_bitmap(fz_context* ctx, qv_bitmap& bitmap, fz_irect area, fz_colorspace* colorspace) {
    const int alpha = bitmap.format == FPDFBitmap_BGRx || bitmap.format == FPDFBitmap_BGRA ? 1 : 0;
    fz_pixmap* pix = fz_new_pixmap_with_data(
        ctx,
        colorspace,
        area.x1 - area.x0,
        area.y1 - area.y0,
        nullptr,
        alpha,
        bitmap.stride,
        area_origin(bitmap, area));
    pix->x = area.x0;
    pix->y = area.y0;
    return pix;
}

fz_colorspace* drawing_colorspace(fz_context* ctx, const qv_bitmap& bitmap, int flags) {
    if (bitmap.format == FPDFBitmap_Gray) {
        return fz_device_gray(ctx);
    }
    // Samples in the bitmap's byte order: R, G, B when asked for, B, G, R
    // otherwise.
    return (flags & FPDF_REVERSE_BYTE_ORDER) != 0 ? fz_device_rgb(ctx) : fz_device_bgr(ctx);
}

// Runs the page's layer through `dev` with `ctm` acting on page space.
void run_page_layer(
    fz_context* ctx, pdf_page* page, fz_device* dev, fz_matrix ctm, int flags, Layer layer) {
    // MuPDF's run functions apply the page's own display transform first;
    // undo it so that `ctm` acts on page space.
    fz_rect media;
    fz_matrix page_ctm;
    pdf_page_transform(ctx, page, &media, &page_ctm);
    const fz_matrix run_ctm = fz_concat(fz_invert_matrix(page_ctm), ctm);
    if (layer == Layer::widgets) {
        pdf_run_page_widgets(ctx, page, dev, run_ctm, nullptr);
    } else {
        pdf_run_page_contents(ctx, page, dev, run_ctm, nullptr);
        if ((flags & FPDF_ANNOT) != 0) {
            pdf_run_page_annots(ctx, page, dev, run_ctm, nullptr);
        }
    }
    fz_close_device(ctx, dev);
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
    const Backdrop backdrop = classify_backdrop(bitmap, area);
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
        fz_colorspace* colorspace = drawing_colorspace(ctx, bitmap, flags);
        if (backdrop == Backdrop::mixed) {
            pix.slot() = fz_new_pixmap_with_bbox(ctx, colorspace, area, nullptr, 1);
            fz_clear_pixmap(ctx, pix.get());
        } else {
            make_padding_opaque(bitmap, area);
            pix.slot() = pixmap_over_bitmap(ctx, bitmap, area, colorspace);
        }
        dev.slot() = fz_new_draw_device(ctx, fz_identity, pix.get());
        run_page_layer(ctx, loaded.get(), dev.get(), ctm, flags, layer);
    });
    // What was drawn before a failure is still shown, as far as it got.
    if (backdrop == Backdrop::mixed && pix.get() != nullptr) {
        composite(ctx, pix.get(), bitmap);
    } else if (backdrop == Backdrop::clear) {
        unpremultiply_area(bitmap, area);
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
