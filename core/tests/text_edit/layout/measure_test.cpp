#include "core/src/text_edit/layout/measure.hpp"

#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/tests/text_edit/layout/standard_style.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

TextStyle helvetica_style() {
    TextStyle style = testing::standard_style("Helvetica");
    style.char_spacing = 1;
    style.word_spacing = 3;
    style.space_extra = 0.5f;
    return style;
}

TEST(MeasureCharAdvance, PdfAdvanceRule) {
    const TextStyle style = helvetica_style();
    const Measurement a = measure_char_advance(style, U'A');
    EXPECT_FLOAT_EQ(a.advance, 10 * 0.667f + 1);
    EXPECT_FALSE(a.takes_word_spacing);
    const Measurement space = measure_char_advance(style, U' ');
    EXPECT_TRUE(space.takes_word_spacing);
    EXPECT_FLOAT_EQ(space.advance, 10 * 0.278f + 1 + 3 + 0.5f);
    for (const char32_t zero : {U'\n', U'\u2028', U'\u00AD'}) {
        EXPECT_EQ(measure_char_advance(style, zero).advance, 0);
        EXPECT_FALSE(measure_char_advance(style, zero).takes_word_spacing);
    }
    EXPECT_FLOAT_EQ(measure_char_advance(style, U'\u4E00').advance, 10 * 0.5f + 1); // not encodable
}

TEST(MeasureCharAdvance, DegenerateMatrix) {
    TextStyle style = helvetica_style();
    style.matrix = {0, 0, 0, 0};
    style.horizontal_scale = 0.5f;
    style.font_size = -8;
    const StyleMetrics metrics = style_metrics(style);
    EXPECT_EQ(metrics.horizontal_factor, 0.5f);
    EXPECT_EQ(metrics.effective_size, 8);
    EXPECT_EQ(metrics.rise_offset, 0);
}

TEST(MeasureGlyphCached, SourceAdvanceWinsExceptForSpaces) {
    const std::vector<TextStyle> styles{helvetica_style()};
    std::vector<LayoutGlyph> glyphs(4);
    glyphs[0].code_point = U'A';
    glyphs[0].source_advance = 42;
    glyphs[1].code_point = U' ';
    glyphs[1].source_advance = 42;
    glyphs[2].code_point = U'B';
    glyphs[2].source_advance = std::numeric_limits<float>::infinity();
    glyphs[3].code_point = U'A';
    MeasurementCache cache;
    const MeasureContext context{glyphs, styles, &cache};
    EXPECT_EQ(measure_glyph_cached(context, 0).advance, 42);
    EXPECT_NE(measure_glyph_cached(context, 1).advance, 42);
    EXPECT_FLOAT_EQ(
        measure_glyph_cached(context, 2).advance, measure_char_advance(styles[0], U'B').advance);
    EXPECT_FLOAT_EQ(
        measure_glyph_cached(context, 3).advance, measure_char_advance(styles[0], U'A').advance);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(
        measure_glyph_cached(context, 99).takes_word_spacing); // past the end: a space of style 0
}

// One cache serves models in turn: its measurements must equal uncached ones
// whatever the styles share (the font) or not (spacing, scale, no font), for
// ASCII and other characters, before and after it forgets a model's styles.
TEST(MeasureGlyphCached, OneCacheAcrossModelsMeasuresAsWithoutIt) {
    const TextStyle base = helvetica_style();
    TextStyle wider = base;
    wider.word_spacing = 7;
    wider.char_spacing = -0.5f;
    wider.horizontal_scale = 0.8f;
    TextStyle other = testing::standard_style("Times-Roman");
    other.space_extra = 2;
    TextStyle fontless;
    fontless.font_size = 12;
    const std::vector<std::vector<TextStyle>> models{
        {base, wider, other, fontless}, {other, fontless, wider, base}};
    const char32_t characters[] = {
        U'A', U' ', U'\n', U'\t', U'-', U'\u00E9', U'\u2028', U'\u00AD', U'\u4E00', U'\u00A0'};
    MeasurementCache cache;
    for (const std::vector<TextStyle>& styles : models) {
        cache.forget_styles();
        std::vector<LayoutGlyph> glyphs;
        for (int round = 0; round < 2; ++round) { // the second round is served by the cache
            for (std::uint64_t s = 0; s < styles.size(); ++s) {
                for (const char32_t c : characters) {
                    LayoutGlyph glyph;
                    glyph.style = s;
                    glyph.code_point = c;
                    glyphs.push_back(glyph);
                }
            }
        }
        const MeasureContext context{glyphs, styles, &cache};
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Measurement cached = measure_glyph_cached(context, i);
            const Measurement plain =
                measure_char_advance(styles[glyphs[i].style], glyphs[i].code_point);
            EXPECT_EQ(cached.advance, plain.advance) << i;
            EXPECT_EQ(cached.horizontal_factor, plain.horizontal_factor) << i;
            EXPECT_EQ(cached.takes_word_spacing, plain.takes_word_spacing) << i;
        }
        EXPECT_EQ(cache.size(), styles.size() * std::size(characters));
    }
}

TEST(ExtendBoundsWithSpan, DefaultsForFontsWithoutMetrics) {
    TextStyle style;
    style.font_size = 10;
    Bounds bounds{100, 100, -100, -100};
    extend_bounds_with_span(bounds, LayoutToPage{}, style, 0, 20, 0);
    EXPECT_FLOAT_EQ(bounds.min_y, -2.5f);
    EXPECT_FLOAT_EQ(bounds.max_y, 7.5f);
    EXPECT_FLOAT_EQ(bounds.min_x, 0);
    EXPECT_FLOAT_EQ(bounds.max_x, 20);
}

} // namespace
} // namespace quorvane::core::text_edit::layout
