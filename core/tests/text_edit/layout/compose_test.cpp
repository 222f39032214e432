#include "core/src/text_edit/layout/compose.hpp"

#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/tests/text_edit/layout/standard_style.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane::core::text_edit::layout {
namespace {

// Courier at size 10: every character 6 units wide, no spacing.
TextStyle courier() {
    return testing::standard_style("Courier");
}

LayoutModel model_of(std::u32string text, ParagraphFormat format = {}) {
    LayoutModel model;
    model.styles.push_back(courier());
    std::size_t paragraphs = 1;
    for (const char32_t ch : text) {
        model.glyphs.push_back(LayoutGlyph{.code_point = ch});
        paragraphs += ch == 10 ? 1 : 0;
    }
    model.paragraphs.assign(paragraphs, format);
    return model;
}

std::vector<std::string> line_texts(const ComposedBlock& block) {
    std::vector<std::string> texts;
    for (const ComposedLine& line : block.lines) {
        std::string text;
        for (const ComposedRun& run : line.runs) {
            text += run.text;
        }
        texts.push_back(text);
    }
    return texts;
}

BlockFrame frame_of(float width, std::uint8_t alignment = 0) {
    BlockFrame frame;
    frame.width = width;
    frame.alignment = alignment;
    return frame;
}

TEST(ListLabel, NumberingStyles) {
    EXPECT_EQ(list_label(1, 0, 3), "3.");
    EXPECT_EQ(list_label(1, 1, 1), "a.");
    EXPECT_EQ(list_label(1, 1, 27), "aa.");
    EXPECT_EQ(list_label(1, 1, 702), "zz.");
    EXPECT_EQ(list_label(1, 1, 703), "aaa.");
    EXPECT_EQ(list_label(1, 2, 4), "iv.");
    EXPECT_EQ(list_label(1, 2, 3999), "mmmcmxcix.");
    EXPECT_EQ(list_label(1, 2, 4000), "4000.");
    EXPECT_EQ(list_label(1, 3, 5), "5.");
    EXPECT_EQ(list_label(0, 1, 1), "\xE2\x97\xA6");
    EXPECT_EQ(list_label(0, 11, 1), "\xE2\x96\xAA"); // levels above 8 are level 8
}

TEST(ComposeParagraphLines, EmptyModel) {
    LayoutModel model;
    const ComposedBlock block = compose_paragraph_lines(model, frame_of(100));
    EXPECT_TRUE(block.lines.empty());
    EXPECT_TRUE(std::isinf(block.bounds.min_x));
    EXPECT_EQ(block.top, 0);
    EXPECT_FALSE(block.overflow);
    BlockFrame negative = frame_of(100);
    negative.max_height = -1;
    EXPECT_TRUE(compose_paragraph_lines(model, negative).overflow);
}

TEST(ComposeParagraphLines, GreedyBreaksAndTrailingSpaces) {
    // 60 units hold ten characters.
    const LayoutModel model = model_of(U"aaaa bbbb cccc dd");
    const ComposedBlock block = compose_paragraph_lines(model, frame_of(60));
    EXPECT_EQ(line_texts(block), (std::vector<std::string>{"aaaa bbbb ", "cccc dd"}));
    EXPECT_FLOAT_EQ(block.lines[0].width, 54);
    EXPECT_FLOAT_EQ(block.lines[1].baseline, -12); // 1.2 × the size
    EXPECT_TRUE(block.lines[1].last_of_paragraph);
}

TEST(ComposeParagraphLines, LongWordsBreakBetweenClusters) {
    const LayoutModel model = model_of(U"abcdefghijkl\u0301mn");
    const ComposedBlock block = compose_paragraph_lines(model, frame_of(30));
    EXPECT_EQ(line_texts(block), (std::vector<std::string>{"abcde", "fghij", "kl\xCC\x81mn"}));
}

TEST(ComposeParagraphLines, JustifiesAllButLastAndForcedLines) {
    const LayoutModel model = model_of(U"aa bb\u2028cc dd ee ff gg");
    const ComposedBlock block = compose_paragraph_lines(model, frame_of(60, 3));
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(block.lines[0].justify_extra, 0); // ends at the line separator
    EXPECT_GT(block.lines[1].justify_extra, 0);
    EXPECT_NEAR(block.lines[1].width, 60, 1e-3);
    EXPECT_EQ(block.lines[2].justify_extra, 0);
    // Courier's space takes word spacing: the run carries it, no adjustment.
    EXPECT_GT(block.lines[1].runs[0].word_spacing, 0);
    EXPECT_TRUE(block.lines[1].runs[0].adjustments.empty());
}

TEST(ComposeParagraphLines, CentredLinesOverhangBothSides) {
    const LayoutModel model = model_of(U"abcdefghij");
    const ComposedBlock centred = compose_paragraph_lines(model, frame_of(100, 1));
    EXPECT_FLOAT_EQ(centred.lines[0].x, 20);
    const ComposedBlock right = compose_paragraph_lines(model, frame_of(100, 2));
    EXPECT_FLOAT_EQ(right.lines[0].x, 40);
}

TEST(ComposeParagraphLines, SoftHyphenShowsOnlyAtABreak) {
    const LayoutModel model = model_of(U"abcd\u00ADefgh");
    const ComposedBlock wide = compose_paragraph_lines(model, frame_of(100));
    ASSERT_EQ(wide.lines.size(), 1u);
    EXPECT_FALSE(wide.lines[0].hyphen);
    const ComposedBlock narrow = compose_paragraph_lines(model, frame_of(35));
    ASSERT_EQ(narrow.lines.size(), 2u);
    ASSERT_TRUE(narrow.lines[0].hyphen);
    EXPECT_EQ(narrow.lines[0].hyphen->text, "-");
    EXPECT_FLOAT_EQ(narrow.lines[0].width, 30);
}

TEST(ComposeParagraphLines, ListsAndParagraphSpacing) {
    ParagraphFormat item;
    item.list_kind = 1;
    item.space_before = 3;
    LayoutModel model = model_of(U"one\ntwo\nplain\nthree", item);
    model.paragraphs[2].list_kind = 2;
    const ComposedBlock block = compose_paragraph_lines(model, frame_of(200));
    ASSERT_EQ(block.lines.size(), 4u);
    EXPECT_EQ(block.lines[0].label->text, "1.");
    EXPECT_EQ(block.lines[1].label->text, "2.");
    EXPECT_FALSE(block.lines[2].label);
    EXPECT_EQ(block.lines[3].label->text, "1.");
    EXPECT_FLOAT_EQ(block.lines[0].baseline, -3);
    EXPECT_FLOAT_EQ(block.lines[1].baseline, -3 - 3 - 12);
    // After the label "1." (12 units) and a gap of 0.35 × the size.
    EXPECT_FLOAT_EQ(block.lines[0].x, 15.5f);
}

TEST(ComposeParagraphLines, EmptyParagraphAndOverflow) {
    LayoutModel model = model_of(U"ab\n\ncd");
    BlockFrame frame = frame_of(100);
    const ComposedBlock block = compose_paragraph_lines(model, frame);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_TRUE(block.lines[1].runs.empty());
    EXPECT_EQ(block.lines[1].first_glyph, block.lines[1].end_glyph);
    frame.max_height = 20;
    EXPECT_TRUE(compose_paragraph_lines(model, frame).overflow);
    EXPECT_FALSE(fits_at_scale(model, frame, 1));
    frame.max_height = 40;
    EXPECT_FALSE(compose_paragraph_lines(model, frame).overflow);
    EXPECT_TRUE(fits_at_scale(model, frame, 0.5f));
}

} // namespace
} // namespace quorvane::core::text_edit::layout
