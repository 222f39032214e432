#include "core/src/text_edit/layout/glyph_model.hpp"

#include "core/src/support/utf8.hpp"
#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

using testing::text_run;

// One block line per run, at the run's first glyph.
std::vector<BlockLine> lines_of(const std::vector<InterpretedRun>& runs) {
    std::vector<BlockLine> lines;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        BlockLine line;
        line.segments.push_back(BlockSegment{i, 0, runs[i].glyphs.size()});
        line.origin = runs[i].glyphs.empty() ? std::array<float, 2>{0, 0} : runs[i].glyphs[0].position;
        lines.push_back(line);
    }
    return lines;
}

std::u32string text_of(const LayoutModel& model) {
    std::u32string out;
    for (const LayoutGlyph& glyph : model.glyphs) {
        out.push_back(glyph.code_point);
    }
    return out;
}

GlyphModel infer(const std::vector<InterpretedRun>& runs) {
    auto built = build_glyph_model(lines_of(runs), runs, false, 0);
    EXPECT_TRUE(built.has_value());
    return built ? std::move(*built) : GlyphModel{};
}

TEST(GlyphModel, PenMovesBecomeSpacesOrAdvances) {
    struct Case {
        float b_at;
        std::u32string text;
        float a_advance;
    };
    for (const Case& c : {Case{5.8F, U"ab", 5.8F}, Case{7, U"a b", 5}}) {
        auto run = text_run("ab", 0, 0);
        run.glyphs[1].position = {c.b_at, 0};
        const GlyphModel built = infer({run});
        EXPECT_EQ(text_of(built.model), c.text) << c.b_at;
        EXPECT_FLOAT_EQ(*built.model.glyphs[0].source_advance, c.a_advance) << c.b_at;
        if (c.text.size() == 3) {
            EXPECT_FALSE(built.model.glyphs[1].source_line.has_value());
        }
    }
}

TEST(GlyphModel, TextsBecomeCodePoints) {
    struct Case {
        std::vector<std::string> glyph_texts;
        std::u32string expected;
    };
    const std::vector<Case> cases{
        {{"fi", "x"}, U"fix"},
        {{"", "a"}, U"\uFFFDa"},
        {{"a", "\r", "b"}, U"a b"},
        {{"a", "\t", "b"}, U"a\tb"},
        {{"e", "\xCC\x81", "f"}, U"e\u0301f"},
        {{"c", "o", "\xC2\xAD", "-"}, U"co\u00AD"},
    };
    for (const Case& c : cases) {
        InterpretedRun run = text_run(std::string(c.glyph_texts.size(), 'x'), 0, 0);
        for (std::size_t i = 0; i < c.glyph_texts.size(); ++i) {
            run.glyphs[i].text = c.glyph_texts[i];
        }
        EXPECT_EQ(text_of(infer({run}).model), c.expected) << c.glyph_texts.size();
    }
    // A ligature's second character is mapped to the same run glyph, with no advance.
    InterpretedRun ligature = text_run("x", 0, 0);
    ligature.glyphs[0].text = "fi";
    const GlyphModel built = infer({ligature});
    ASSERT_EQ(built.model.glyphs.size(), 2U);
    EXPECT_EQ(built.model.glyphs[1].source_glyph, 0U);
    EXPECT_FLOAT_EQ(*built.model.glyphs[1].source_advance, 0);
}

TEST(GlyphModel, CombiningMarkIsMeasuredPast) {
    auto run = text_run("xyz", 0, 0);
    run.glyphs[0].text = "e";
    run.glyphs[1].text = "\xCC\x81";
    run.glyphs[1].position = {3, 0};
    run.glyphs[2].text = "f";
    run.glyphs[2].position = {5.5F, 0};
    const GlyphModel built = infer({run});
    EXPECT_EQ(text_of(built.model), U"e\u0301f");
    EXPECT_FLOAT_EQ(*built.model.glyphs[0].source_advance, 5.5F);
}

