#include "core/src/text_edit/layout/block_layout.hpp"
#include "core/src/text_edit/layout/edit.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

using testing::text_run;

std::u32string layout_text(const LayoutModel& model) {
    std::u32string out;
    for (const LayoutGlyph& glyph : model.glyphs) {
        out.push_back(glyph.code_point);
    }
    return out;
}

TEST(BlockLayout, PageDirectionAngleOnTurnedPages) {
    struct Case {
        std::uint8_t rotation;
        std::array<float, 2> x_axis;
        float angle;
    };
    const std::vector<Case> cases{
        {0, {1, 0}, 0}, {1, {1, 0}, -90}, {2, {1, 0}, 180}, {3, {1, 0}, 90}, {0, {0, 1}, 90}, {0, {-1, 0}, 180},
    };
    for (const Case& c : cases) {
        const ViewPlacement placement{{0, 0, 600, 800}, 1.5F, c.rotation};
        EXPECT_NEAR(page_direction_angle(placement, {100, 100}, c.x_axis, {0, 1}), c.angle, 1e-3)
            << int(c.rotation);
    }
}

TEST(BlockLayout, FormLocksFold) {
    std::vector<InterpretedRun> runs{text_run("a", 0, 0), text_run("b", 0, 0), text_run("c", 0, 0)};
    FormLocks locks;
    EXPECT_FALSE(merge_form_lock(std::nullopt, locks, runs, 0).has_value());
    runs[1].form_xobject = pdf::ObjectId{10, 0};
    // A form the page has no verdict for counts as shared.
    EXPECT_EQ(form_lock_of_run(locks, runs, 1)->kind, BlockLockKind::Shared);
    locks.emplace(pdf::ObjectId{10, 0}, BlockLockReason{BlockLockKind::Repeated});
    locks.emplace(pdf::ObjectId{11, 0}, BlockLockReason{BlockLockKind::Shared});
    runs[2].form_xobject = pdf::ObjectId{11, 0};
    const auto first = form_lock_of_run(locks, runs, 1);
    EXPECT_EQ(first->kind, BlockLockKind::Repeated);
    EXPECT_EQ(merge_form_lock(first, locks, runs, 0)->kind, BlockLockKind::Repeated);
    EXPECT_EQ(merge_form_lock(first, locks, runs, 2)->kind, BlockLockKind::Shared);
    EXPECT_FALSE(form_lock_of_run(locks, runs, 7).has_value());
}

TextBlock one_line_block(const InterpretedRun& run, std::size_t index = 0) {
    TextBlock block;
    BlockLine line;
    line.segments.push_back(BlockSegment{index, 0, run.glyphs.size()});
    line.origin = run.glyphs[0].position;
    line.extent = run.glyphs.back().position[0] + run.glyphs.back().advance - run.glyphs[0].position[0];
    block.lines.push_back(line);
    block.width = line.extent;
    return block;
}

TEST(BlockLayout, SpaceWidthsAreCorrectedOnlyForSmallDifferences) {
    // Size 10: the natural space is 5 wide and the effective size 10.
    struct Case {
        float gap;
        float extra;
    };
    for (const Case& c : {Case{5.3F, 0.3F}, Case{5.05F, 0}, Case{6, 0}}) {
        InterpretedRun run = text_run("a b c", 0, 0);
        for (std::size_t i = 2; i < run.glyphs.size(); ++i) {
            run.glyphs[i].position[0] += (c.gap - 5) * static_cast<float>(i / 2);
        }
        const std::vector<InterpretedRun> runs{run};
        const auto layout = build_block_layout(one_line_block(run), runs);
        ASSERT_TRUE(layout.has_value());
        for (const LayoutGlyph& glyph : layout->model.glyphs) {
            EXPECT_NEAR(layout->model.styles[glyph.style].space_extra, c.extra, 1e-4) << c.gap;
        }
        // Restyled letters keep the advance they had on the page.
        ASSERT_TRUE(layout->model.glyphs[0].source_advance.has_value());
        EXPECT_FLOAT_EQ(*layout->model.glyphs[0].source_advance, 5);
    }
}

TEST(BlockLayout, InferredFrameFollowsTheBlock) {
    const std::vector<InterpretedRun> runs{text_run("first line", 90, 700), text_run("second", 72, 688)};
    TextBlock block;
    block.lines = {
        BlockLine{{{0, 0, 10}}, {}, {90, 700}, 50},
        BlockLine{{{1, 0, 6}}, {}, {72, 688}, 30},
    };
    block.width = 68;
    block.first_line_indent = 18;
    block.line_spacing = 12;
    const auto layout = build_block_layout(block, runs);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->frame.origin, (std::array<float, 2>{72, 700}));
    EXPECT_FLOAT_EQ(layout->frame.reference_size, 10);
    EXPECT_EQ(layout->frame.restored, 0);
    EXPECT_EQ(layout->shrink_to_fit, 0U);
    // "first line" (50) after an indent of 18 fits in 68: nothing is wider.
    EXPECT_FLOAT_EQ(layout->frame.width, 68);
}

// A block of source lines: each line one run, `extent` its page width.
TextBlock lines_block(const std::vector<InterpretedRun>& runs, float width) {
    TextBlock block;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        block.lines.push_back(BlockLine{
            {{i, 0, runs[i].glyphs.size()}},
            {},
            runs[i].glyphs[0].position,
            5.0F * static_cast<float>(runs[i].glyphs.size())});
    }
    block.width = width;
    block.line_spacing = 12;
    return block;
}

