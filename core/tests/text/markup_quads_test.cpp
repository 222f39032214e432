#include "core/src/text/markup_quads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvane::core::text {
namespace {

// Lines of characters 10 wide and 12 high, left to right, one line every 20
// units down; `control` puts a tab at the given place.
PageText lines_of(std::vector<std::size_t> lengths) {
    PageText text;
    for (std::size_t l = 0; l < lengths.size(); ++l) {
        PageTextLine line;
        line.start = text.chars.size();
        for (std::size_t i = 0; i < lengths[l]; ++i) {
            PageTextChar c;
            const float x = 10.0F * static_cast<float>(i);
            const float y = 20.0F * static_cast<float>(l);
            c.box = TextBox{x, y, x + 10, y + 12};
            c.line = l;
            c.code_point = U'a';
            text.chars.push_back(c);
        }
        line.end = text.chars.size();
        text.lines.push_back(line);
    }
    return text;
}

TEST(PageTextRangeQuads, OneQuadPerLineCoveringTheSelectedPart) {
    const PageText text = lines_of({5, 5, 5});
    const auto quads = page_text_range_quads(text, 3, 12);
    ASSERT_EQ(quads.size(), 3U);
    EXPECT_EQ(quads[0], (Quad{{{30, 0}, {50, 0}, {30, 12}, {50, 12}}}));
    EXPECT_EQ(quads[1], (Quad{{{0, 20}, {50, 20}, {0, 32}, {50, 32}}}));
    EXPECT_EQ(quads[2], (Quad{{{0, 40}, {20, 40}, {0, 52}, {20, 52}}}));
}

TEST(PageTextRangeQuads, RangesAreCutToTheText) {
    const PageText text = lines_of({4});
    EXPECT_EQ(page_text_range_quads(text, 2, 100).size(), 1U);
    EXPECT_TRUE(page_text_range_quads(text, 4, 9).empty());
    EXPECT_TRUE(page_text_range_quads(text, 3, 3).empty());
}

TEST(PageTextRangeQuads, LinesWithoutDrawnPrintableCharactersGiveNothing) {
    PageText text = lines_of({3, 3});
    text.chars[3].code_point = U'\t';
    text.chars[4].code_point = 0x85;
    text.chars[5].box = TextBox{10, 20, 10, 32}; // no width
    const auto quads = page_text_range_quads(text, 0, 6);
    ASSERT_EQ(quads.size(), 1U);
}

TEST(PageTextRangeQuads, VerticalTextReadDownwardsStartsAtItsTopCorner) {
    PageText text;
    PageTextLine line;
    for (int i = 0; i < 3; ++i) {
        PageTextChar c;
        c.box = TextBox{0, 100.0F - 10.0F * static_cast<float>(i) - 10, 10, 100.0F - 10.0F * static_cast<float>(i)};
        c.code_point = U'x';
        text.chars.push_back(c);
    }
    line.end = 3;
    text.lines.push_back(line);
    const auto quads = page_text_range_quads(text, 0, 3);
    ASSERT_EQ(quads.size(), 1U);
    // Centres go from y 95 to y 75: direction 3; its first corner is (min x, max y).
    EXPECT_EQ(quads[0][0], (std::array<float, 2>{0, 100}));
    EXPECT_EQ(quads[0][1], (std::array<float, 2>{0, 70}));
}

TEST(QuadBounds, SkipsCoordinatesThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quad quad{{{1, 2}, {nan, 8}, {5, nan}, {-3, 4}}};
    EXPECT_EQ(quad_bounds(quad), (std::array<float, 4>{-3, 2, 5, 8}));
}

} // namespace
} // namespace quorvane::core::text
