#include "core/src/text_edit/fonts/simple_font.hpp"

#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::text_edit::fonts {
namespace {

using testing::build_pdf;
using testing::parse_test_pdf;
using testing::TestObject;

using Loaded = testing::LoadedFontFile;

using testing::load_font_object;

const SimpleFont& simple(const LoadedFont& loaded) {
    return dynamic_cast<const SimpleFont&>(*loaded.font);
}

TEST(SimpleFontWidths, WidthsArrayRules) {
    struct Case {
        std::string entries;
        int code;
        float width;
    };
    const Case cases[] = {
        {"/FirstChar 65 /Widths [500 600]", 65, 500},
        {"/FirstChar 65 /Widths [500 600]", 66, 600},
        {"/FirstChar 65 /Widths [500 600]", 67, 0},
        {"/FirstChar 250 /Widths [1 2 3 4 5 6 7 8 9 10]", 255, 6},
        {"/FirstChar 65 /LastChar 65 /Widths [500 600]", 66, 0},
        {"/FirstChar 65 /LastChar 0 /Widths [500 600]", 66, 600},
        {"/FirstChar 65 /Widths [/x 600] /FontDescriptor << /MissingWidth 300 >>", 65, 0},
        {"/FirstChar 65 /Widths [500] /FontDescriptor << /MissingWidth 300 >>", 66, 300},
        {"/FirstChar 300 /Widths [500] /FontDescriptor << /MissingWidth 300 >>", 44, 300},
    };
    for (const Case& c : cases) {
        const Loaded l = load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Foo " + c.entries + " >>");
        EXPECT_EQ(simple(l.font).codes()[static_cast<std::size_t>(c.code)].width, c.width)
            << c.entries;
    }
}

TEST(SimpleFontWidths, StandardFontsUseTheirMetrics) {
    const Loaded courier =
        load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /FirstChar 65 /Widths [1] >>");
    EXPECT_EQ(simple(courier.font).codes()[66].width, 600);
    EXPECT_TRUE(courier.font.is_standard14);
    const Loaded helvetica = load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    EXPECT_EQ(simple(helvetica.font).codes()['A'].width, 667);
    EXPECT_EQ(
        simple(helvetica.font).codes()[1].width, 278); // no glyph name: the width of the space
}

TEST(SimpleFontWidths, Type3ScalesAndReadsGlyphProcedures) {
    const std::string base = "<< /Type /Font /Subtype /Type3 /Name /T3 /FirstChar 65 /Encoding << "
                             "/Differences [65 /g] >> "
                             "/CharProcs << /g 3 0 R >> ";
    const auto width_of = [&](const std::string& entries, const std::string& proc) {
        const Loaded l = load_font_object(base + entries + " >>", {{"<< >>", proc}});
        return simple(l.font).codes()[65].width;
    };
    EXPECT_EQ(width_of("/FontMatrix [0.001 0 0 0.001 0 0] /Widths [500]", "0 0 d0"), 500);
    EXPECT_EQ(width_of("/FontMatrix [0.01 0 0 0.01 0 0] /Widths [50]", "0 0 d0"), 500);
    EXPECT_EQ(width_of("/Widths [0]", "600 0 0 0 500 700 d1"), 600);
    EXPECT_EQ(width_of("/Widths [0]", "q 600 0 d0"), 600);
    EXPECT_EQ(width_of("/Widths [0]", "1 2 3 4 5 6 7 8 600 0 d0"), 0);
    const Loaded named = load_font_object(base + "/Widths [0] >>", {{"<< >>", "0 0 d0"}});
    EXPECT_EQ(named.font.font->name(), "T3");
    EXPECT_TRUE(named.font.font->is_type3());
}

TEST(SimpleFontText, EncodingsAndDifferences) {
    const Loaded win =
        load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const auto& codes = simple(win.font).codes();
    EXPECT_EQ(codes[128].text, "\xE2\x82\xAC");
    EXPECT_EQ(codes[160].text, " ");
    EXPECT_EQ(codes[173].text, "-");
    EXPECT_EQ(codes[129].text, "\xE2\x80\xA2");
    EXPECT_EQ(win.font.encoding_label, "WinAnsiEncoding");

    const Loaded diff = load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Foo "
                             "/Encoding << /Differences [32 /space /A 65 /B] >> >>");
    EXPECT_EQ(simple(diff.font).codes()[32].text, " ");
    EXPECT_EQ(simple(diff.font).codes()[33].text, "A");
    EXPECT_EQ(simple(diff.font).codes()[65].text, "B");
    EXPECT_EQ(diff.font.encoding_label, "Differences");

