// One glyph drawn many times on a page, in several fonts: every drawing gets
// the advance of its own font, whether it comes from the font program or
// from the font dictionary's /Widths, and wherever it stands on the page.
//
// Standard metrics in thousandths of an em: Helvetica "a" 556, Courier "a"
// 600; /F4 is Helvetica again with its own /Widths giving "a" 900.
#include "platform/pdfium/tests/page_content.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane::platform::pdfium::testing {
namespace {

struct Line {
    const char* font;
    float size;
    float advance; // thousandths of an em
};

constexpr Line lines[] = {
    {"/F1", 10, 556},
    {"/F2", 10, 600},
    {"/F4", 10, 900},
    {"/F1", 10, 556},
    {"/F4", 20, 900},
    {"/F2", 20, 600},
    {"/F1", 20, 556},
};

constexpr int glyphs_per_line = 3;

std::string repeated_glyphs_pdf() {
    std::string content;
    float y = 180;
    for (const Line& line : lines) {
        content += "BT " + std::string(line.font) + " " + std::to_string(line.size) + " Tf 20 " +
                   std::to_string(y) + " Td (aaa) Tj ET ";
        y -= 24;
    }
    return content_pdf(
        content,
        "",
        {{10,
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
          "/FirstChar 97 /LastChar 97 /Widths [900] >>"}},
        "",
        "/F4 10 0 R");
}

TEST(RepeatedGlyphs, EachDrawingHasTheAdvanceOfItsOwnFont) {
    LoadedPage p(repeated_glyphs_pdf());
    ASSERT_NE(p.page.get(), nullptr);
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    std::vector<int> drawn;
    const int n = api().FPDFText_CountChars(text.get());
    for (int i = 0; i < n; ++i) {
        if (api().FPDFText_IsGenerated(text.get(), i) == 0) {
            drawn.push_back(i);
        }
    }
    ASSERT_EQ(drawn.size(), std::size(lines) * glyphs_per_line);
    for (std::size_t l = 0; l < std::size(lines); ++l) {
        const Line& line = lines[l];
        const float width = line.advance * line.size / 1000;
        double previous_x = 0;
        for (int g = 0; g < glyphs_per_line; ++g) {
            const int i = drawn[l * glyphs_per_line + static_cast<std::size_t>(g)];
            SCOPED_TRACE(::testing::Message() << "line " << l << " glyph " << g);
            EXPECT_EQ(api().FPDFText_GetUnicode(text.get(), i), 'a');
            FS_RECTF box{};
            ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), i, &box));
            EXPECT_NEAR(box.right - box.left, width, 0.01);
            double x = 0;
            double y = 0;
            ASSERT_TRUE(api().FPDFText_GetCharOrigin(text.get(), i, &x, &y));
            if (g > 0) {
                EXPECT_NEAR(x - previous_x, width, 0.01);
            }
            previous_x = x;
        }
    }
}

TEST(RepeatedGlyphs, TextObjectsAreAsWideAsTheirOwnGlyphs) {
    LoadedPage p(repeated_glyphs_pdf());
    ASSERT_NE(p.page.get(), nullptr);
    const std::vector<FPDF_PAGEOBJECT> objects = page_objects(p.page.get());
    ASSERT_EQ(objects.size(), std::size(lines));
    for (std::size_t l = 0; l < std::size(lines); ++l) {
        SCOPED_TRACE(::testing::Message() << "line " << l);
        const Box b = bounds_of(objects[l]);
        // The ink of three glyphs: more than two advances, at most three.
        const float width = lines[l].advance * lines[l].size / 1000;
        EXPECT_GT(b.right - b.left, 2 * width);
        EXPECT_LE(b.right - b.left, 3 * width + 0.01f);
    }
}

struct MirrorCase {
    const char* name;
    const char* matrix; // the text matrix's four linear numbers
    bool across;        // the glyphs advance along y
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

class MirroredGlyphs : public ::testing::TestWithParam<MirrorCase> {};

// Courier's "a" is 600 thousandths wide: at 10 points each box spans 6
// points along the advance, from the glyph's origin, whichever way the
// matrix turns or mirrors it.
TEST_P(MirroredGlyphs, BoxesSpanTheAdvanceFromTheOrigin) {
    const MirrorCase& c = GetParam();
    LoadedPage p(content_pdf("BT /F2 10 Tf " + std::string(c.matrix) + " 100 100 Tm (aa) Tj ET"));
    ASSERT_NE(p.page.get(), nullptr);
    TextPage text(p.page.get());
    ASSERT_NE(text.get(), nullptr);
    ASSERT_EQ(api().FPDFText_CountChars(text.get()), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(::testing::Message() << "glyph " << i);
        FS_RECTF box{};
        ASSERT_TRUE(api().FPDFText_GetLooseCharBox(text.get(), i, &box));
        double x = 0;
        double y = 0;
        ASSERT_TRUE(api().FPDFText_GetCharOrigin(text.get(), i, &x, &y));
        EXPECT_LE(box.left, box.right);
        EXPECT_LE(box.bottom, box.top);
        const float along = c.across ? box.top - box.bottom : box.right - box.left;
        EXPECT_NEAR(along, 6, 0.01);
        const double start = c.across ? y : x;
        const float low = c.across ? box.bottom : box.left;
        const float high = c.across ? box.top : box.right;
        EXPECT_TRUE(std::fabs(start - low) < 0.01 || std::fabs(start - high) < 0.01)
            << "origin " << start << " box " << low << " to " << high;
    }
}

const MirrorCase mirror_cases[] = {
    {"upright", "1 0 0 1", false},
    {"mirrored_left_to_right", "-1 0 0 1", false},
    {"upside_down", "1 0 0 -1", false},
    {"half_turn", "-1 0 0 -1", false},
    {"quarter_turn", "0 1 -1 0", true},
};

INSTANTIATE_TEST_SUITE_P(
    Matrices, MirroredGlyphs, ::testing::ValuesIn(mirror_cases), [](const auto& i) {
        return std::string(i.param.name);
    });

} // namespace
} // namespace quorvane::platform::pdfium::testing
