// Text decoded through the fonts agrees with an independent reader
// (poppler's pdftotext) on generated files covering every kind of font.
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"
#include "tests/support/poppler_peer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::fonts {
namespace {

using testing::build_pdf;
using testing::hex_string;
using testing::parse_test_pdf;
using testing::read_file;
using testing::TestObject;

constexpr const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* nimbus_t1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
constexpr const char* nimbus_otf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

struct FontCase {
    std::string name;
    std::string font;             // object 5: the font dictionary
    std::vector<TestObject> more; // objects 6 and up
    std::string shown;            // bytes of the one shown string
    // The text when pdftotext is no oracle for the case (see where it is set).
    std::optional<std::string> intended{};
};

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::string length1_entries(const std::string& t1) {
    const std::size_t eexec = t1.find("eexec");
    std::size_t clear = eexec + 5;
    while (clear < t1.size() && (t1[clear] == '\r' || t1[clear] == '\n')) {
        ++clear;
    }
    const std::size_t zeros = t1.rfind("cleartomark");
    std::size_t trailer = zeros;
    std::size_t count = 0;
    while (trailer > 0 && count < 512) {
        --trailer;
        if (t1[trailer] == '0') {
            ++count;
        }
    }
    return " /Length1 " + std::to_string(clear) + " /Length2 " + std::to_string(trailer - clear) +
           " /Length3 " + std::to_string(t1.size() - trailer);
}

std::string two_byte_gids(const std::string& ttf, std::u32string text) {
    const auto face = FontFace::open(ttf);
    std::string out;
    for (const char32_t ch : text) {
        const std::uint16_t gid = unicode_cmap_glyph(*face, ch).value_or(0);
        out.push_back(static_cast<char>(gid >> 8U));
        out.push_back(static_cast<char>(gid & 0xFFU));
    }
    return out;
}

std::vector<FontCase> font_cases() {
    std::vector<FontCase> cases;
    const std::string ttf = read_file(dejavu);
    const std::string t1 = read_file(nimbus_t1);
    const std::string cff = testing::cff_table_of(read_file(nimbus_otf));
    const std::string simple = "<< /Type /Font /Subtype /Type1 /BaseFont /";

    cases.push_back(
        {"winansi",
         simple + "Helvetica /Encoding /WinAnsiEncoding >>",
         {},
         "Hello World caf\xE9 \x80"});
    cases.push_back({"standard", simple + "Times-Roman >>", {}, "Plain text, standard"});
    cases.push_back(
        {"macroman", simple + "Helvetica /Encoding /MacRomanEncoding >>", {}, "caf\x8E na\x95ve"});
    cases.push_back(
        {"differences",
         simple + "Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding /Differences "
                  "[1 /H /i /exclam 200 /eacute] >> >>",
         {},
         "\x01\x02\x03 caf\xC8"});
    cases.push_back({"symbol", simple + "Symbol >>", {}, "abg"});
    cases.push_back({"dingbats", simple + "ZapfDingbats >>", {}, "34"});
    cases.push_back(
        {"truetype",
         "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding "
         "/FontDescriptor 6 0 R >>",
         {{"<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 7 0 R >>"},
          {"<< >>", ttf}},
         "Gr\xFC\xDF"
         "e aus TrueType"});
    cases.push_back(
        {"truetype-symbolic",
         "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans "
         "/FontDescriptor 6 0 R >>",
         {{"<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontFile2 7 0 R >>"},
          {"<< >>", ttf}},
         "Symbolic words"});
    cases.push_back(
        {"type1",
         simple + "NimbusSans-Regular /FontDescriptor 6 0 R >>",
         {{"<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 /FontFile 7 0 R >>"},
          {"<<" + length1_entries(t1) + " >>", t1}},
         "Type one program"});
    cases.push_back(
        {"cff",
         simple + "NimbusSans-Regular /FontDescriptor 6 0 R >>",
         {{"<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 /FontFile3 7 0 R >>"},
          {"<< /Subtype /Type1C >>", cff}},
         "Bare CFF program"});
    std::string type3_widths;
    for (int code = 32; code <= 98; ++code) {
        type3_widths += "500 ";
    }
    cases.push_back(
        {"type3",
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
         "0] "
         "/FirstChar 32 /LastChar 98 /Widths [" +
             type3_widths +
             "] /Encoding << /Differences "
             "[32 /space 97 /a /b] >> /CharProcs << /space 6 0 R /a 6 0 R /b 6 0 R >> >>",
         {{"<< >>", "500 0 0 0 400 400 d1 0 0 400 400 re f"}},
         "ab ba"});
    const std::string cid_font =
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo "
        "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 7 0 R >>";
    const TestObject descriptor{
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 8 0 R >>"};
    cases.push_back(
        {"identity-h",
         "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
         "/DescendantFonts [6 0 R] >>",
         {{cid_font}, descriptor, {"<< >>", ttf}},
         two_byte_gids(ttf, U"\u00DCnicode \u0436\u0438\u0437\u043D\u044C"),
         // Without /ToUnicode poppler reads an Identity font's CIDs as
         // Unicode values; the text is the one the program's cmap gives.
         "\u00DCnicode \u0436\u0438\u0437\u043D\u044C"});
    cases.push_back(
        {"identity-h-tounicode",
         "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
         "/DescendantFonts [6 0 R] /ToUnicode 9 0 R >>",
         {{cid_font},
          descriptor,
          {"<< >>", ttf},
          {"<< >>", "1 beginbfrange <0000> <FFFF> <0041> endbfrange"}},
         std::string("\x00\x01\x00\x02\x00\x03", 6)});
    const std::string broken =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>";
    cases.push_back(
        {"tounicode-broken",
         broken,
         {{"<< /Filter /FlateDecode >>", "not deflate data"}},
         "Still readable"});
    cases.push_back(
        {"cjk-predefined",
         "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /UniJIS-UCS2-H "
         "/DescendantFonts [6 0 R] >>",
         {{"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << "
           "/Registry "
           "(Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor 7 0 R >>"},
          {"<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 4 /FontBBox [0 0 1000 1000] "
           "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>"}},
         std::string("\x30\x42\x30\x44\x30\x46\x00\x20\x65\xE5\x67\x2C", 12)});
    cases.push_back(
        {"embedded-cmap",
         "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding 9 0 R "
         "/DescendantFonts [6 0 R] /ToUnicode 10 0 R >>",
         {{cid_font},
          descriptor,
          {"<< >>", ttf},
          {"<< /Type /CMap /CMapName /Test-H /CIDSystemInfo << /Registry (Adobe) /Ordering "
           "(Identity) "
           "/Supplement 0 >> >>",
           "/CMapName /Test-H def 1 begincodespacerange <00> <FF> endcodespacerange "
           "1 begincidrange <00> <FF> 0 endcidrange"},
          {"<< >>",
           "1 beginbfrange <41> <5A> <0061> endbfrange 1 beginbfchar <20> <0020> endbfchar"}},
         "ABC XYZ"});
    return cases;
}

TEST(FontAgreement, DecodedTextEqualsPdftotextWords) {
    for (const std::string path : {dejavu, nimbus_t1, nimbus_otf}) {
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << path << " missing (scripts/setup installs it)";
        }
    }
    for (const FontCase& c : font_cases()) {
        const std::string content = "BT /F1 12 Tf 20 700 Td " + hex_string(c.shown) + " Tj ET";
        std::vector<TestObject> objects{
            {"<< /Type /Catalog /Pages 2 0 R >>"},
            {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 5 0 "
             "R >> >> "
             "/Contents 4 0 R >>"},
            {"<< >>", content},
            {c.font}};
        objects.insert(objects.end(), c.more.begin(), c.more.end());
        const std::string pdf = build_pdf(objects);

        const pdf::Document document = parse_test_pdf(pdf);
        const auto dict = document.get_dictionary(pdf::ObjectId{5, 0});
        ASSERT_TRUE(dict) << c.name;
        const LoadedFont loaded = load_pdf_font_guarded(document, **dict);
        std::string ours;
        for (const DecodedGlyph& glyph : loaded.font->decode(c.shown)) {
            ours += glyph.text;
        }
        const auto expected =
            words_of(c.intended ? *c.intended : quorvane::testing::pdftotext_text(pdf));
        EXPECT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(words_of(ours), expected)
            << c.name << " (problem: " << loaded.problem.value_or("") << ")";
    }
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