    const Loaded mac = load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Foo "
                            "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [] >> >>");
    EXPECT_EQ(mac.font.encoding_label, "MacRomanEncoding+Differences");

    struct Case {
        std::string differences;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"[/A /B 65 /C]", 65, "C"},
        {"[/A /B 65 /C]", 0, ""},
        {"[255 /a /b]", 255, "a"},
        {"[-1 /a 66 /b]", 66, "b"},
        {"[65.7 /x]", 65, "x"},
    };
    for (const Case& c : cases) {
        const Loaded l = load_font_object(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Foo /Encoding << /Differences " +
            c.differences + " >> /FontDescriptor << /Flags 4 >> >>");
        EXPECT_EQ(simple(l.font).codes()[static_cast<std::size_t>(c.code)].text, c.text)
            << c.differences;
    }
}

TEST(SimpleFontText, ToUnicodeAndCodeIndex) {
    const std::string map =
        "2 beginbfchar <41> <0041> <61> <0041> endbfchar 1 beginbfchar <42> <00660069> endbfchar";
    const Loaded l =
        load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /ToUnicode 3 0 R >>", {{"<< >>", map}});
    const SimpleFont& font = simple(l.font);
    EXPECT_TRUE(l.font.has_to_unicode);
    EXPECT_EQ(font.code_index().at("A"), (std::vector<std::uint8_t>{65, 97}));
    EXPECT_FALSE(font.code_index().contains("fi"));
    EXPECT_EQ(font.encode("A"), "A");
    EXPECT_EQ(font.encode(""), "");
    EXPECT_EQ(
        font.encode("\xE2\x82\xAC"),
        std::unexpected(EncodeError{U'\u20AC', false})); // not in StandardEncoding
}

TEST(SimpleFontText, Type3GuessesAreNotEncodable) {
    const Loaded l = load_font_object("<< /Type /Font /Subtype /Type3 /Widths [] /CharProcs << >> >>");
    const SimpleFont& font = simple(l.font);
    EXPECT_TRUE(font.codes()[65].text_guessed);
    EXPECT_EQ(font.codes()[65].text, "A");
    EXPECT_TRUE(font.code_index().empty());
    EXPECT_EQ(font.encode("A"), std::unexpected(EncodeError{U'A', false}));
    EXPECT_FALSE(l.font.problem);
}

TEST(SimpleFontText, NoTextAtAllIsTheProblem) {
    const Loaded l =
        load_font_object("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FontDescriptor << /Flags 4 >> >>");
    EXPECT_EQ(l.font.problem, "texte des glyphes inconnu (ni /ToUnicode ni noms de glyphes)");
    EXPECT_EQ(l.font.font->problem(), l.font.problem);
}

TEST(FontInfoFromDescriptor, FlagsWeightsAndMetrics) {
    const Loaded sans = load_font_object("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans "
                             "/FontDescriptor << /Flags 2 >> >>");
    EXPECT_FALSE(sans.font.font->info().serif);
    const Loaded times =
        load_font_object("<< /Type /Font /Subtype /TrueType /BaseFont /Times-Roman /FontDescriptor << /Flags 2 "
             "/Ascent 900 /Descent 0 >> >>");
    EXPECT_TRUE(times.font.font->info().serif);
    EXPECT_EQ(times.font.font->info().ascent, 900);
    EXPECT_EQ(times.font.font->info().descent, -217); // 0 keeps the standard font's value
    const Loaded light = load_font_object("<< /Type /Font /Subtype /TrueType /BaseFont /X /FontDescriptor << "
                              "/FontWeight 400 /StemV 150 >> >>");
    EXPECT_FALSE(light.font.font->info().bold);
    const Loaded stem =
        load_font_object("<< /Type /Font /Subtype /TrueType /BaseFont /X /FontDescriptor << /StemV 150 >> >>");
    EXPECT_TRUE(stem.font.font->info().bold);
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
