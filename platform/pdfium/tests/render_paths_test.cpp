// The two ways a page reaches a caller's bitmap give the same pixels:
// drawing straight into the caller's memory (opaque bitmaps, and wholly
// transparent ones turned to straight alpha afterwards) and drawing into a
// separate pixmap composited over the caller's pixels (bitmaps that mix
// opacities). A single pixel of other opacity in a corner forces the
// separate path; every other pixel is compared.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Anti-aliased text, a rectangle with fractional edges, a half-transparent
// fill, a stroked curve and a scaled image: every kind of coverage MuPDF
// blends.
std::string mixed_content_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 240 160] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> /ExtGState << /Half << /ca 0.5 /CA 0.5 >> >> "
        "/XObject << /Im 6 0 R >> >> >>");
    b.add_stream(
        4,
        "<< >>",
        "0 0 1 rg 10.3 10.6 80.4 40.2 re f "
        "q /Half gs 1 0 0 rg 50.5 30.5 100 60 re f 0 0.6 0 RG 3 w "
        "20 120 m 80 160 140 80 220 140 c S Q "
        "q 60 0 0 40 160 10 cm /Im Do Q "
        "BT /F1 17 Tf 12 100 Td (Quorvane renders 123) Tj ET");
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string pixels;
    for (int i = 0; i < 4; ++i) {
        pixels += static_cast<char>(i * 80);
        pixels += static_cast<char>(255 - i * 60);
        pixels += static_cast<char>(i % 2 == 0 ? 30 : 220);
    }
    b.add_stream(
        6,
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 >>",
        pixels);
    return b.build("<< /Root 1 0 R >>");
}

struct Canvas {
    int format;
    int bpp;
    std::vector<std::uint8_t> pixels;
    Bitmap bitmap;

    Canvas(int f, int bytes_per_pixel, std::uint8_t fill)
        : format(f)
        , bpp(bytes_per_pixel)
        , pixels(static_cast<std::size_t>(kWidth) * kHeight * bytes_per_pixel, fill)
        , bitmap(api().FPDFBitmap_CreateEx(
              kWidth, kHeight, f, pixels.data(), kWidth * bytes_per_pixel)) {}

    std::uint8_t* at(int x, int y) {
        return &pixels[(static_cast<std::size_t>(y) * kWidth + x) * bpp];
    }
};

void render(Canvas& canvas, FPDF_PAGE page, int flags) {
    ASSERT_NE(canvas.bitmap.get(), nullptr);
    api().FPDF_RenderPageBitmap(canvas.bitmap.get(), page, 0, 0, kWidth, kHeight, 0, flags);
}

// The largest difference of one sample between two BGRA canvases, the
// corner pixel (0, 0) left out; and how many samples differ at all.
struct Difference {
    int largest = 0;
    int samples = 0; // samples that differ at all
    long total = 0;  // sum of the differences
};

Difference compare(Canvas& a, Canvas& b, int samples_per_pixel) {
    Difference d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x == 0 && y == 0) {
                continue;
            }
            for (int k = 0; k < samples_per_pixel; ++k) {
                const int delta = std::abs(a.at(x, y)[k] - b.at(x, y)[k]);
                d.largest = std::max(d.largest, delta);
                d.samples += delta != 0 ? 1 : 0;
                d.total += delta;
            }
        }
    }
    return d;
}

bool has_ink(Canvas& canvas, std::uint8_t background) {
    return std::any_of(canvas.pixels.begin(), canvas.pixels.end(), [&](std::uint8_t v) {
        return v != background;
    });
}

class RenderPaths : public ::testing::TestWithParam<int> {};

TEST_P(RenderPaths, OpaqueBitmapDirectDrawingMatchesTheSeparatePath) {
    const int flags = GetParam();
    Document doc(mixed_content_pdf());
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);

    Canvas direct(FPDFBitmap_BGRA, 4, 0xFF);
    render(direct, page.get(), flags);
    Canvas separate(FPDFBitmap_BGRA, 4, 0xFF);
    separate.at(0, 0)[3] = 254; // one pixel not opaque: the whole area composited
    render(separate, page.get(), flags);

    ASSERT_TRUE(has_ink(direct, 0xFF));
    const Difference d = compare(direct, separate, 4);
    // Blending straight into the pixels and compositing the premultiplied
    // drawing differ only by the rounding of the blend steps (MuPDF's
    // multiply-by-alpha against ours): a unit here and there, two at most
    // where shapes overlap.
    EXPECT_LE(d.largest, 2);
    EXPECT_LE(d.total - d.samples, d.samples / 100) << "nearly every difference is one unit";
    EXPECT_LT(d.samples, kWidth * kHeight * 4 / 8);
}

TEST_P(RenderPaths, TransparentBitmapDirectDrawingMatchesTheSeparatePathExactly) {
    const int flags = GetParam();
    Document doc(mixed_content_pdf());
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);

    Canvas direct(FPDFBitmap_BGRA, 4, 0x00);
    render(direct, page.get(), flags);
    Canvas separate(FPDFBitmap_BGRA, 4, 0x00);
    separate.at(0, 0)[3] = 1; // not wholly transparent black any more
    render(separate, page.get(), flags);

    ASSERT_TRUE(has_ink(direct, 0x00));
    const Difference d = compare(direct, separate, 4);
    EXPECT_EQ(d.largest, 0);
    // Straight alpha: the half-transparent red square's inside, away from
    // everything else, keeps full red at alpha about 128.
    const std::uint8_t* red = direct.at(140, 75);
    const bool rgba = (flags & 0x10) != 0;
    EXPECT_EQ(red[rgba ? 0 : 2], 255);
    EXPECT_NEAR(red[3], 128, 3);
}

TEST_P(RenderPaths, FormatsWithoutAlphaGetTheOpaqueColours) {
    const int flags = GetParam();
    Document doc(mixed_content_pdf());
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);

    Canvas bgra(FPDFBitmap_BGRA, 4, 0xFF);
    render(bgra, page.get(), flags);
    // Padding bytes start as garbage: BGRx leaves them unused.
    Canvas bgrx(FPDFBitmap_BGRx, 4, 0xFF);
    for (std::size_t i = 3; i < bgrx.pixels.size(); i += 4) {
        bgrx.pixels[i] = 0x17;
    }
    render(bgrx, page.get(), flags);
    Canvas bgr(FPDFBitmap_BGR, 3, 0xFF);
    render(bgr, page.get(), flags);

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(bgrx.at(x, y)[k], bgra.at(x, y)[k]) << x << "," << y;
                ASSERT_EQ(bgr.at(x, y)[k], bgra.at(x, y)[k]) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, RenderPaths, ::testing::Values(0x01, 0x11), [](const auto& p) {
    return p.param == 0x11 ? std::string("rgba") : std::string("bgra");
});

TEST(RenderPaths, GrayBitmapGetsTheLuminanceOfTheColours) {
    Document doc(mixed_content_pdf());
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    Canvas rgba(FPDFBitmap_BGRA, 4, 0xFF);
    render(rgba, page.get(), 0x10);
    Canvas gray(FPDFBitmap_Gray, 1, 0xFF);
    render(gray, page.get(), 0);

    int largest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* c = rgba.at(x, y);
            const int luminance = (c[0] * 30 + c[1] * 59 + c[2] * 11) / 100;
            largest = std::max(largest, std::abs(luminance - gray.at(x, y)[0]));
        }
    }
    // Colours are turned to gray before blending instead of after.
    EXPECT_LE(largest, 3);
    EXPECT_TRUE(has_ink(gray, 0xFF));
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
