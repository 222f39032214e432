// Bitmaps: creation with owned and borrowed buffers, strides, formats and
// rectangle fills.
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <array>

namespace quorvane::platform::pdfium::testing {
namespace {

TEST(Bitmap, CreateMakesFourBytePixels) {
    const struct {
        int alpha;
        int format;
    } cases[] = {{1, FPDFBitmap_BGRA}, {0, FPDFBitmap_BGRx}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        Bitmap bmp(api().FPDFBitmap_Create(7, 3, c.alpha));
        ASSERT_NE(bmp.get(), nullptr);
        EXPECT_EQ(api().FPDFBitmap_GetWidth(bmp.get()), 7);
        EXPECT_EQ(api().FPDFBitmap_GetHeight(bmp.get()), 3);
        EXPECT_EQ(api().FPDFBitmap_GetStride(bmp.get()), 28);
        EXPECT_EQ(api().FPDFBitmap_GetFormat(bmp.get()), c.format);
        EXPECT_NE(api().FPDFBitmap_GetBuffer(bmp.get()), nullptr);
    }
}

struct CreateExCase {
    const char* name;
    int width, height, format, stride;
    int expected_stride; // 0: refused
};

void PrintTo(const CreateExCase& c, std::ostream* os) {
    *os << c.name;
}

class BitmapCreateEx : public ::testing::TestWithParam<CreateExCase> {};

TEST_P(BitmapCreateEx, OwnBufferStrideFollowsTheFormat) {
    const CreateExCase& c = GetParam();
    Bitmap bmp(api().FPDFBitmap_CreateEx(c.width, c.height, c.format, nullptr, c.stride));
    if (c.expected_stride == 0) {
        EXPECT_EQ(bmp.get(), nullptr);
        return;
    }
    ASSERT_NE(bmp.get(), nullptr);
    EXPECT_EQ(api().FPDFBitmap_GetStride(bmp.get()), c.expected_stride);
    EXPECT_EQ(api().FPDFBitmap_GetFormat(bmp.get()), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Formats,
    BitmapCreateEx,
    ::testing::Values(
        CreateExCase{"gray_rows_aligned", 5, 2, FPDFBitmap_Gray, 0, 8},
        CreateExCase{"bgr_rows_aligned", 5, 2, FPDFBitmap_BGR, 0, 16},
        CreateExCase{"bgrx", 5, 2, FPDFBitmap_BGRx, 0, 20},
        CreateExCase{"bgra_given_stride", 5, 2, FPDFBitmap_BGRA, 32, 32},
        CreateExCase{"stride_too_small", 5, 2, FPDFBitmap_BGRA, 19, 0},
        CreateExCase{"unknown_format", 5, 2, 5, 0, 0},
        CreateExCase{"zero_width", 0, 2, FPDFBitmap_BGRA, 0, 0},
        CreateExCase{"negative_height", 5, -1, FPDFBitmap_BGRA, 0, 0},
        CreateExCase{"too_large", 1 << 20, 1 << 20, FPDFBitmap_BGRA, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Bitmap, ExternalBufferIsUsedInPlaceAndOutlivesTheBitmap) {
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x11);
    {
        Bitmap bmp(api().FPDFBitmap_CreateEx(4, 4, FPDFBitmap_BGRA, pixels.data(), 16));
        ASSERT_NE(bmp.get(), nullptr);
        EXPECT_EQ(api().FPDFBitmap_GetBuffer(bmp.get()), pixels.data());
        EXPECT_TRUE(api().FPDFBitmap_FillRect(bmp.get(), 0, 0, 1, 1, 0x80402010));
    }
    // Destroyed: the buffer is the caller's, still readable, with the fill.
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[1], 0x20);
    EXPECT_EQ(pixels[2], 0x40);
    EXPECT_EQ(pixels[3], 0x80);
    EXPECT_EQ(pixels[4], 0x11);
}

TEST(Bitmap, FillRectIsClippedToTheBitmap) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
    Bitmap bmp(api().FPDFBitmap_CreateEx(8, 8, FPDFBitmap_BGRA, pixels.data(), 32));
    ASSERT_NE(bmp.get(), nullptr);
    // Fully transparent white over a rectangle that starts outside.
    EXPECT_TRUE(api().FPDFBitmap_FillRect(bmp.get(), -3, -3, 8, 8, 0x00FFFFFF));
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &pixels[static_cast<std::size_t>(y * 32 + x * 4)];
        return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<std::uint8_t, 4> filled{0xFF, 0xFF, 0xFF, 0x00};
    const std::array<std::uint8_t, 4> untouched{0, 0, 0, 0};
    EXPECT_EQ(pixel(0, 0), filled);
    EXPECT_EQ(pixel(4, 4), filled);
    EXPECT_EQ(pixel(5, 4), untouched);
    EXPECT_EQ(pixel(4, 5), untouched);
    // Entirely outside: nothing happens, and it is no error.
    EXPECT_TRUE(api().FPDFBitmap_FillRect(bmp.get(), 8, 0, 5, 5, 0xFF000000));
    EXPECT_EQ(pixel(7, 0), untouched);
    EXPECT_FALSE(api().FPDFBitmap_FillRect(nullptr, 0, 0, 1, 1, 0));
}

TEST(Bitmap, FillRectWritesEachFormatsBytes) {
    const struct {
        int format;
        std::vector<std::uint8_t> first_pixel;
    } cases[] = {
        {FPDFBitmap_BGRA, {0x30, 0x20, 0x10, 0x40}},
        {FPDFBitmap_BGRx, {0x30, 0x20, 0x10, 0xFF}},
        {FPDFBitmap_BGR, {0x30, 0x20, 0x10}},
        // Luminance of (0x10, 0x20, 0x30) with weights 30/59/11 percent.
        {FPDFBitmap_Gray, {static_cast<std::uint8_t>((0x10 * 30 + 0x20 * 59 + 0x30 * 11) / 100)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Bitmap bmp(api().FPDFBitmap_CreateEx(2, 2, c.format, nullptr, 0));
        ASSERT_NE(bmp.get(), nullptr);
        ASSERT_TRUE(api().FPDFBitmap_FillRect(bmp.get(), 0, 0, 2, 2, 0x40102030));
        const auto* p = static_cast<const std::uint8_t*>(api().FPDFBitmap_GetBuffer(bmp.get()));
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + c.first_pixel.size()), c.first_pixel);
    }
}

TEST(Bitmap, NullHandleAnswersZero) {
    EXPECT_EQ(api().FPDFBitmap_GetWidth(nullptr), 0);
    EXPECT_EQ(api().FPDFBitmap_GetStride(nullptr), 0);
    EXPECT_EQ(api().FPDFBitmap_GetFormat(nullptr), FPDFBitmap_Unknown);
    EXPECT_EQ(api().FPDFBitmap_GetBuffer(nullptr), nullptr);
    api().FPDFBitmap_Destroy(nullptr);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
