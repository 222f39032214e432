// Rendering into caller bitmaps: pixel placement, byte order, compositing
// over what the caller filled in, rotation, matrices and clipping, form
// fields and annotations, and the page-to-device mapping.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <array>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::one_page_pdf;
using quorvane::testing::PdfBuilder;

using Pixel = std::array<std::uint8_t, 4>;

// A red rectangle at x 20..80, y 20..50 of a 200 × 100 point page: in a
// top-left device space at scale 1 it covers x 20..80, y 50..80.
const std::string kRedRect = "1 0 0 rg 20 20 60 30 re f";

// A caller-owned BGRA buffer wrapped as the program does.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Bitmap bitmap;

    Canvas(int w, int h, std::uint8_t fill)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h * 4, fill)
        , bitmap(api().FPDFBitmap_CreateEx(w, h, FPDFBitmap_BGRA, pixels.data(), w * 4)) {}

    Pixel at(int x, int y) const {
        const auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

constexpr Pixel kRedRgba{255, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

struct ByteOrderCase {
    const char* name;
    int flags;
    Pixel red; // the red fill as it must appear in memory
};

void PrintTo(const ByteOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderByteOrder : public ::testing::TestWithParam<ByteOrderCase> {};

TEST_P(RenderByteOrder, RectangleLandsOnTheRightPixels) {
    const ByteOrderCase& c = GetParam();
    Document doc(one_page_pdf(kRedRect));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    Canvas canvas(200, 100, 0xFF);
    ASSERT_NE(canvas.bitmap.get(), nullptr);
    api().FPDF_RenderPageBitmap(canvas.bitmap.get(), page.get(), 0, 0, 200, 100, 0, c.flags);

    EXPECT_EQ(canvas.at(50, 65), c.red) << "inside the rectangle";
    EXPECT_EQ(canvas.at(21, 51), c.red) << "just inside a corner";
    EXPECT_EQ(canvas.at(50, 30), kWhite) << "above it: the page is not upside down";
    EXPECT_EQ(canvas.at(50, 90), kWhite) << "below it";
    EXPECT_EQ(canvas.at(10, 65), kWhite) << "left of it";
    EXPECT_EQ(canvas.at(90, 65), kWhite) << "right of it";
}

INSTANTIATE_TEST_SUITE_P(
    Flags,
    RenderByteOrder,
    ::testing::Values(
        ByteOrderCase{"rgba_with_annotations", 0x11, {255, 0, 0, 255}},
        ByteOrderCase{"rgba", 0x10, {255, 0, 0, 255}},
        ByteOrderCase{"bgra", 0x01, {0, 0, 255, 255}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Render, TransparentBackgroundKeepsStraightAlpha) {
    // Half-transparent red through an ExtGState over a zeroed bitmap: the
    // caller sees straight colour with alpha 128, not premultiplied colour.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>");
    b.add_stream(4, "<< >>", "/Half gs " + kRedRect);
    Document doc(b.build("<< /Root 1 0 R >>"));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);

    Canvas clear(200, 100, 0x00);
    api().FPDF_RenderPageBitmap(clear.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
    const Pixel p = clear.at(50, 65);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_NEAR(p[3], 128, 3); // the rasteriser's own rounding of 0.5
    EXPECT_EQ(clear.at(50, 30), (Pixel{0, 0, 0, 0})) << "untouched outside";

    // Over opaque white the same coverage leaves 255 − alpha of the white.
    Canvas white(200, 100, 0xFF);
    api().FPDF_RenderPageBitmap(white.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
    const Pixel q = white.at(50, 65);
    EXPECT_EQ(q[0], 255);
    EXPECT_NEAR(q[1], 255 - p[3], 1);
    EXPECT_NEAR(q[2], 255 - p[3], 1);
    EXPECT_EQ(q[3], 255);
}

TEST(Render, TransparencyGroupMakesThePageTransparent) {
    Document opaque(one_page_pdf(kRedRect));
    Page plain(opaque.get(), 0);
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_FALSE(api().FPDFPage_HasTransparency(plain.get()));

    Document grouped(one_page_pdf(kRedRect, "[0 0 200 100]", "/Group << /S /Transparency >>"));
    Page page(grouped.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_TRUE(api().FPDFPage_HasTransparency(page.get()));
}

struct RotationCase {
    const char* name;
    std::string page_extra;
    int rotate;
    int width, height; // bitmap size
    std::array<int, 2> red, white_points[2];
};

void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RenderRotation, PageTurnsClockwise) {
    const RotationCase& c = GetParam();
    Document doc(one_page_pdf(kRedRect, "[0 0 200 100]", c.page_extra));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    Canvas canvas(c.width, c.height, 0xFF);
    api().FPDF_RenderPageBitmap(
        canvas.bitmap.get(), page.get(), 0, 0, c.width, c.height, c.rotate, 0x10);
    EXPECT_EQ(canvas.at(c.red[0], c.red[1]), kRedRgba);
    for (const auto& w : c.white_points) {
        EXPECT_EQ(canvas.at(w[0], w[1]), kWhite) << w[0] << "," << w[1];
    }
}

// Turned a quarter clockwise, page point (x, y) lands at device (y, x):
// the rectangle covers x 20..50, y 20..80. A half turn puts it at
// x 120..180, y 20..50; three quarters at x 50..80, y 120..180.
INSTANTIATE_TEST_SUITE_P(
    Rotations,
    RenderRotation,
    ::testing::Values(
        RotationCase{"none", "", 0, 200, 100, {50, 65}, {{{35, 30}}, {{150, 65}}}},
        RotationCase{"argument_quarter", "", 1, 100, 200, {35, 30}, {{{60, 70}}, {{35, 150}}}},
        RotationCase{
            "page_quarter", "/Rotate 90", 0, 100, 200, {35, 30}, {{{60, 70}}, {{35, 150}}}},
        RotationCase{"argument_half", "", 2, 200, 100, {150, 35}, {{{50, 65}}, {{150, 65}}}},
        RotationCase{
            "page_half_plus_argument_half",
            "/Rotate 180",
            2,
            200,
            100,
            {50, 65},
            {{{150, 35}}, {{50, 30}}}},
        RotationCase{
            "argument_three_quarters", "", 3, 100, 200, {65, 150}, {{{35, 30}}, {{65, 100}}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Render, CropBoxMovesTheOrigin) {
    // Cropped to x 10..110, y 10..60: the rectangle is at device x 10..70,
    // y 10..40 of a 100 × 50 bitmap.
    Document doc(one_page_pdf(kRedRect, "[0 0 200 100]", "/CropBox [10 10 110 60]"));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    Canvas canvas(100, 50, 0xFF);
    api().FPDF_RenderPageBitmap(canvas.bitmap.get(), page.get(), 0, 0, 100, 50, 0, 0x10);
    EXPECT_EQ(canvas.at(40, 25), kRedRgba);
    EXPECT_EQ(canvas.at(80, 25), kWhite);
    EXPECT_EQ(canvas.at(40, 45), kWhite);
}

TEST(Render, ZoneOfALargerRenderingWithNegativeStart) {
    // The program renders zones as (−x, −y, W, H): the bitmap shows the part
    // of the full-size page that starts at (x, y).
    Document doc(one_page_pdf(kRedRect));
    Page page(doc.get(), 0);
    Canvas zone(40, 40, 0xFF); // device x 40..80, y 40..80 of the full rendering
    api().FPDF_RenderPageBitmap(zone.bitmap.get(), page.get(), -40, -40, 200, 100, 0, 0x10);
    EXPECT_EQ(zone.at(10, 20), kRedRgba); // device (50, 60)
    EXPECT_EQ(zone.at(10, 5), kWhite);    // device (50, 45)
    EXPECT_EQ(zone.at(39, 39), kRedRgba); // device (79, 79)
}

TEST(Render, WithMatrixDrawsOnlyInsideTheClip) {
    Document doc(one_page_pdf(kRedRect));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    Canvas left(200, 100, 0xFF);
    const FS_MATRIX identity{1, 0, 0, 1, 0, 0};
    const FS_RECTF clip{0, 0, 50, 100}; // device space: left, top, right, bottom
    api().FPDF_RenderPageBitmapWithMatrix(left.bitmap.get(), page.get(), &identity, &clip, 0x10);
    EXPECT_EQ(left.at(30, 65), kRedRgba);
    EXPECT_EQ(left.at(60, 65), kWhite) << "the rectangle goes on, the clip stops it";
}

TEST(Render, WithMatrixScalesFromDisplayedPoints) {
    Document doc(one_page_pdf(kRedRect, "[0 0 200 100]", "/Rotate 90"));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    // Displayed page 100 × 200 points, halved into 50 × 100 pixels.
    Canvas canvas(50, 100, 0xFF);
    const FS_MATRIX half{0.5f, 0, 0, 0.5f, 0, 0};
    api().FPDF_RenderPageBitmapWithMatrix(canvas.bitmap.get(), page.get(), &half, nullptr, 0x10);
    EXPECT_EQ(canvas.at(17, 15), kRedRgba); // displayed (35, 30)
    EXPECT_EQ(canvas.at(30, 35), kWhite);   // displayed (60, 70)
}

// ---- annotations and form fields --------------------------------------------

// A page with the red rectangle, a blue square annotation at x 150..170,
// y 60..80 (device y 20..40) and a green push-button widget at x 100..120,
// y 10..30 (device y 70..90), both with appearance streams.
std::string annotated_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << >> /Annots [5 0 R 6 0 R] >>");
    b.add_stream(4, "<< >>", kRedRect);
    b.add(5, "<< /Type /Annot /Subtype /Square /Rect [150 60 170 80] /AP << /N 7 0 R >> >>");
    b.add(
        6,
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [100 10 120 30] "
        "/P 3 0 R /AP << /N 8 0 R >> >>");
    b.add_stream(
        7, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 0 1 rg 0 0 20 20 re f");
    b.add_stream(
        8, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 1 0 rg 0 0 20 20 re f");
    return b.build("<< /Root 1 0 R >>");
}

constexpr Pixel kBlueRgba{0, 0, 255, 255};
constexpr Pixel kGreenRgba{0, 255, 0, 255};

TEST(RenderAnnotations, AnnotationFlagDrawsAnnotationsButNotFields) {
    Document doc(annotated_pdf());
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);

    Canvas with(200, 100, 0xFF);
    api().FPDF_RenderPageBitmap(with.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
    EXPECT_EQ(with.at(160, 30), kBlueRgba);
    EXPECT_EQ(with.at(110, 80), kWhite) << "form fields come from FPDF_FFLDraw";

    Canvas without(200, 100, 0xFF);
    api().FPDF_RenderPageBitmap(without.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x10);
    EXPECT_EQ(without.at(160, 30), kWhite);
    EXPECT_EQ(without.at(50, 65), kRedRgba);
}

TEST(RenderAnnotations, FormLayerDrawsTheFieldsOverThePage) {
    Document doc(annotated_pdf());
    ASSERT_EQ(api().FPDF_GetFormType(doc.get()), FORMTYPE_ACRO_FORM);
    FPDF_FORMFILLINFO info{};
    info.version = 2;
    info.xfa_disabled = 1;
    FPDF_FORMHANDLE form = api().FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
    ASSERT_NE(form, nullptr);
    {
        Page page(doc.get(), 0);
        api().FORM_OnAfterLoadPage(page.get(), form);
        Canvas canvas(200, 100, 0xFF);
        api().FPDF_RenderPageBitmap(canvas.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
        api().FPDF_FFLDraw(form, canvas.bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0x11);
        EXPECT_EQ(canvas.at(110, 80), kGreenRgba);
        EXPECT_EQ(canvas.at(160, 30), kBlueRgba);
        EXPECT_EQ(canvas.at(50, 65), kRedRgba);
        api().FORM_OnBeforeClosePage(page.get(), form);
    }
    api().FPDFDOC_ExitFormFillEnvironment(form);
}

TEST(RenderAnnotations, MissingAppearanceIsCreatedByAnAnnotationRender) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>");
    b.add(
        4,
        "<< /Type /Annot /Subtype /Square /Rect [150 60 170 80] /C [0 0 1] /IC [0 0 1] "
        "/BS << /W 2 >> >>");
    const std::string original = b.build("<< /Root 1 0 R >>");
    Document doc(original);
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    // The program's appearance pass: a 1 × 1 render with annotations only
    // for its side effect.
    Bitmap tiny(api().FPDFBitmap_Create(1, 1, 0));
    const FS_MATRIX m{0.001f, 0, 0, 0.001f, 0, 0};
    const FS_RECTF clip{0, 0, 1, 1};
    api().FPDF_RenderPageBitmapWithMatrix(tiny.get(), page.get(), &m, &clip, FPDF_ANNOT);
    const std::optional<std::string> saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved.has_value());
    const std::string update = saved->substr(original.size());
    EXPECT_NE(update.find("/AP"), std::string::npos) << "an appearance was written";
}

// ---- page to device ------------------------------------------------------------

struct DeviceCase {
    const char* name;
    std::string page_extra;
    int start_x, start_y, size_x, size_y, rotate;
    double page_x, page_y;
    int device_x, device_y;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class PageToDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PageToDevice, MapsLikeTheRenderer) {
    const DeviceCase& c = GetParam();
    Document doc(one_page_pdf("", "[0 0 200 100]", c.page_extra));
    Page page(doc.get(), 0);
    ASSERT_NE(page.get(), nullptr);
    int x = -1, y = -1;
    ASSERT_TRUE(api().FPDF_PageToDevice(
        page.get(),
        c.start_x,
        c.start_y,
        c.size_x,
        c.size_y,
        c.rotate,
        c.page_x,
        c.page_y,
        &x,
        &y));
    EXPECT_EQ(x, c.device_x);
    EXPECT_EQ(y, c.device_y);
}

INSTANTIATE_TEST_SUITE_P(
    Points,
    PageToDevice,
    ::testing::Values(
        DeviceCase{"origin_is_bottom_left", "", 0, 0, 200, 100, 0, 0, 0, 0, 100},
        DeviceCase{"top_right", "", 0, 0, 200, 100, 0, 200, 100, 200, 0},
        DeviceCase{"scaled_and_shifted", "", 10, 20, 400, 200, 0, 20, 50, 50, 120},
        DeviceCase{"rounded_to_nearest", "", 0, 0, 200, 100, 0, 20.6, 49.4, 21, 51},
        DeviceCase{"page_rotated", "/Rotate 90", 0, 0, 100, 200, 0, 20, 50, 50, 20},
        DeviceCase{"argument_rotated", "", 0, 0, 100, 200, 1, 20, 50, 50, 20},
        DeviceCase{"cropped", "/CropBox [10 10 110 60]", 0, 0, 100, 50, 0, 10, 60, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace quorvane::platform::pdfium::testing
