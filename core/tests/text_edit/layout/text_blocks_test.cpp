#include "core/src/text_edit/layout/text_blocks.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

using testing::text_run;

struct Line {
    std::string text;
    float x;
    float y;
    float size = 10;
};

std::vector<InterpretedRun> runs_of(const std::vector<Line>& lines) {
    std::vector<InterpretedRun> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        runs.push_back(text_run(lines[i].text, lines[i].x, lines[i].y, lines[i].size));
        runs.back().text_object = i;
    }
    return runs;
}

// Lines per block, in block order.
std::vector<std::size_t> shape(const std::vector<TextBlock>& blocks) {
    std::vector<std::size_t> out;
    for (const TextBlock& block : blocks) {
        out.push_back(block.lines.size());
    }
    return out;
}

TEST(TextBlocks, OneLineIsOneLeftBlockOfItsExtent) {
    const auto runs = runs_of({{"Hello world", 72, 700}});
    const auto blocks = build_text_blocks(runs);
    ASSERT_EQ(shape(blocks), std::vector<std::size_t>{1});
    EXPECT_EQ(blocks[0].alignment, 0);
    EXPECT_FLOAT_EQ(blocks[0].width, 55);
    EXPECT_FLOAT_EQ(blocks[0].line_spacing, 0);
    // Ascent 700 and descent −200 of size 10 around the baseline.
    EXPECT_FLOAT_EQ(blocks[0].bounds[1], 698);
    EXPECT_FLOAT_EQ(blocks[0].bounds[3], 707);
    EXPECT_EQ(blocks[0].lines[0].segments, (std::vector<BlockSegment>{{0, 0, 11}}));
}

TEST(TextBlocks, LinesJoinByGapSizeAndSpacing) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<std::size_t> expected;
    };
    const std::string a = "some words on a line";
    const std::vector<Case> cases{
        {"gap of 14 at size 12 joins", {{a, 72, 700, 12}, {a, 72, 686, 12}}, {2}},
        {"gap above 1.75 sizes opens a block", {{a, 72, 700, 12}, {a, 72, 678, 12}}, {1, 1}},
        {"third line 14.5 below joins", {{a, 72, 700, 12}, {a, 72, 686, 12}, {a, 72, 671.5F, 12}}, {3}},
        {"third line 16 below opens", {{a, 72, 700, 12}, {a, 72, 686, 12}, {a, 72, 670, 12}}, {2, 1}},
        {"size 12 after 14 opens", {{a, 72, 700, 14}, {a, 72, 684, 12}}, {1, 1}},
        {"no horizontal overlap", {{a, 72, 700}, {a, 400, 688}}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape(build_text_blocks(runs_of(c.lines))), c.expected) << c.name;
    }
}

TEST(TextBlocks, ColumnsSideBySideStayApart) {
    std::vector<Line> lines;
    for (int i = 0; i < 4; ++i) {
        lines.push_back({"left column text here", 72, 700 - 12.0F * i});
        lines.push_back({"right column words go", 300, 700 - 12.0F * i});
    }
    const auto runs = runs_of(lines);
    const auto blocks = build_text_blocks(runs);
    ASSERT_EQ(shape(blocks), (std::vector<std::size_t>{4, 4}));
    for (const BlockLine& line : blocks[0].lines) {
        EXPECT_EQ(runs[line.segments[0].run].glyphs[0].position[0], 72);
    }
}

TEST(TextBlocks, JustifiedParagraphEndsAtItsShortLastLine) {
    const std::string full = "justified text that runs to the margin";
    const auto blocks = build_text_blocks(runs_of({
        {full, 72, 700},
        {full, 72, 688},
        {full, 72, 676},
        {"short end", 72, 664},
        {full, 72, 652},
    }));
    ASSERT_EQ(shape(blocks), (std::vector<std::size_t>{4, 1}));
    EXPECT_EQ(blocks[0].alignment, 3);
    EXPECT_FLOAT_EQ(blocks[0].line_spacing, 12);
}

TEST(TextBlocks, AlignmentAndIndentOfFinishedBlocks) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::uint8_t alignment;
        float indent;
        float width;
    };
    const std::vector<Case> cases{
        // Both end at x = 172; the second starts 20 further right.
        {"right", {{"twenty characters ok", 72, 700}, {"sixteen chars ok", 92, 688}}, 2, 0, 100},
        // Centres at 122; starts 72, 82, 77.
        {"centred",
         {{"twenty characters ok", 72, 700}, {"sixteen chars ok", 82, 688}, {"eighteen chars ok!", 77, 676}},
         1,
         0,
         100},
        {"first line indent",
         {{"indented first line here", 90, 700}, {"then the rest of it", 72, 688}, {"which is left", 72, 676}},
         0,
         18,
         138},
    };
    for (const Case& c : cases) {
        const auto blocks = build_text_blocks(runs_of(c.lines));
        ASSERT_EQ(blocks.size(), 1U) << c.name;
        EXPECT_EQ(blocks[0].alignment, c.alignment) << c.name;
        EXPECT_FLOAT_EQ(blocks[0].first_line_indent, c.indent) << c.name;
        EXPECT_FLOAT_EQ(blocks[0].width, c.width) << c.name;
    }
}

TEST(TextBlocks, ProgramBlockMarksDecideAlone) {
    // Size 10 then 20 would never join, but both lines carry the same mark.
    auto runs = runs_of({{"marked heading", 72, 700}, {"marked body", 72, 670, 20}, {"other", 72, 640, 20}});
    runs[0].block_id = 5;
    runs[1].block_id = 5;
    EXPECT_EQ(shape(build_text_blocks(runs)), (std::vector<std::size_t>{2, 1}));
}

TEST(TextBlocks, BulletsNeverContinueABlock) {
    const std::string line = "a line of ordinary text here";
    const auto bulleted = build_text_blocks(runs_of({{line, 72, 700}, {line, 72, 688}, {"\xE2\x80\xA2 item", 72, 676}}));
    EXPECT_EQ(shape(bulleted), (std::vector<std::size_t>{2, 1}));
    // "2." continues a block only after a line that reached its right edge.
    const auto numbered = build_text_blocks(
        runs_of({{line, 72, 700}, {line, 72, 688}, {"2. next point of it all", 72, 676}}));
    EXPECT_EQ(shape(numbered), (std::vector<std::size_t>{3}));
}

TEST(TextBlocks, RunDrawnTwiceIsAnOverprintOfTheLine) {
    auto runs = runs_of({{"Bold", 72, 700}});
    runs.push_back(text_run("Bold", 72.3F, 700, 10, runs[0].style.font)); // the same font object
    const auto blocks = build_text_blocks(runs);
    ASSERT_EQ(shape(blocks), std::vector<std::size_t>{1});
    EXPECT_EQ(blocks[0].lines[0].overprint_segments, (std::vector<OverprintSegment>{{0, 4, 1, 0}}));
}

TEST(TextBlocks, FormVerdicts) {
    const ReachableFromOtherPage elsewhere = [](pdf::ObjectId, pdf::ObjectId) { return true; };
    const ReachableFromOtherPage here_only = [](pdf::ObjectId, pdf::ObjectId) { return false; };
    EXPECT_EQ(form_xobject_verdict(elsewhere, 1, {10, 0}, {3, 0})->kind, BlockLockKind::Shared);
    EXPECT_EQ(form_xobject_verdict(here_only, 2, {10, 0}, {3, 0})->kind, BlockLockKind::Repeated);
    EXPECT_FALSE(form_xobject_verdict(here_only, 1, {10, 0}, {3, 0}).has_value());
}

} // namespace
} // namespace quorvane::core::text_edit::layout
