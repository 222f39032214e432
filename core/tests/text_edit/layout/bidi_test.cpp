#include "core/src/text_edit/layout/bidi.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

std::vector<LayoutGlyph> glyphs_of(std::u32string_view text) {
    std::vector<LayoutGlyph> glyphs;
    for (const char32_t ch : text) {
        LayoutGlyph glyph;
        glyph.code_point = ch;
        glyphs.push_back(glyph);
    }
    return glyphs;
}

std::u32string shown(const std::vector<std::pair<std::uint64_t, char32_t>>& order) {
    std::u32string out;
    for (const auto& [index, ch] : order) {
        out += ch;
    }
    return out;
}

std::vector<std::uint64_t> indices(const std::vector<std::pair<std::uint64_t, char32_t>>& order) {
    std::vector<std::uint64_t> out;
    for (const auto& [index, ch] : order) {
        out.push_back(index);
    }
    return out;
}

TEST(ReorderGlyphsBidi, VisualOrderCases) {
    struct Case {
        const char* name;
        std::u32string text;
        bool rtl;
        std::u32string visual;
    };
    const Case cases[] = {
        {"latin unchanged", U"Hello world", false, U"Hello world"},
        {"hebrew word", U"אבג", false, U"גבא"},
        {"brackets inside a span are mirrored", U"א(ב)ג", false, U"ג(ב)א"},
        {"brackets at the edge stay outside", U"(א)", false, U"(א)"},
        {"number kept in reading order", U"אב 12.5 גד", false, U"דג 12.5 בא"},
        {"number run ends before a trailing separator", U"א 12.ב", false, U"ב.12 א"},
        {"comma between letters is reversed", U"א,ב", false, U"ב,א"},
        {"comma between digits stays", U"א 1,2 ב", false, U"ב 1,2 א"},
        {"numbers after the last letter stay outside the span", U"א 1,2", false, U"א 1,2"},
        {"latin words in a right-to-left paragraph", U"abc def", true, U"abc def"},
        {"latin inside hebrew, right to left", U"אב abc def גד", true, U"דג abc def בא"},
        {"line feed splits", U"אב\nגד", false, U"בא\nדג"},
        {"leading and trailing spaces keep their places", U" אב ", false, U" בא "},
    };
    for (const Case& c : cases) {
        const auto order = reorder_glyphs_bidi(glyphs_of(c.text), c.rtl);
        EXPECT_EQ(shown(order), c.visual) << c.name;
    }
}

TEST(ReorderGlyphsBidi, MirroredBracketIndices) {
    const auto order = reorder_glyphs_bidi(glyphs_of(U"א(ב)ג"), false);
    EXPECT_EQ(indices(order), (std::vector<std::uint64_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(order[1].second, U'(');
    EXPECT_EQ(order[3].second, U')');
}

TEST(ReorderGlyphsBidi, GlyphsOfOneSourceGlyphMoveTogether) {
    // Two letters read from one page glyph (a ligature) and a third letter.
    std::vector<LayoutGlyph> glyphs = glyphs_of(U"אבג");
    for (std::size_t i = 0; i < 2; ++i) {
        glyphs[i].source_line = 0;
        glyphs[i].source_run = 3;
        glyphs[i].source_glyph = 7;
    }
    const auto order = reorder_glyphs_bidi(glyphs, false);
    EXPECT_EQ(indices(order), (std::vector<std::uint64_t>{2, 0, 1}));
}

TEST(NumericSubRuns, SeparatorsNeverStartOrEndARun) {
    using D = DirectionClass;
    const std::vector<D> classes{D::Separator, D::Number, D::Separator, D::Number, D::Separator,
                                 D::RightToLeft, D::Number};
    EXPECT_EQ(
        numeric_sub_runs(classes, 0, classes.size()),
        (std::vector<std::pair<std::size_t, std::size_t>>{{1, 4}, {6, 7}}));
    EXPECT_EQ(numeric_sub_runs(classes, 2, 3), (std::vector<std::pair<std::size_t, std::size_t>>{}));
}

TEST(ReverseKeepingRanges, KeptRangesStayInOrder) {
    std::vector<std::pair<std::size_t, bool>> out;
    const std::pair<std::size_t, std::size_t> kept[] = {{2, 4}};
    reverse_keeping_ranges(0, 6, kept, out);
    EXPECT_EQ(
        out,
        (std::vector<std::pair<std::size_t, bool>>{{5, true}, {4, true}, {2, false}, {3, false}, {1, true}, {0, true}}));
}

} // namespace
} // namespace quorvane::core::text_edit::layout
