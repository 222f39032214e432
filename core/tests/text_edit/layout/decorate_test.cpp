#include "core/src/text_edit/layout/decorate.hpp"

#include "core/src/text_edit/layout/edit.hpp"
#include "core/src/text_edit/layout/glyph_model.hpp"
#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

using testing::text_run;

LayoutModel one_style_model(TextStyle style) {
    LayoutModel model;
    model.styles.push_back(std::move(style));
    model.glyphs.push_back(LayoutGlyph{.source_line = 0, .code_point = U'x'});
    model.paragraphs.push_back(ParagraphFormat{});
    return model;
}

TEST(StyleRecognition, NormalisesTricksIntoAttributes) {
    struct Case {
        const char* name;
        std::array<float, 4> matrix;
        bool italic_font;
        bool marked_italic;
        std::uint8_t render_mode;
        float line_width;
        float rise;
        // expected
        std::array<float, 4> matrix_after;
        bool synthetic_italic;
        bool synthetic_bold;
        std::uint8_t render_mode_after;
        std::uint8_t script;
    };
    const float slant = 0.21255656F;
    const std::vector<Case> cases{
        {"12 degree slant", {1, 0, slant, 1}, false, false, 0, 1, 0, {1, 0, 0, 1}, true, false, 0, 0},
        {"other slant", {1, 0, 0.25F, 1}, false, false, 0, 1, 0, {1, 0, 0.25F, 1}, false, false, 0, 0},
        {"italic font", {1, 0, slant, 1}, true, false, 0, 1, 0, {1, 0, slant, 1}, false, false, 0, 0},
        {"marked italic", {1, 0, slant, 1}, false, true, 0, 1, 0, {1, 0, 0, 1}, true, false, 0, 0},
        {"thin stroke", {1, 0, 0, 1}, false, false, 2, 0.3F, 0, {1, 0, 0, 1}, false, true, 0, 0},
        {"thick stroke", {1, 0, 0, 1}, false, false, 2, 0.7F, 0, {1, 0, 0, 1}, false, false, 2, 0},
        {"superscript", {1, 0, 0, 1}, false, false, 0, 1, 5.5F, {1, 0, 0, 1}, false, false, 0, 1},
        {"subscript", {1, 0, 0, 1}, false, false, 0, 1, -2.5F, {1, 0, 0, 1}, false, false, 0, 2},
        {"raised a little", {1, 0, 0, 1}, false, false, 0, 1, 3, {1, 0, 0, 1}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.font = testing::test_font("Sans", false, c.italic_font);
        style.font_size = 10;
        style.matrix = c.matrix;
        style.marked_italic = c.marked_italic;
        style.render_mode = c.render_mode;
        style.line_width = c.line_width;
        style.rise = c.rise;
        LayoutModel model = one_style_model(style);
        normalise_block_styles(model);
        const TextStyle& out = model.styles[model.glyphs[0].style];
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(out.matrix[i], c.matrix_after[i], 1e-6) << c.name;
        }
        EXPECT_EQ(out.synthetic_italic, c.synthetic_italic) << c.name;
        EXPECT_EQ(out.synthetic_bold, c.synthetic_bold) << c.name;
        EXPECT_EQ(out.render_mode, c.render_mode_after) << c.name;
        EXPECT_EQ(out.script, c.script) << c.name;
        EXPECT_FALSE(out.marked_italic) << c.name;
        EXPECT_FLOAT_EQ(out.rise, c.rise) << c.name;
    }
}

TEST(StyleRecognition, ProgramBoldMarkGivesSyntheticBoldOnlyInARegularFont) {
    for (const bool bold_font : {false, true}) {
        TextStyle style;
        style.font = testing::test_font("Sans", bold_font);
        style.font_size = 10;
        style.marked_bold = true;
        LayoutModel model = one_style_model(style);
        normalise_block_styles(model);
        const TextStyle& out = model.styles[model.glyphs[0].style];
        EXPECT_EQ(out.synthetic_bold, !bold_font);
        EXPECT_FALSE(out.marked_bold);
    }
}

TEST(StyleRecognition, TjWordSpacingFoldsIntoSpaceExtra) {
    struct Case {
        bool word_space_font;
        bool every_space_adjusted;
        bool folded;
    };
    for (const Case& c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
        InterpretedRun run =
            text_run("one two three", 0, 0, 10, testing::test_font("Sans", false, false, c.word_space_font));
        run.style.word_spacing = 2;
        run.adjustments = {{4, -200}};
        if (c.every_space_adjusted) {
            run.adjustments.emplace_back(8, -200);
        }
        const std::vector<InterpretedRun> runs{run};
        BlockLine line{{{0, 0, run.glyphs.size()}}, {}, {0, 0}, 65};
        auto built = build_glyph_model(std::vector<BlockLine>{line}, runs, false, 0);
        ASSERT_TRUE(built.has_value());
        fold_tj_word_spacing(built->model, runs_emulating_word_spacing(runs));
        const TextStyle& out = built->model.styles[built->model.glyphs[0].style];
        EXPECT_FLOAT_EQ(out.space_extra, c.folded ? 2.0F : 0.0F) << c.word_space_font << c.every_space_adjusted;
        EXPECT_FLOAT_EQ(out.word_spacing, c.folded ? 0.0F : 2.0F);
    }
}

