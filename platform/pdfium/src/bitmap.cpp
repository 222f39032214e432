// Bitmaps: a pixel buffer with a format and a stride, owned by the library
// or borrowed from the caller.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorvane::platform::pdfium {

namespace {

int bytes_per_pixel(int format) {
    switch (format) {
    case FPDFBitmap_Gray:
        return 1;
    case FPDFBitmap_BGR:
        return 3;
    case FPDFBitmap_BGRx:
    case FPDFBitmap_BGRA:
        return 4;
    default:
        return 0;
    }
}

// Null for a size, format or stride that cannot describe a buffer.
FPDF_BITMAP make_bitmap(int width, int height, int format, void* first_scan, int stride) {
    const int bpp = bytes_per_pixel(format);
    if (width <= 0 || height <= 0 || bpp == 0 || stride < 0) {
        return nullptr;
    }
    const long long row = static_cast<long long>(width) * bpp;
    // Rows of a buffer we compute are 4-byte aligned.
    const long long pitch = stride > 0 ? stride : (row + 3) / 4 * 4;
    if (pitch < row || pitch > std::numeric_limits<int>::max() ||
        pitch * height > std::numeric_limits<int>::max()) {
        return nullptr;
    }
    auto bitmap = std::make_unique<qv_bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    bitmap->stride = static_cast<int>(pitch);
    if (first_scan != nullptr) {
        bitmap->buffer = static_cast<std::uint8_t*>(first_scan);
    } else {
        // Zeroed; an allocation failure ends in the entry's catch as null.
        bitmap->storage =
            std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(pitch * height));
        bitmap->buffer = bitmap->storage.get();
    }
    return bitmap.release();
}

} // namespace

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

QV_PDFIUM_EXPORT FPDF_BITMAP FPDFBitmap_Create(int width, int height, int alpha) {
    return entry(FPDF_BITMAP{}, [&](fz_context*) {
        return make_bitmap(
            width, height, alpha != 0 ? FPDFBitmap_BGRA : FPDFBitmap_BGRx, nullptr, 0);
    });
}

QV_PDFIUM_EXPORT FPDF_BITMAP
FPDFBitmap_CreateEx(int width, int height, int format, void* first_scan, int stride) {
    return entry(FPDF_BITMAP{}, [&](fz_context*) {
        return make_bitmap(width, height, format, first_scan, stride);
    });
}

QV_PDFIUM_EXPORT void FPDFBitmap_Destroy(FPDF_BITMAP bitmap) {
    entry_void([&](fz_context*) {
        if (bitmap == nullptr) {
            return;
        }
        const std::unique_ptr<qv_bitmap> owned(bitmap);
    });
}

QV_PDFIUM_EXPORT void* FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap) {
    return bitmap != nullptr ? bitmap->buffer : nullptr;
}

QV_PDFIUM_EXPORT int FPDFBitmap_GetWidth(FPDF_BITMAP bitmap) {
    return bitmap != nullptr ? bitmap->width : 0;
}

QV_PDFIUM_EXPORT int FPDFBitmap_GetHeight(FPDF_BITMAP bitmap) {
    return bitmap != nullptr ? bitmap->height : 0;
}

QV_PDFIUM_EXPORT int FPDFBitmap_GetStride(FPDF_BITMAP bitmap) {
    return bitmap != nullptr ? bitmap->stride : 0;
}

QV_PDFIUM_EXPORT int FPDFBitmap_GetFormat(FPDF_BITMAP bitmap) {
    return bitmap != nullptr ? bitmap->format : FPDFBitmap_Unknown;
}

// Sets the pixels of the rectangle (clipped to the bitmap) to the colour;
// alpha is stored as given where the format has it.
QV_PDFIUM_EXPORT FPDF_BOOL FPDFBitmap_FillRect(
    FPDF_BITMAP bitmap, int left, int top, int width, int height, FPDF_DWORD color) {
    return entry(FPDF_BOOL{0}, [&](fz_context*) -> FPDF_BOOL {
        if (bitmap == nullptr) {
            return 0;
        }
        const long long x0 = std::max<long long>(left, 0);
        const long long y0 = std::max<long long>(top, 0);
        const long long x1 =
            std::min<long long>(static_cast<long long>(left) + width, bitmap->width);
        const long long y1 =
            std::min<long long>(static_cast<long long>(top) + height, bitmap->height);
        if (x0 >= x1 || y0 >= y1) {
            return 1;
        }
        const auto a = static_cast<std::uint8_t>((color >> 24) & 0xFF);
        const auto r = static_cast<std::uint8_t>((color >> 16) & 0xFF);
        const auto g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
        const auto b = static_cast<std::uint8_t>(color & 0xFF);
        const auto gray = static_cast<std::uint8_t>((r * 30 + g * 59 + b * 11) / 100);
        const std::uint8_t pixel[4] = {
            b, g, r, bitmap->format == FPDFBitmap_BGRA ? a : std::uint8_t{0xFF}};
        const int bpp = bytes_per_pixel(bitmap->format);
        for (long long y = y0; y < y1; ++y) {
            std::uint8_t* p = bitmap->buffer + y * bitmap->stride + x0 * bpp;
            for (long long x = x0; x < x1; ++x, p += bpp) {
                if (bitmap->format == FPDFBitmap_Gray) {
                    *p = gray;
                } else {
                    std::memcpy(p, pixel, static_cast<std::size_t>(bpp));
                }
            }
        }
        return 1;
    });
}

} // extern "C"
