// What page objects report of their graphics state: colours, fonts of text
// objects, and image facts.
#include "platform/pdfium/tests/page_content.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace quorvane::platform::pdfium::testing {
namespace {

using Rgba = std::array<unsigned int, 4>;

std::optional<Rgba> fill_of(FPDF_PAGEOBJECT o) {
    Rgba c{};
    if (!api().FPDFPageObj_GetFillColor(o, &c[0], &c[1], &c[2], &c[3])) {
        return std::nullopt;
    }
    return c;
}

std::optional<Rgba> stroke_of(FPDF_PAGEOBJECT o) {
    Rgba c{};
    if (!api().FPDFPageObj_GetStrokeColor(o, &c[0], &c[1], &c[2], &c[3])) {
        return std::nullopt;
    }
    return c;
}

// ---- colours -----------------------------------------------------------------

struct ColorCase {
    const char* name;
    std::string content;
    std::optional<Rgba> fill;
    std::optional<Rgba> stroke;
};

void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

const ColorCase color_cases[] = {
    {"fill_and_stroke",
     "1 0 0 rg 0 0 1 RG 10 10 20 20 re B",
     Rgba{255, 0, 0, 255},
     Rgba{0, 0, 255, 255}},
    {"fill_only", "0 1 0 rg 10 10 20 20 re f", Rgba{0, 255, 0, 255}, std::nullopt},
    {"stroke_only", "0 0 1 RG 10 10 20 20 re S", std::nullopt, Rgba{0, 0, 255, 255}},
    {"gray", "0.5 g 10 10 20 20 re f", Rgba{128, 128, 128, 255}, std::nullopt},
    // Alpha 0.5 of 255 rounds to 128.
    {"fill_alpha", "/GS1 gs 0 1 0 rg 10 10 20 20 re f", Rgba{0, 255, 0, 128}, std::nullopt},
    {"text_fill", "0 0 1 rg BT /F1 10 Tf 20 20 Td (A) Tj ET", Rgba{0, 0, 255, 255}, std::nullopt},
    {"text_fill_and_stroke",
     "1 0 0 rg 0 1 0 RG BT /F1 10 Tf 2 Tr 20 20 Td (A) Tj ET",
     Rgba{255, 0, 0, 255},
     Rgba{0, 255, 0, 255}},
};

class PageObjectColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(PageObjectColors, AsPainted) {
    const ColorCase& c = GetParam();
    LoadedPage p(content_pdf(c.content, "/ExtGState << /GS1 << /ca 0.5 >> >>"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_PAGEOBJECT o = api().FPDFPage_GetObject(p.page.get(), 0);
    EXPECT_EQ(fill_of(o), c.fill);
    EXPECT_EQ(stroke_of(o), c.stroke);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PageObjectColors, ::testing::ValuesIn(color_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

TEST(PageObjectColors, PatternCellDoesNotColourTheObject) {
    // The cell is painted green; the object itself is painted with a
    // pattern, which has no colour of its own.
    LoadedPage p(content_pdf(
        "/Pattern cs /P1 scn 0 0 50 50 re f",
        "/Pattern << /P1 12 0 R >>",
        {{12,
          "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
          "/YStep 10 /Resources << >> >>",
          "0 1 0 rg 0 0 5 5 re f"}}));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    EXPECT_EQ(fill_of(api().FPDFPage_GetObject(p.page.get(), 0)), std::nullopt);
}

// ---- fonts -------------------------------------------------------------------

std::string base_font_name(FPDF_FONT font) {
    const std::size_t size = api().FPDFFont_GetBaseFontName(font, nullptr, 0);
    if (size == 0) {
        return "<failed>";
    }
    std::string name(size, '\0');
    if (api().FPDFFont_GetBaseFontName(font, name.data(), name.size()) != size) {
        return "<failed>";
    }
    name.pop_back(); // the terminator
    return name;
}

TEST(PageObjectFonts, SameFontDictionaryGivesTheSameHandle) {
    LoadedPage p(content_pdf("BT /F1 10 Tf 20 20 Td (A) Tj /F2 10 Tf (B) Tj /F1 12 Tf (C) Tj ET"));
    const auto objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), 3u);
    FPDF_FONT first = api().FPDFTextObj_GetFont(objects[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(api().FPDFTextObj_GetFont(objects[2]), first);
    EXPECT_NE(api().FPDFTextObj_GetFont(objects[1]), first);
    // Across pages of one document too.
    LoadedPage again(content_pdf("BT /F1 10 Tf (A) Tj ET"));
    EXPECT_NE(api().FPDFTextObj_GetFont(api().FPDFPage_GetObject(again.page.get(), 0)), nullptr);
}

struct FontCase {
    const char* resource;
    std::string base_name;
    int flags;
    int weight;
    float width_of_a; // at size 1000
};

TEST(PageObjectFonts, StandardFontsWithoutDescriptors) {
    // Flags by name (ISO 32000-1, table 123): nonsymbolic 32, fixed pitch
    // 1, force bold 1 << 18. Widths of "A" from the standard metrics.
    const FontCase cases[] = {
        {"F1", "Helvetica", 32, 400, 667},
        {"F2", "Courier", 33, 400, 600},
        {"F3", "Helvetica-Bold", 32 | (1 << 18), 700, 722},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.resource);
        LoadedPage p(content_pdf(std::string("BT /") + c.resource + " 10 Tf (A) Tj ET"));
        ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
        FPDF_FONT font = api().FPDFTextObj_GetFont(api().FPDFPage_GetObject(p.page.get(), 0));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(base_font_name(font), c.base_name);
        EXPECT_EQ(api().FPDFFont_GetFlags(font), c.flags);
        EXPECT_EQ(api().FPDFFont_GetWeight(font), c.weight);
        EXPECT_EQ(api().FPDFFont_GetIsEmbedded(font), 0);
        float width = 0;
        ASSERT_TRUE(api().FPDFFont_GetGlyphWidth(font, 'A', 1000.0f, &width));
        EXPECT_NEAR(width, c.width_of_a, 0.5);
    }
}

TEST(PageObjectFonts, DescriptorAndWidthsOfTheFileWin) {
    LoadedPage p(content_pdf(
        "BT /F9 10 Tf (AB) Tj ET",
        "",
        {{20,
          "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Quorvane-Light /FirstChar 65 /LastChar "
          "66 "
          "/Widths [1000 250] /FontDescriptor 21 0 R >>"},
         {21,
          "<< /Type /FontDescriptor /FontName /ABCDEF+Quorvane-Light /Flags 34 /FontWeight 300 "
          "/Ascent 800 /Descent -200 /FontBBox [0 -200 1000 800] /ItalicAngle 0 /StemV 50 "
          "/CapHeight 700 >>"}},
        "",
        "/F9 20 0 R"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_FONT font = api().FPDFTextObj_GetFont(api().FPDFPage_GetObject(p.page.get(), 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(base_font_name(font), "ABCDEF+Quorvane-Light");
    EXPECT_EQ(api().FPDFFont_GetFlags(font), 34);
    EXPECT_EQ(api().FPDFFont_GetWeight(font), 300);
    EXPECT_EQ(api().FPDFFont_GetIsEmbedded(font), 0);
    float width = 0;
    ASSERT_TRUE(api().FPDFFont_GetGlyphWidth(font, 'A', 10.0f, &width));
    EXPECT_NEAR(width, 10.0f, 1e-4);
    ASSERT_TRUE(api().FPDFFont_GetGlyphWidth(font, 'B', 10.0f, &width));
    EXPECT_NEAR(width, 2.5f, 1e-4);
}

TEST(PageObjectFonts, Type3FontCountsAsEmbedded) {
    LoadedPage p(content_pdf(
        "BT /F9 10 Tf (a) Tj ET",
        "",
        {{20,
          "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
          "0] "
          "/CharProcs << /a 21 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar "
          "97 "
          "/Widths [1000] /Resources << >> >>"},
         {21, "<< >>", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f"}},
        "",
        "/F9 20 0 R"));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_FONT font = api().FPDFTextObj_GetFont(api().FPDFPage_GetObject(p.page.get(), 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(api().FPDFFont_GetIsEmbedded(font), 1);
    EXPECT_EQ(base_font_name(font), "") << "a Type 3 font has no /BaseFont";
}

TEST(PageObjectFonts, NullFontFails) {
    EXPECT_EQ(api().FPDFFont_GetBaseFontName(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(api().FPDFFont_GetFlags(nullptr), -1);
    EXPECT_EQ(api().FPDFFont_GetWeight(nullptr), -1);
    EXPECT_EQ(api().FPDFFont_GetIsEmbedded(nullptr), -1);
    float width = 0;
    EXPECT_FALSE(api().FPDFFont_GetGlyphWidth(nullptr, 'A', 10, &width));
}

// ---- images ------------------------------------------------------------------

struct ImageCase {
    const char* name;
    std::string dict; // of the image XObject, object 10
    std::string samples;
    unsigned int bits_per_pixel;
    int colorspace;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

const ImageCase image_cases[] = {
    {"rgb",
     "/ColorSpace /DeviceRGB /BitsPerComponent 8",
     std::string(12, '\x40'),
     24,
     FPDF_COLORSPACE_DEVICERGB},
    {"gray_1_bit",
     "/ColorSpace /DeviceGray /BitsPerComponent 1",
     std::string(2, '\x40'),
     1,
     FPDF_COLORSPACE_DEVICEGRAY},
    {"cmyk",
     "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
     std::string(16, '\x40'),
     32,
     FPDF_COLORSPACE_DEVICECMYK},
    {"indexed",
     "/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 8",
     std::string(4, '\x01'),
     8,
     FPDF_COLORSPACE_INDEXED},
    {"calibrated_gray",
     "/ColorSpace [/CalGray << /WhitePoint [1 1 1] >>] /BitsPerComponent 8",
     std::string(4, '\x40'),
     8,
     FPDF_COLORSPACE_CALGRAY},
    {"stencil_mask",
     "/ImageMask true /BitsPerComponent 1",
     std::string(2, '\x40'),
     1,
     FPDF_COLORSPACE_UNKNOWN},
};

class PageImageMetadata : public ::testing::TestWithParam<ImageCase> {};

TEST_P(PageImageMetadata, SizeResolutionAndSamples) {
    const ImageCase& c = GetParam();
    // 2 x 2 pixels over 20 x 10 points: 7.2 and 14.4 pixels per inch.
    LoadedPage p(content_pdf(
        "/P << /MCID 7 >> BDC q 20 0 0 10 50 60 cm /Im1 Do Q EMC",
        "/XObject << /Im1 10 0 R >>",
        {{10,
          "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 " + c.dict + " >>",
          c.samples}}));
    ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
    FPDF_IMAGEOBJ_METADATA md{};
    ASSERT_TRUE(api().FPDFImageObj_GetImageMetadata(
        api().FPDFPage_GetObject(p.page.get(), 0), p.page.get(), &md));
    EXPECT_EQ(md.width, 2u);
    EXPECT_EQ(md.height, 2u);
    EXPECT_NEAR(md.horizontal_dpi, 7.2f, 1e-3);
    EXPECT_NEAR(md.vertical_dpi, 14.4f, 1e-3);
    EXPECT_EQ(md.bits_per_pixel, c.bits_per_pixel);
    EXPECT_EQ(md.colorspace, c.colorspace);
    EXPECT_EQ(md.marked_content_id, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PageImageMetadata, ::testing::ValuesIn(image_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

TEST(PageImageMetadata, InlineImages) {
    // 2 x 2 pixels over 72 x 36 points: 2 and 4 pixels per inch. An inline
    // image may name a colour space of the resources.
    const struct {
        const char* colorspace;
        int expected;
    } cases[] = {{"/G", FPDF_COLORSPACE_DEVICEGRAY}, {"/CS0", FPDF_COLORSPACE_CALGRAY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorspace);
        LoadedPage p(content_pdf(
            std::string("q 72 0 0 36 5 5 cm BI /W 2 /H 2 /CS ") + c.colorspace +
                " /BPC 8 ID \x10\x20\x30\x40 EI Q",
            "/ColorSpace << /CS0 [/CalGray << /WhitePoint [1 1 1] >>] >>"));
        ASSERT_EQ(api().FPDFPage_CountObjects(p.page.get()), 1);
        FPDF_IMAGEOBJ_METADATA md{};
        ASSERT_TRUE(api().FPDFImageObj_GetImageMetadata(
            api().FPDFPage_GetObject(p.page.get(), 0), p.page.get(), &md));
        EXPECT_EQ(md.width, 2u);
        EXPECT_NEAR(md.horizontal_dpi, 2.0f, 1e-3);
        EXPECT_NEAR(md.vertical_dpi, 4.0f, 1e-3);
        EXPECT_EQ(md.bits_per_pixel, 8u);
        EXPECT_EQ(md.colorspace, c.expected);
        EXPECT_EQ(md.marked_content_id, -1);
    }
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