TEST(BlockLayout, ShortLineBeforeAFittingWordEndsByForce) {
    // Lines 1 and 2 are 100 wide; line 2 is short although "next" (20) would fit.
    const std::vector<InterpretedRun> runs{
        text_run("aaaaaaaaaaaaaaaaaaaa", 0, 700), text_run("short", 0, 688), text_run("next words", 0, 676)};
    const auto layout = build_block_layout(lines_block(runs, 100), runs);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout_text(layout->model), U"aaaaaaaaaaaaaaaaaaaa short\u2028next words");
}

TEST(BlockLayout, MeasuredAdvancesFollowTheGlyphsThroughSourceBreakKeeping) {
    // Blocks whose short lines become line breaks while the layout is
    // inferred, or afterwards while the source breaks are kept.
    struct Case {
        const char* name;
        std::vector<InterpretedRun> runs;
        float width;
    };
    const std::vector<Case> cases{
        {"forced while inferring",
         {text_run("aaaaaaaaaaaaaaaaaaaa", 0, 700),
          text_run("short", 0, 688),
          text_run("next words", 0, 676)},
         100},
        {"short lines in a wide block",
         {text_run("first", 0, 700),
          text_run("second line", 0, 688),
          text_run("x", 0, 676),
          text_run("the last line of all", 0, 664)},
         400},
        // 90 wide, and the next word (5) after a space (5) would just fit:
        // too close to the edge to end by force, so only composing finds it.
        {"near the edge", {text_run("aaaaaaaaaaaaaaaaaa", 0, 700), text_run("b c", 0, 688)}, 100},
        {"hyphen near the edge",
         {text_run("aaaaaaaaaaaaaaaaa-", 0, 700), text_run("bb cc", 0, 688)},
         100},
    };
    for (const Case& c : cases) {
        const TextBlock block = lines_block(c.runs, c.width);
        MeasurementCache cache;
        std::vector<float> advances{1, 2, 3}; // emptied or replaced
        auto with = build_block_layout(block, c.runs, &cache, &advances);
        auto without = build_block_layout(block, c.runs);
        ASSERT_TRUE(with.has_value() && without.has_value()) << c.name;
        ASSERT_EQ(advances.size(), with->model.glyphs.size()) << c.name;
        keep_source_line_breaks(*with, block.lines.size(), &cache, &advances);
        keep_source_line_breaks(*without, block.lines.size());
        // The same line breaks as when every glyph is measured again ...
        EXPECT_EQ(layout_text(with->model), layout_text(without->model)) << c.name;
        EXPECT_NE(layout_text(with->model).find(U'\u2028'), std::u32string::npos) << c.name;
        // ... and the advances still those of the glyphs they stand beside.
        ASSERT_EQ(advances.size(), with->model.glyphs.size()) << c.name;
        for (std::size_t i = 0; i < advances.size(); ++i) {
            const MeasureContext fresh{with->model.glyphs, with->model.styles, nullptr};
            EXPECT_FLOAT_EQ(advances[i], measure_glyph_cached(fresh, i).advance)
                << c.name << " " << i;
        }
    }
}

TEST(BlockLayout, DegenerateBlockHasNoLayout) {
    std::vector<InterpretedRun> runs{text_run("abc", 0, 0)};
    runs[0].matrix = {0, 0, 0, 0};
    EXPECT_FALSE(build_block_layout(one_line_block(runs[0]), runs).has_value());
    EXPECT_FALSE(compute_block_frame(one_line_block(runs[0]), runs).has_value());
}

TEST(BlockLayout, SavedLayoutIsRestored) {
    auto saved = std::make_shared<SavedBlockLayout>();
    saved->paragraphs = {SavedParagraph{}, SavedParagraph{.left_indent = 12}};
    saved->fit_scale = 0.8F;
    saved->fit_allowed = 1;
    saved->width = 500;
    saved->origin = {72, 700};
    saved->alignment = 0;
    std::vector<InterpretedRun> runs{text_run("one", 72, 700), text_run("two", 72, 688)};
    for (std::uint64_t i = 0; i < 2; ++i) {
        runs[i].saved_layout = saved;
        runs[i].paragraph_index = i;
    }
    TextBlock block;
    block.lines = {BlockLine{{{0, 0, 3}}, {}, {72, 700}, 15}, BlockLine{{{1, 0, 3}}, {}, {72, 688}, 15}};
    const auto layout = build_block_layout(block, runs);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->frame.restored, 1);
    EXPECT_EQ(layout->shrink_to_fit, 1U);
    EXPECT_FLOAT_EQ(layout->fit_scale, 0.8F);
    EXPECT_FLOAT_EQ(layout->model.styles[0].matrix[0], 1.25F);
    EXPECT_EQ(layout_text(layout->model), U"one\ntwo");
    EXPECT_FLOAT_EQ(layout->model.paragraphs[1].left_indent, 12);
    // Without leave to fit, the same block keeps its sizes.
    saved->fit_allowed = 0;
    const auto unscaled = build_block_layout(block, runs);
    ASSERT_TRUE(unscaled.has_value());
    EXPECT_EQ(unscaled->shrink_to_fit, 0U);
    EXPECT_FLOAT_EQ(unscaled->model.styles[0].matrix[0], 1);
}

} // namespace
} // namespace quorvane::core::text_edit::layout