struct DecoratedLine {
    std::vector<InterpretedRun> runs;
    TextBlock block;
    LayoutModel model;
};

// "Hello world" at size 10 on the baseline y = 100, glyphs 5 wide from x = 0.
DecoratedLine decorated_line() {
    DecoratedLine out;
    out.runs.push_back(text_run("Hello world", 0, 100));
    out.block.lines.push_back(BlockLine{{{0, 0, 11}}, {}, {0, 100}, 55});
    out.model = build_glyph_model(out.block.lines, out.runs, false, 0)->model;
    return out;
}

DecorationCandidate rectangle(float x0, float y0, float x1, float y1) {
    DecorationCandidate candidate;
    candidate.corners = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    return candidate;
}

TEST(StyleRecognition, ThinRectanglesUnderlineOrStrikeTheTextTheyCross) {
    struct Case {
        const char* name;
        DecorationCandidate candidate;
        std::string underlined;
        std::string struck;
    };
    const std::vector<Case> cases{
        {"under the baseline", rectangle(0, 98.6F, 55, 99.4F), "Hello world", ""},
        {"under the first word", rectangle(0, 98.6F, 25, 99.4F), "Hello", ""},
        {"at mid height", rectangle(0, 102.6F, 55, 103.4F), "", "Hello world"},
        {"too thick", rectangle(0, 96, 55, 99.4F), "", ""},
        {"under the space only", rectangle(25.5F, 98.6F, 29.5F, 99.4F), "", ""},
    };
    for (const Case& c : cases) {
        DecoratedLine line = decorated_line();
        const auto sources = match_decorations(line.model, line.block, line.runs, std::vector{c.candidate});
        std::string underlined;
        std::string struck;
        for (const LayoutGlyph& glyph : line.model.glyphs) {
            const TextStyle& style = line.model.styles[glyph.style];
            (style.underline ? underlined : struck).push_back(
                style.underline || style.strike_out ? static_cast<char>(glyph.code_point) : '\0');
        }
        std::erase(underlined, '\0');
        std::erase(struck, '\0');
        EXPECT_EQ(underlined, c.underlined) << c.name;
        EXPECT_EQ(struck, c.struck) << c.name;
        EXPECT_EQ(sources.size(), c.underlined.empty() && c.struck.empty() ? 0U : 1U) << c.name;
    }
}

TEST(StyleRecognition, ProgramHighlightKeepsItsColour) {
    DecoratedLine line = decorated_line();
    DecorationCandidate candidate = rectangle(0, 97, 25, 108);
    candidate.infer_kind = false;
    candidate.kind = 2;
    candidate.colour = TextColor{RgbColor{1, 1, 0}};
    candidate.location.operation_index = 42;
    const auto sources = match_decorations(line.model, line.block, line.runs, std::vector{candidate});
    ASSERT_EQ(sources.size(), 1U);
    EXPECT_EQ(sources[0].line, 0U);
    EXPECT_EQ(sources[0].location.operation_index, 42U);
    const TextStyle& first = line.model.styles[line.model.glyphs[0].style];
    const TextStyle& last = line.model.styles[line.model.glyphs.back().style];
    ASSERT_TRUE(first.highlight.has_value());
    EXPECT_EQ(*first.highlight, candidate.colour);
    EXPECT_FALSE(last.highlight.has_value());
}

TEST(StyleRecognition, LostSourceBreakBecomesALineBreak) {
    // Two short source lines that composition would run together in a wide frame.
    const std::vector<InterpretedRun> runs{text_run("first", 0, 100), text_run("second", 0, 88)};
    TextBlock block;
    block.lines = {BlockLine{{{0, 0, 5}}, {}, {0, 100}, 25}, BlockLine{{{1, 0, 6}}, {}, {0, 88}, 30}};
    BlockLayout layout;
    layout.model = build_glyph_model(block.lines, runs, false, 0)->model;
    layout.frame.origin = {0, 100};
    layout.frame.width = 500;
    layout.frame.line_spacing = 12;
    layout.frame.reference_size = 10;
    ASSERT_EQ(compose_paragraph_lines(layout.model, layout.frame).lines.size(), 1U);
    keep_source_line_breaks(layout, 2);
    ASSERT_EQ(layout.model.glyphs[5].code_point, U'\u2028');
    EXPECT_FALSE(layout.model.glyphs[5].source_line.has_value());
    EXPECT_EQ(compose_paragraph_lines(layout.model, layout.frame).lines.size(), 2U);
}

} // namespace
} // namespace quorvane::core::text_edit::layout
