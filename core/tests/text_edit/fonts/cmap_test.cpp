#include "core/src/text_edit/fonts/cmap.hpp"

#include "core/src/text_edit/fonts/predefined_cmap.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::core::text_edit::fonts {
namespace {

using namespace std::string_literals;

TEST(ParseCMapStream, WModeAndUseCMap) {
    EXPECT_TRUE(parse_cmap_stream("/WMode 1 def").vertical);
    EXPECT_FALSE(parse_cmap_stream("/WMode 0 def").vertical);
    EXPECT_FALSE(parse_cmap_stream("/WMode 2 def").vertical);
    EXPECT_FALSE(parse_cmap_stream("/WMode 1 /X def").vertical);
    EXPECT_EQ(parse_cmap_stream("/CMapName /Foo def /Base usecmap").use_cmap, "Base");
    EXPECT_EQ(parse_cmap_stream("/CMapName /Foo def /Base usecmap").name, "Foo");
    EXPECT_FALSE(parse_cmap_stream("begincmap usecmap").use_cmap);
}

TEST(ParseCMapStream, CidRangesAndChars) {
    const CMap cmap =
        parse_cmap_stream("3 begincidrange <00> <FF> 10 <50> <40> 1 <0000> <0001> -1 endcidrange\n"
                          "3 begincidchar <0041> 4294967296 <0042> 7.9 <0043> 5 endcidchar");
    ASSERT_EQ(cmap.cid_ranges.size(), 1u);
    EXPECT_EQ(cmap.cid_ranges[0].first_cid + (0x41 - cmap.cid_ranges[0].low), 75u);
    EXPECT_EQ(cmap.cid_chars.size(), 2u);
    EXPECT_EQ(cmap.cid_chars.at(CodeKey{2, 0x42}), 7u);
}

TEST(ParseCMapStream, BfCharsAndRanges) {
    const CMap cmap = parse_cmap_stream(
        "4 beginbfchar <0041> <00410042> <0102030405> <0041> <0020> /space <0030> (x) endbfchar\n"
        "1 beginbfrange <0000> <0002> [<0041> /nothingatall <0043>] endbfrange");
    EXPECT_EQ(cmap_text_for_code(cmap, 0x41, 2), "AB");
    EXPECT_EQ(cmap_text_for_code(cmap, 0x20, 2), " ");
    EXPECT_FALSE(cmap.bf_chars.contains(CodeKey{2, 0x30}));
    EXPECT_EQ(cmap.bf_chars.size(), 2u);
    EXPECT_EQ(cmap_text_for_code(cmap, 0x0001, 2), "");
    EXPECT_EQ(cmap_text_for_code(cmap, 0x0002, 2), "C");
}

TEST(ParseCMapStream, CodespaceNeedsPairsOfEqualLength) {
    EXPECT_EQ(
        parse_cmap_stream("begincodespacerange <00> <FF> <00> endcodespacerange").codespace.size(),
        1u);
    EXPECT_TRUE(
        parse_cmap_stream("begincodespacerange <00> <FFFF> endcodespacerange").codespace.empty());
}

TEST(CMapTextForCode, LengthsAndRanges) {
    const CMap two = parse_cmap_stream("1 beginbfchar <0041> <0058> endbfchar");
    EXPECT_EQ(cmap_text_for_code(two, 0x41, 1), "X");
    const CMap both = parse_cmap_stream("2 beginbfchar <41> <0059> <0041> <0058> endbfchar");
    EXPECT_EQ(cmap_text_for_code(both, 0x42, 1), std::nullopt);
    const CMap one = parse_cmap_stream(
        "1 beginbfchar <42> <0059> endbfchar 1 beginbfchar <0041> <0058> endbfchar");
    EXPECT_EQ(cmap_text_for_code(one, 0x41, 1), std::nullopt);
    const CMap range = parse_cmap_stream("1 beginbfrange <20> <7E> <0020> endbfrange");
    EXPECT_EQ(cmap_text_for_code(range, 0x41, 1), "A");
    const CMap edge = parse_cmap_stream("1 beginbfrange <00> <01> <DBFFDFFF> endbfrange");
    EXPECT_EQ(cmap_text_for_code(edge, 1, 1), "\xEF\xBF\xBD");
}

TEST(Utf16beToText, SurrogatesAndSingleBytes) {
    EXPECT_EQ(utf16be_to_text("\xE9"), "\xC3\xA9");
    EXPECT_EQ(utf16be_to_text("\xD8\x3D\xDE\x00"s), "\xF0\x9F\x98\x80");
    EXPECT_EQ(
        utf16be_to_text("\xD8\x3D\x00\x41"s),
        "\xEF\xBF\xBD"
        "A");
    EXPECT_EQ(utf16be_to_text("\x00\x41\x42"s), "A\xE4\x88\x80");
}

TEST(PredefinedCMap, NamesAndCodespaces) {
    const auto rksj = predefined_cmap("90ms-RKSJ-V");
    ASSERT_TRUE(rksj);
    EXPECT_TRUE(rksj->cmap.vertical);
    EXPECT_EQ(rksj->cmap.codespace.size(), 5u);
    EXPECT_TRUE(rksj->has_cid_mapping);
    EXPECT_TRUE(rksj->cmap.predefined);
    const auto gb = predefined_cmap("GB-H");
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->cmap.codespace.size(), 1u);
    EXPECT_FALSE(gb->has_cid_mapping);
    const auto utf8 = predefined_cmap("UniJIS-UTF8-H");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->unicode_form, UnicodeForm::Utf8);
    EXPECT_FALSE(utf8->cmap.predefined);
    EXPECT_FALSE(predefined_cmap("UniJIS-UCS2"));
    EXPECT_FALSE(predefined_cmap("UniJIS-Foo-H"));
}

