#include "core/src/text_edit/layout/layout_model.hpp"

#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::text_edit::layout {
namespace {

TEST(TextStylesEqual, ToleranceAndExactFields) {
    TextStyle a;
    a.font_size = 12.0f;
    TextStyle b = a;
    b.font_size = 12.0011f;
    EXPECT_TRUE(text_styles_equal(a, b));
    b.font_size = 12.002f;
    EXPECT_FALSE(text_styles_equal(a, b));
    a.font_size = 0.00005f;
    b.font_size = 0.00012f;
    EXPECT_TRUE(text_styles_equal(a, b));
    TextStyle c = a;
    TextStyle d = a;
    c.space_extra = 0.5f;
    d.space_extra = 0.50001f;
    EXPECT_FALSE(text_styles_equal(c, d));
    d.space_extra = 0.5f;
    d.matrix[1] = 0.00001f;
    EXPECT_TRUE(text_styles_equal(c, d));
    d.highlight = TextColor{};
    EXPECT_FALSE(text_styles_equal(c, d));
}

TEST(TextStylesEqual, FontsCompareByName) {
    const pdf::Document document;
    pdf::Dictionary dict;
    dict.set("Subtype", pdf::Object{pdf::Name{"Type1"}});
    dict.set("BaseFont", pdf::Object{pdf::Name{"Helvetica"}});
    TextStyle a;
    TextStyle b;
    a.font = fonts::load_pdf_font_guarded(document, dict).font;
    b.font = fonts::load_pdf_font_guarded(document, dict).font;
    ASSERT_NE(a.font.get(), b.font.get());
    EXPECT_TRUE(text_styles_equal(a, b));
    dict.set("BaseFont", pdf::Object{pdf::Name{"Courier"}});
    b.font = fonts::load_pdf_font_guarded(document, dict).font;
    EXPECT_FALSE(text_styles_equal(a, b));
    EXPECT_TRUE(font_word_spacing_applies(a.font));
}

LayoutModel model_of(std::u32string text, std::size_t paragraphs) {
    LayoutModel model;
    for (const char32_t ch : text) {
        model.glyphs.push_back(LayoutGlyph{.code_point = ch});
    }
    model.styles.resize(1);
    for (std::size_t i = 0; i < paragraphs; ++i) {
        ParagraphFormat format;
        format.space_before = static_cast<float>(i);
        model.paragraphs.push_back(format);
    }
    return model;
}

TEST(RemoveGlyphRange, MergesParagraphs) {
    LayoutModel model = model_of(U"ab\ncd\nef", 3);
    remove_glyph_range(model, 1, 4);
    EXPECT_EQ(glyphs_to_string(model.glyphs), "ad\nef");
    ASSERT_EQ(model.paragraphs.size(), 2u);
    EXPECT_EQ(model.paragraphs[0].space_before, 0);
    EXPECT_EQ(model.paragraphs[1].space_before, 2);
    LayoutModel same = model_of(U"ab\ncd", 2);
    remove_glyph_range(same, 1, 1);
    EXPECT_EQ(glyphs_to_string(same.glyphs), "ab\ncd");
    EXPECT_EQ(same.paragraphs.size(), 2u);
}

TEST(ConvertBreakToLineSeparator, MergesTheFollowingParagraph) {
    LayoutModel model = model_of(U"ab\ncd\n", 2);
    convert_break_to_line_separator(model, 2);
    EXPECT_EQ(model.glyphs[2].code_point, U'\u2028');
    EXPECT_EQ(model.paragraphs.size(), 1u);
    convert_break_to_line_separator(model, 5); // ends the last paragraph
    EXPECT_EQ(model.glyphs[5].code_point, U'\u2028');
    EXPECT_EQ(model.paragraphs.size(), 1u);
    convert_break_to_line_separator(model, 99);
    EXPECT_EQ(model.glyphs.size(), 6u);
}

TEST(InsertParagraphCopies, CopiesOrDefaults) {
    LayoutModel model = model_of(U"a", 2);
    insert_paragraph_copies(model, 0, 2);
    ASSERT_EQ(model.paragraphs.size(), 4u);
    EXPECT_EQ(model.paragraphs[1].space_before, 0);
    EXPECT_EQ(model.paragraphs[3].space_before, 1);
    insert_paragraph_copies(model, 10, 1);
    ASSERT_EQ(model.paragraphs.size(), 5u);
    EXPECT_EQ(model.paragraphs[4].list_kind, 2);
    insert_paragraph_copies(model, 0, 0);
    EXPECT_EQ(model.paragraphs.size(), 5u);
}

TEST(CompactStyleTable, DropsUnusedStylesButTheFirst) {
    LayoutModel model = model_of(U"xy", 1);
    model.styles.resize(3);
    model.styles[1].font_size = 1;
    model.styles[2].font_size = 2;
    for (LayoutGlyph& glyph : model.glyphs) {
        glyph.style = 2;
    }
    model.paragraphs[0].label_style = 7;
    compact_style_table(model);
    ASSERT_EQ(model.styles.size(), 2u);
    EXPECT_EQ(model.styles[1].font_size, 2);
    EXPECT_EQ(model.glyphs[0].style, 1u);
    EXPECT_FALSE(model.paragraphs[0].label_style);
}

TEST(InternTextStyle, ReusesEqualStyles) {
    StyleTable table;
    TextStyle style;
    style.font_size = 10;
    EXPECT_EQ(intern_text_style(table, style), 0u);
    style.font_size = 10.0001f;
    EXPECT_EQ(intern_text_style(table, style), 0u);
    style.font_size = 11;
    EXPECT_EQ(intern_text_style(table, style), 1u);
    EXPECT_EQ(table.size(), 2u);
}

TEST(TextIsBlank, UnicodeWhiteSpace) {
    EXPECT_TRUE(text_is_blank(" \t\xC2\xA0\xE3\x80\x80"));
    EXPECT_FALSE(text_is_blank(""));
    EXPECT_FALSE(text_is_blank(" a"));
}

} // namespace
} // namespace quorvane::core::text_edit::layout
