#include "core/src/text_edit/fonts/standard14.hpp"

#include "core/src/text_edit/fonts/encodings.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace quorvane::core::text_edit::fonts {
namespace {

TEST(Standard14FontForName, RecognisesAliasesAndStyles) {
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"Arial,BoldItalic", 7},
        {"Arial-BoldItalicMT", 7},
        {"ArialMT", 4},
        {"TimesNewRomanPS-BoldItalicMT", 11},
        {"TimesNewRomanPSMT", 8},
        {"Times New Roman Bold", 9},
        {"HelveticaBold", 5},
        {"Helvetica-Light", 4},
        {"Helvetica-Black", 5},
        {"Symbol,Bold", 12},
        {"ZapfDingbats", 13},
        {"ITCZapfDingbats", 13},
        {"Courier New", 0},
        {"CourierNewPS-BoldMT", 1},
        {"Verdana", std::nullopt},
        {"Helv", std::nullopt},
        {"TimesNewRomanPS-Light-Italic", 10},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(standard14_font_for_name(name), index) << name;
    }
}

TEST(Standard14Metrics, ComeFromThePublishedMetrics) {
    const auto& table = standard14_metrics();
    EXPECT_EQ(table[4].font_name, "Helvetica");
    EXPECT_EQ(table[4].cap_height, 718);
    EXPECT_EQ(table[4].ascender, 718);
    EXPECT_EQ(table[4].descender, -207);
    EXPECT_EQ(table[4].widths.at("A"), 667);
    EXPECT_EQ(table[4].builtin_encoding[65], "A");
    EXPECT_EQ(table[12].cap_height, 0);
    EXPECT_EQ(table[13].ascender, 0);
    EXPECT_TRUE(table[0].fixed_pitch);
    EXPECT_TRUE(table[9].bold);
    EXPECT_FALSE(table[8].bold);
    EXPECT_EQ(table[13].font_name, "ZapfDingbats");
}

TEST(ParseAfmMetrics, SkipsLinesWithoutName) {
    const auto m = parse_afm_metrics(
        "FontName X\nAscender 700\nC 65 ; WX 500 ; N A ; B 0 0 1 1 ;\nC 66 ; WX 9\n"
        "C -1 ; WX 300 ; N B\nC x ; WX y ; N C\n");
    EXPECT_EQ(m.widths.size(), 3u);
    EXPECT_EQ(m.widths.at("A"), 500);
    EXPECT_EQ(m.widths.at("B"), 300);
    EXPECT_EQ(m.widths.at("C"), 0);
    EXPECT_EQ(m.builtin_encoding[65], "A");
    EXPECT_FALSE(m.builtin_encoding[66]);
    EXPECT_EQ(m.cap_height, 700); // taken from the ascender
}

TEST(FontStyleFromName, WordsAndStandardFonts) {
    const FontInfo georgia = font_style_from_name("ABCDEF+Georgia-BoldItalic");
    EXPECT_EQ(georgia.name, "Georgia-BoldItalic");
    EXPECT_TRUE(georgia.bold);
    EXPECT_TRUE(georgia.italic);
    EXPECT_TRUE(georgia.serif);
    EXPECT_FALSE(georgia.fixed_pitch);
    EXPECT_EQ(georgia.cap_height, 0);
    EXPECT_FALSE(font_style_from_name("PTSansSerif").serif);
    EXPECT_TRUE(font_style_from_name("NotoSerifCJK").serif);
    EXPECT_TRUE(font_style_from_name("STSong").serif);
    const FontInfo courier = font_style_from_name("Courier-Oblique");
    EXPECT_TRUE(courier.fixed_pitch);
    EXPECT_TRUE(courier.italic);
    EXPECT_EQ(courier.cap_height, 562);
}

TEST(StandardEncodingGlyphNames, TablesWithTheirNotes) {
    const auto win = standard_encoding_glyph_names("WinAnsiEncoding");
    ASSERT_TRUE(win);
    EXPECT_EQ((*win)[32], "space");
    EXPECT_FALSE((*win)[0]);
    EXPECT_EQ((*win)[128], "Euro");
    EXPECT_EQ((*win)[160], "space");
    EXPECT_EQ((*win)[173], "hyphen");
    EXPECT_EQ((*win)[129], "bullet");
    EXPECT_FALSE(standard_encoding_glyph_names("winansiencoding"));
    auto count = [](const GlyphNames& names) {
        return std::count_if(
            names.begin(), names.end(), [](const auto& n) { return n.has_value(); });
    };
    EXPECT_EQ(count(*standard_encoding_glyph_names("StandardEncoding")), 149);
    EXPECT_EQ(count(*standard_encoding_glyph_names("MacRomanEncoding")), 223);
    EXPECT_EQ(count(*win), 224);
    EXPECT_EQ(count(*standard_encoding_glyph_names("MacExpertEncoding")), 165);
    EXPECT_EQ((*standard_encoding_glyph_names("MacRomanEncoding"))[240], "apple");
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
