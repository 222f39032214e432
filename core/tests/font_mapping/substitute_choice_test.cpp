#include "core/src/font_mapping/substitute_choice.hpp"

#include "core/src/pdf/parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::font_mapping {
namespace {

const SubstituteRequestChoice& request_of(const SubstituteChoice& choice) {
    return std::get<SubstituteRequestChoice>(choice.value);
}

const SubstituteChoice& fallback_of(const SubstituteChoice& choice) {
    return *request_of(choice).fallback;
}

TEST(LookupKnownFontFamily, StandardAliases) {
    const SubstituteChoice arial = lookup_known_font_family("Arial,Bold", false, 0, 0, 0, 0);
    EXPECT_EQ(request_of(arial).request.face_name, "Helvetica-Bold");
    EXPECT_EQ(request_of(arial).request.weight, 700);
    EXPECT_EQ(request_of(arial).request.charset, 0);
    EXPECT_EQ(request_of(arial).request.pitch_family, 0);
    EXPECT_FALSE(request_of(arial).request.italic);
    EXPECT_EQ(std::get<choice::Standard14>(fallback_of(arial).value).index, 5);

    const SubstituteChoice times =
        lookup_known_font_family("ABCDEF+TimesNewRomanPS-BoldItalicMT", false, 0, 0, 0, 0);
    EXPECT_EQ(request_of(times).request.face_name, "Times-BoldItalic");
    EXPECT_TRUE(request_of(times).request.italic);
    EXPECT_EQ(std::get<choice::Standard14>(fallback_of(times).value).index, 10);
}

TEST(LookupKnownFontFamily, OtherNames) {
    const SubstituteChoice narrow = lookup_known_font_family("Arial Narrow", false, 0, 0, 0, 0);
    EXPECT_EQ(request_of(narrow).request.face_name, "LiberationSansNarrow");
    EXPECT_EQ(request_of(narrow).request.weight, 400);
    EXPECT_EQ(std::get<choice::Generic>(fallback_of(narrow).value).serif, false);

    EXPECT_TRUE(std::holds_alternative<choice::Symbol>(
        lookup_known_font_family("SymbolMT", false, 0, 0, 0, 0).value));
    const SubstituteChoice symbol = lookup_known_font_family("SymbolMT", true, 4, 0, 0, 0);
    EXPECT_EQ(request_of(symbol).request.face_name, "Symbol");
    EXPECT_EQ(request_of(symbol).request.charset, 2);
    EXPECT_TRUE(std::holds_alternative<choice::Symbol>(fallback_of(symbol).value));
    EXPECT_EQ(
        request_of(lookup_known_font_family("SymbolMT", true, 32, 0, 0, 0)).request.charset, 0);
    EXPECT_TRUE(std::holds_alternative<choice::Dingbats>(
        lookup_known_font_family("ZapfDingbats", true, 0, 0, 0, 0).value));

    struct Case {
        const char* name;
        const char* face;
        std::int32_t weight;
    };
    const Case cases[] = {
        {"Calibri-Bold", "Calibri", 700},
        {"Calibri-Medium", "Calibri-Medium", 400},
        {"Foo,Bold,Bold", "Foo", 900},
        {"Foo,Bold,Italic", "Foo,Bold,Italic", 700},
        {"BrushScript,Bold", "ScriptMTBold", 700},
        {"CalibriBold", "Calibri", 700},
    };
    for (const Case& c : cases) {
        const SubstituteChoice choice = lookup_known_font_family(c.name, false, 0, 0, 0, 0);
        EXPECT_EQ(request_of(choice).request.face_name, c.face) << c.name;
        EXPECT_EQ(request_of(choice).request.weight, c.weight) << c.name;
    }
}

pdf::Document parse(const std::string& objects) {
    const std::string text = "%PDF-1.7\n" + objects + "trailer << /Root 1 0 R >>\n%%EOF\n";
    auto parsed = pdf::parse_document(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return parsed ? std::move(*parsed) : pdf::Document{};
}

TEST(MapFontToSubstitute, WeightsScriptsAndPitch) {
    const std::string descriptor =
        "<< /Flags 32 /ItalicAngle 0 /Ascent 700 /Descent -200 /CapHeight 700 /StemV 160 >>";
    const pdf::Document doc = parse(
        "1 0 obj << /Type /Catalog >> endobj\n"
        "2 0 obj << /Type /Font /Subtype /TrueType /BaseFont /Frutiger /FontDescriptor " +
        descriptor +
        " >> endobj\n"
        "3 0 obj << /Type /Font /Subtype /Type0 /BaseFont /M /Encoding /UniJIS-UCS2-H "
        "/DescendantFonts [4 0 R] >> endobj\n"
        "4 0 obj << /Type /Font /Subtype /CIDFontType0 /BaseFont /Mincho /FontDescriptor " +
        descriptor +
        " >> endobj\n"
        "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Typewriter /FirstChar 32 /Widths [600 0 "
        "600 600] >> endobj\n"
        "6 0 obj << /Type /Font /Subtype /Type3 >> endobj\n"
        "7 0 obj << /Type /Font /Subtype /TrueType /BaseFont /X /FontDescriptor << /FontFile2 8 0 "
        "R >> >> endobj\n"
        "8 0 obj << /Length 0 >> stream\n\nendstream endobj\n");
    auto choice_of = [&](std::uint32_t number) {
        return map_font_to_substitute(doc, **doc.get_dictionary(pdf::ObjectId{number, 0}));
    };
    EXPECT_EQ(request_of(*choice_of(2)).request.weight, 780);
    EXPECT_EQ(request_of(*choice_of(3)).request.weight, 800);
    EXPECT_EQ(request_of(*choice_of(3)).request.charset, 128);
    EXPECT_EQ(request_of(*choice_of(5)).request.pitch_family, 1);
    EXPECT_FALSE(choice_of(6));
    EXPECT_FALSE(choice_of(7));
}

TEST(ParseStyleWord, LengthsAndOrder) {
    EXPECT_EQ(parse_style_word("ArialBoldItalic", true)->length, 10u);
    EXPECT_TRUE(parse_style_word("ArialBoldItalic", true)->italic);
    EXPECT_EQ(parse_style_word("Reg", true)->length, 3u);
    EXPECT_FALSE(parse_style_word("Re", true));
    EXPECT_FALSE(parse_style_word("Abc", true));
    EXPECT_EQ(parse_style_word("Bold,x", false)->length, 4u);
}

} // namespace
} // namespace quorvane::core::font_mapping