TEST(PredefinedCMap, TableMapsCodesToCids) {
    const auto index = predefined_cmap_index("UniJIS-UCS2-H");
    ASSERT_TRUE(index);
    // U+3042 HIRAGANA LETTER A is CID 843 in Adobe-Japan1.
    EXPECT_EQ(predefined_code_to_cid(*index, 0x3042), 843u);
    const auto vertical = predefined_cmap_index("UniJIS-UCS2-V");
    ASSERT_TRUE(vertical);
    EXPECT_EQ(predefined_code_to_cid(*vertical, 0x3042), 843u);  // through its parent
    EXPECT_EQ(predefined_code_to_cid(*vertical, 0x3041), 7918u); // its own vertical form
}

TEST(LoadEncodingCMap, EmbeddedWithPredefinedBase) {
    pdf::Document document;
    pdf::Dictionary dict;
    dict.set("UseCMap", pdf::Object{pdf::Name{"UniGB-UCS2-H"}});
    const pdf::Object stream{pdf::Stream::with_content(
        dict,
        "1 begincidchar <4E00> 5 endcidchar 1 begincodespacerange <0000> <FFFF> "
        "endcodespacerange")};
    const auto loaded = load_encoding_cmap(document, &stream, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->unicode_form, UnicodeForm::Ucs2);
    EXPECT_TRUE(loaded->cmap.predefined);
    EXPECT_EQ(loaded->label, "CMap incorporée");
    EXPECT_EQ(loaded->cmap.cid_chars.at(CodeKey{2, 0x4E00}), 5u);
}

TEST(LoadEncodingCMap, ChainDepthIsBounded) {
    pdf::Document document;
    // Ten embedded CMaps, each using the next; each maps one code of its own.
    for (std::uint32_t i = 10; i >= 1; --i) {
        pdf::Dictionary dict;
        if (i < 10) {
            dict.set("UseCMap", pdf::Object{pdf::ObjectId{i + 1, 0}});
        }
        const std::string body = "1 begincidchar <" +
                                 std::string(1, static_cast<char>('0' + i % 10)) + "0> " +
                                 std::to_string(i) + " endcidchar";
        document.set_object(
            pdf::ObjectId{i, 0}, pdf::Object{pdf::Stream::with_content(dict, body)});
    }
    const auto loaded = load_encoding_cmap(document, document.find(pdf::ObjectId{1, 0}), 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->cmap.cid_chars.size(), 9u);
}

TEST(LoadEncodingCMap, UnknownNamesAndValues) {
    pdf::Document document;
    const pdf::Object unknown{pdf::Name{"Nope-H"}};
    EXPECT_FALSE(load_encoding_cmap(document, &unknown, 0));
    const pdf::Object number{std::int64_t{3}};
    EXPECT_FALSE(load_encoding_cmap(document, &number, 0));
    EXPECT_FALSE(load_encoding_cmap(document, nullptr, 0));
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
