#include "core/src/text_edit/fonts/composite_font.hpp"

#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorvane::core::text_edit::fonts {
namespace {

using namespace std::string_literals;
using testing::build_pdf;
using testing::parse_test_pdf;
using testing::TestObject;

using Loaded = testing::LoadedFontFile;

using testing::load_font_object;

const CompositeFont& composite(const LoadedFont& loaded) {
    return dynamic_cast<const CompositeFont&>(*loaded.font);
}

std::string type0(const std::string& encoding, const std::string& descendant_entries) {
    return "<< /Type /Font /Subtype /Type0 /BaseFont /F /Encoding " + encoding +
           " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Desc " +
           descendant_entries + " >>] >>";
}

TEST(CompositeFontWidths, ListAndRangeForms) {
    const Loaded l =
        load_font_object(type0("/Identity-H", "/W [1 [500 600] 1 3 700 5 [null 300] 10 5 300 20 2000000 9]"));
    const CompositeFont& font = composite(l.font);
    EXPECT_EQ(font.cid_width(1), 500);
    EXPECT_EQ(font.cid_width(2), 600);
    EXPECT_EQ(font.cid_width(3), 700);
    EXPECT_EQ(font.cid_width(4), 1000);
    EXPECT_EQ(font.cid_width(5), 1000);
    EXPECT_EQ(font.cid_width(6), 300);
    EXPECT_EQ(font.cid_width(7), 1000);
    ASSERT_EQ(font.data().width_ranges.size(), 2u);
    EXPECT_EQ(font.data().width_ranges[1].last, 1114111u);
    EXPECT_EQ(l.font.kind, "Type0/CIDFontType2");
    EXPECT_EQ(l.font.font->info().name, "Desc");
}

TEST(CompositeFontWidths, UnresolvableElementStopsTheReading) {
    const Loaded l = load_font_object(type0("/Identity-H", "/DW 400 /W [1 [500] 2 99 0 R 3 [700]]"));
    const CompositeFont& font = composite(l.font);
    EXPECT_EQ(font.cid_width(1), 500);
    EXPECT_EQ(font.cid_width(3), 400);
}

TEST(CompositeFontDecode, CodeLengthsAndWordSpaces) {
    const Loaded l = load_font_object(type0("/Identity-H", ""));
    const auto glyphs = l.font.font->decode("\x00\x20\x41"s);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].code, 0x20u);
    EXPECT_EQ(glyphs[0].code_len, 2u);
    EXPECT_FALSE(glyphs[0].is_word_space);
    EXPECT_EQ(glyphs[1].code_len, 1u);
    EXPECT_EQ(l.font.problem, "ni /ToUnicode ni table cmap : texte des glyphes inconnu");

    const std::string cmap =
        "1 begincodespacerange <00> <FF> endcodespacerange 1 begincidrange <00> <FF> 0 endcidrange";
    const Loaded one = load_font_object(type0("3 0 R", ""), {{"<< >>", cmap}});
    const auto single = one.font.font->decode(" ");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].is_word_space);
    EXPECT_EQ(one.font.encoding_label, "CMap incorporée");
}

TEST(CompositeFontLoad, ProblemsOfTheEncodingAndDescendant) {
    const Loaded unknown = load_font_object(type0("/Nope-H", ""));
    EXPECT_EQ(unknown.font.problem, "CMap inconnue Nope-H");
    EXPECT_EQ(unknown.font.encoding_label, "CMap inconnue Nope-H");
    const Loaded absent =
        load_font_object("<< /Type /Font /Subtype /Type0 /BaseFont /F /DescendantFonts [] >>");
    EXPECT_EQ(absent.font.problem, "police descendante absente");
    EXPECT_EQ(absent.font.kind, "Type0/");
    EXPECT_EQ(absent.font.font->encode("a"), std::unexpected(EncodeError{U'a', false}));
    EXPECT_EQ(
        absent.font.problems,
        (std::vector<std::string>{"CMap absente", "police descendante absente"}));
    const Loaded gb = load_font_object(type0("/GB-H", ""));
    EXPECT_EQ(gb.font.problem, "CMap GB-H : table des CID non livrée");
    const Loaded vertical = load_font_object(type0("/UniJIS-UCS2-V", ""));
    EXPECT_TRUE(vertical.font.font->is_vertical());
    EXPECT_EQ(vertical.font.encoding_label, "UniJIS-UCS2-V (Ucs2)");
    EXPECT_EQ(vertical.font.font->decode("\x30\x42")[0].text, "\xE3\x81\x82");
}