TEST(GlyphModel, ReplacementTextStandsForItsWholeSequence) {
    auto first = text_run("abc", 0, 0);
    auto second = text_run("de", 0, -12);
    const auto replacement = std::make_shared<const ReplacementText>(ReplacementText{"x", 4});
    for (auto& glyph : first.glyphs) {
        glyph.replacement = replacement;
    }
    second.glyphs[0].replacement = replacement;
    const GlyphModel built = infer({first, second});
    EXPECT_EQ(text_of(built.model), U"x e");
    EXPECT_EQ(built.model.glyphs[0].source_glyph, 0U);
    EXPECT_FLOAT_EQ(*built.model.glyphs[0].source_advance, 15);
}

TEST(GlyphModel, LinesJoinWithASpaceUnlessTheTextSaysOtherwise) {
    struct Case {
        std::string first;
        std::string second;
        std::u32string expected;
    };
    const std::vector<Case> cases{
        {"end", "next", U"end next"},
        {"hy-", "phen", U"hy-phen"},
        {"\xE6\xBC\xA2", "\xE5\xAD\x97", U"\u6F22\u5B57"},
    };
    for (const Case& c : cases) {
        const GlyphModel built = infer({text_run(c.first, 0, 0), text_run(c.second, 0, -12)});
        EXPECT_EQ(text_of(built.model), c.expected) << c.first;
    }
    // A line without segments adds nothing; its start is the count so far.
    const std::vector<InterpretedRun> runs{text_run("ab", 0, 0)};
    std::vector<BlockLine> lines = lines_of(runs);
    lines.push_back(BlockLine{});
    const auto built = build_glyph_model(lines, runs, false, 0);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->line_starts, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(text_of(built->model), U"ab");
}

TEST(GlyphModel, RestoreModeBreaksParagraphsByIndex) {
    std::vector<InterpretedRun> runs;
    const std::uint64_t indices[] = {0, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        runs.push_back(text_run("w" + std::to_string(i), 0, -12.0F * i));
        runs.back().paragraph_index = indices[i];
    }
    const auto built = build_glyph_model(lines_of(runs), runs, true, 5);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(text_of(built->model), U"w0 w1\nw2\n\nw3\n");
    EXPECT_EQ(built->model.paragraphs.size(), 5U);
    // Indices that go back, or reach the saved count, give nothing.
    runs[3].paragraph_index = 0;
    EXPECT_FALSE(build_glyph_model(lines_of(runs), runs, true, 5).has_value());
    runs[3].paragraph_index = 5;
    EXPECT_FALSE(build_glyph_model(lines_of(runs), runs, true, 5).has_value());
}

TEST(GlyphModel, OverprintInARegularFontIsSyntheticBold) {
    for (const bool bold_font : {false, true}) {
        std::vector<InterpretedRun> runs{text_run("Bold", 0, 0, 10, testing::test_font("Sans", bold_font))};
        std::vector<BlockLine> lines = lines_of(runs);
        lines[0].overprint_segments.push_back(OverprintSegment{0, 4, 1, 0});
        const auto built = build_glyph_model(lines, runs, false, 0);
        ASSERT_TRUE(built.has_value());
        ASSERT_EQ(built->model.styles.size(), 1U);
        EXPECT_EQ(built->model.styles[0].synthetic_bold, !bold_font);
    }
}

TEST(GlyphModel, RiseIsMeasuredFromTheLineBaseline) {
    std::vector<InterpretedRun> runs{text_run("x", 0, 0), text_run("2", 5, 3.5F, 6.5F)};
    BlockLine line;
    line.segments = {{0, 0, 1}, {1, 0, 1}};
    const auto built = build_glyph_model(std::vector<BlockLine>{line}, runs, false, 0);
    ASSERT_TRUE(built.has_value());
    ASSERT_EQ(built->model.styles.size(), 2U);
    EXPECT_FLOAT_EQ(built->model.styles[0].rise, 0);
    EXPECT_FLOAT_EQ(built->model.styles[1].rise, 3.5F);
}

TEST(GlyphModel, UnusableFirstRunGivesNothing) {
    std::vector<InterpretedRun> runs{text_run("ab", 0, 0)};
    runs[0].advance_vector = {0, 0};
    EXPECT_FALSE(build_glyph_model(lines_of(runs), runs, false, 0).has_value());
}

} // namespace
} // namespace quorvane::core::text_edit::layout
