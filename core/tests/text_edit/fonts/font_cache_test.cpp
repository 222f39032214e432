#include "core/src/text_edit/fonts/font_cache.hpp"

#include "core/src/pdf/object.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::fonts {
namespace {

using pdf::Dictionary;
using pdf::Name;
using pdf::Object;
using pdf::ObjectId;

Dictionary font_dictionary(std::string subtype, std::string base_font, std::string encoding = "") {
    Dictionary d;
    d.set("Type", Object{Name{"Font"}});
    if (!subtype.empty()) {
        d.set("Subtype", Object{Name{std::move(subtype)}});
    }
    d.set("BaseFont", Object{Name{std::move(base_font)}});
    if (!encoding.empty()) {
        d.set("Encoding", Object{Name{std::move(encoding)}});
    }
    return d;
}

TEST(DecodeCodesPerByte, OneGlyphPerByte) {
    const auto glyphs = decode_codes_per_byte("A \xFF");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0], (DecodedGlyph{"", 1, 65, 0, false}));
    EXPECT_EQ(glyphs[1], (DecodedGlyph{"", 1, 32, 0, true}));
    EXPECT_EQ(glyphs[2], (DecodedGlyph{"", 1, 255, 0, false}));
}

TEST(UnreadableLoadedFont, DecodesPerByteAndEncodesNothing) {
    const LoadedFont loaded = unreadable_loaded_font(
        font_dictionary("Type0", "Bad#Font"), "panique pendant la lecture de la police");
    EXPECT_EQ(loaded.kind, "Type0");
    EXPECT_TRUE(loaded.encoding_label.empty());
    EXPECT_EQ(loaded.problem, "panique pendant la lecture de la police");
    EXPECT_EQ(loaded.problems, std::vector<std::string>{"panique pendant la lecture de la police"});
    EXPECT_EQ(loaded.program_format, 255);
    ASSERT_NE(loaded.font, nullptr);
    EXPECT_EQ(loaded.font->name(), "Bad#Font");
    const auto glyphs = loaded.font->decode("\x41\x20");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FALSE(glyphs[0].is_word_space);
    EXPECT_TRUE(glyphs[1].is_word_space);
    EXPECT_EQ(loaded.font->encode(""), std::string());
    const auto refused = loaded.font->encode("\xC3\xA9t\xC3\xA9");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (EncodeError{U'\u00E9', false}));
}

TEST(LoadPdfFontGuarded, SubtypeChoosesTheLoader) {
    const pdf::Document document;
    // Type0 with an Identity encoding: two-byte codes.
    const LoadedFont composite =
        load_pdf_font_guarded(document, font_dictionary("Type0", "Noto", "Identity-H"));
    EXPECT_EQ(composite.kind, "Type0/") << "no descendant font";
    const auto glyphs = composite.font->decode(std::string(
        "\x00\x41\x00\x20"
        "A",
        5));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].code, 0x41u);
    EXPECT_EQ(glyphs[1].code, 0x20u);
    EXPECT_FALSE(glyphs[1].is_word_space) << "a two-byte code is never a word space";
    EXPECT_EQ(glyphs[2].code_len, 1u);
    EXPECT_FALSE(composite.font->is_vertical());
    EXPECT_TRUE(load_pdf_font_guarded(document, font_dictionary("Type0", "Noto", "Identity-V"))
                    .font->is_vertical());
    // Anything else is a simple font: one code per byte.
    for (const std::string subtype : {"Type0X", "TrueType", ""}) {
        SCOPED_TRACE(subtype);
        const LoadedFont simple =
            load_pdf_font_guarded(document, font_dictionary(subtype, "Helvetica"));
        EXPECT_EQ(simple.kind, subtype);
        EXPECT_EQ(simple.font->name(), "Helvetica");
        EXPECT_EQ(simple.font->decode("ab").size(), 2u);
    }
    Dictionary string_subtype = font_dictionary("", "Helvetica");
    string_subtype.set("Subtype", Object{pdf::String{"Type0"}});
    EXPECT_EQ(load_pdf_font_guarded(document, string_subtype).font->decode("ab").size(), 2u)
        << "a string is not the name Type0";
}

TEST(LoadPdfFontGuarded, CompositeKindNamesItsDescendant) {
    pdf::Document document;
    Dictionary descendant;
    descendant.set("Subtype", Object{Name{"CIDFontType2"}});
    document.set_object(ObjectId{4, 0}, Object{std::move(descendant)});
    Dictionary font = font_dictionary("Type0", "Noto", "Identity-H");
    pdf::Array descendants{};
    descendants.items = {Object{ObjectId{4, 0}}};
    font.set("DescendantFonts", Object{std::move(descendants)});
    const LoadedFont loaded = load_pdf_font_guarded(document, font);
    EXPECT_EQ(loaded.kind, "Type0/CIDFontType2");
    EXPECT_EQ(loaded.encoding_label, "Identity-H");
}

TEST(LoadPdfFontGuarded, CompositeWithAPredefinedCMapSplitsItsCodes) {
    const pdf::Document document;
    const LoadedFont font =
        load_pdf_font_guarded(document, font_dictionary("Type0", "Mincho", "90ms-RKSJ-H"));
    EXPECT_EQ(font.encoding_label, "90ms-RKSJ-H");
    EXPECT_EQ(font.problem, "police descendante absente");
    EXPECT_EQ(font.font->problem(), font.problem);
    // Shift-JIS: ASCII bytes are one-byte codes, 0x82A0 a two-byte one.
    const auto glyphs = font.font->decode("A\x82\xA0 ");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].code, 0x82A0u);
    EXPECT_TRUE(glyphs[2].is_word_space);
}

TEST(CachedPdfFont, SharesFontsStoredUnderAnId) {
    pdf::Document document;
    FontCache cache;
    const Dictionary helvetica = font_dictionary("Type1", "Helvetica");
    const auto first = cached_pdf_font(cache, document, ObjectId{7, 0}, helvetica);
    const auto again =
        cached_pdf_font(cache, document, ObjectId{7, 0}, font_dictionary("Type1", "Other"));
    EXPECT_EQ(first, again) << "the first entry stored wins";
    EXPECT_EQ(again->font->name(), "Helvetica");
    const auto other_generation = cached_pdf_font(cache, document, ObjectId{7, 1}, helvetica);
    EXPECT_NE(other_generation, first);
    const auto direct_a = cached_pdf_font(cache, document, std::nullopt, helvetica);
    const auto direct_b = cached_pdf_font(cache, document, std::nullopt, helvetica);
    EXPECT_NE(direct_a, direct_b) << "a direct dictionary is loaded on every call";
    EXPECT_EQ(cache.fonts.size(), 2u);
}

} // namespace
} // namespace quorvane::core::text_edit::fonts

namespace quorvane::core::text_edit::fonts {
namespace {

TEST(MissingFont, OneSharedPlaceholder) {
    const auto font = missing_font();
    EXPECT_EQ(font.get(), missing_font().get());
    EXPECT_TRUE(font->name().empty());
    EXPECT_EQ(font->problem(), "police absente des ressources");
    EXPECT_EQ(font->decode("a ").size(), 2u);
    EXPECT_FALSE(font->encode("a").has_value());
}

} // namespace
} // namespace quorvane::core::text_edit::fonts