TEST(CompositeFontEncode, PrefersShortThenSmallCodes) {
    const std::string map = "2 beginbfchar <0041> <0058> <41> <0058> endbfchar "
                            "3 beginbfchar <0040> <0058> <4301> <005A> <4201> <005A> endbfchar";
    const std::string cmap =
        "2 begincodespacerange <00> <3F> <4000> <FFFF> endcodespacerange "
        "1 begincidrange <00> <FF> 0 endcidrange 1 begincidrange <0000> <FFFF> 0 endcidrange";
    const Loaded l = load_font_object(
        "<< /Type /Font /Subtype /Type0 /BaseFont /F /Encoding 3 0 R /ToUnicode 4 0 R "
        "/DescendantFonts "
        "[<< /Type /Font /Subtype /CIDFontType0 /BaseFont /F >>] >>",
        {{"<< >>", cmap}, {"<< >>", map}});
    EXPECT_EQ(l.font.font->encode("X"), "\x41"s);
    EXPECT_EQ(l.font.font->encode("ZX"), "\x42\x01\x41"s);
    EXPECT_EQ(l.font.font->encode("Y"), std::unexpected(EncodeError{U'Y', false}));
}

TEST(CompositeFontEncode, IdentityWithTrueTypeProgram) {
    const std::string ttf = testing::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (ttf.empty()) {
        GTEST_SKIP() << "fonts-dejavu-core missing";
    }
    const Loaded l = load_font_object(
        type0("/Identity-H", "/FontDescriptor 3 0 R"),
        {{"<< /Type /FontDescriptor /FontFile2 4 0 R >>"}, {"<< >>", ttf}});
    ASSERT_FALSE(l.font.problem) << *l.font.problem;
    EXPECT_EQ(l.font.program_format, 1);
    const auto face = FontFace::open(ttf);
    const std::uint16_t gid = *unicode_cmap_glyph(*face, U'A');
    const auto encoded = l.font.font->encode("A ");
    ASSERT_TRUE(encoded);
    const std::string gid_bytes{static_cast<char>(gid >> 8U), static_cast<char>(gid & 0xFFU)};
    EXPECT_EQ(encoded->substr(0, 2), gid_bytes);
    EXPECT_EQ(l.font.font->decode(*encoded)[0].text, "A");
    EXPECT_EQ(l.font.font->decode(*encoded)[1].text, " ");
    // A character the font has no glyph for.
    EXPECT_EQ(l.font.font->encode("\xE4\xB8\x80"), std::unexpected(EncodeError{U'\u4E00', false}));
}

TEST(CompositeFontCodes, NextCodeLengthFallsBack) {
    const std::vector<CodespaceRange> ranges{{"\x00"s, "\x80"s}, {"\x81\x40"s, "\xFE\xFE"s}};
    EXPECT_EQ(next_code_length(ranges, "\x41\x42", 2), 1u);
    EXPECT_EQ(next_code_length(ranges, "\x82\x41", 2), 2u);
    EXPECT_EQ(next_code_length(ranges, "\x82", 2), 1u);
    EXPECT_EQ(next_code_length({}, "\x82\x01\x02", 2), 2u);
    EXPECT_EQ(next_code_length({}, "\x82", 2), 1u);
    EXPECT_EQ(next_code_length(ranges, "", 2), 0u);
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
