#include "core/src/text_edit/layout/display.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text_edit::layout {
namespace {

TextStyle plain(bool bold_font = false) {
    TextStyle style;
    style.font = testing::test_font("Sans", bold_font);
    style.font_size = 10;
    return style;
}

// One paragraph whose characters take the styles given per character
// ('0' + style index), in a frame 1000 wide at the page origin.
LayoutModel styled_model(std::u32string text, std::string styles, std::vector<TextStyle> table) {
    LayoutModel model;
    model.styles = std::move(table);
    for (std::size_t i = 0; i < text.size(); ++i) {
        model.glyphs.push_back(LayoutGlyph{
            .style = static_cast<std::uint64_t>(styles[i] - '0'), .code_point = text[i]});
    }
    model.paragraphs.push_back(ParagraphFormat{});
    return model;
}

BlockFrame wide_frame() {
    BlockFrame frame;
    frame.width = 1000;
    frame.reference_size = 10;
    return frame;
}

std::vector<DecorationQuad> decorations_of(const LayoutModel& model) {
    const ComposedBlock block = compose_paragraph_lines(model, wide_frame());
    return collect_line_decorations(model, block, 0);
}

TEST(LineDecorations, TrailingSpacesStayBareAndEqualNeighboursMerge) {
    TextStyle underlined = plain();
    underlined.underline = true;
    TextStyle red = underlined;
    red.fill_color = TextColor{RgbColor{1, 0, 0}};
    // "ab cd  " all underlined in one colour: one rectangle over "ab cd" (25 wide).
    const auto same = decorations_of(styled_model(U"ab cd  ", "0000000", {underlined}));
    ASSERT_EQ(same.size(), 1U);
    EXPECT_NEAR(same[0].corners[1][0] - same[0].corners[0][0], 25, 1e-3);
    // Two styles that differ only in colour: two rectangles.
    const auto two = decorations_of(styled_model(U"abcd", "0011", {underlined, red}));
    EXPECT_EQ(two.size(), 2U);
}

TEST(LineDecorations, HighlightComesFirst) {
    TextStyle underlined = plain();
    underlined.underline = true;
    TextStyle highlighted = plain();
    highlighted.highlight = TextColor{RgbColor{1, 1, 0}};
    const auto quads = decorations_of(styled_model(U"abc", "010", {underlined, highlighted}));
    ASSERT_EQ(quads.size(), 3U);
    EXPECT_EQ(quads[0].kind, DecorationKind::Highlight);
    EXPECT_EQ(quads[1].kind, DecorationKind::Underline);
    EXPECT_EQ(quads[2].kind, DecorationKind::Underline);
}

TEST(LineDecorations, DefaultMetricsAndRise) {
    struct Case {
        const char* name;
        bool bold_font;
        bool strike;
        float rise;
        float centre; // relative to the line's baseline, size 10
        float thickness;
    };
    const std::vector<Case> cases{
        {"underline", false, false, 0, -1.0F, 0.5F},
        {"bold underline", true, false, 0, -1.1F, 0.7F},
        {"strike-out", false, true, 0, 2.6F, 0.5F},
        {"superscript underline stays", false, false, 3, -1.0F, 0.5F},
        {"subscript underline is lowered", false, false, -2, -3.0F, 0.5F},
    };
    for (const Case& c : cases) {
        TextStyle style = plain(c.bold_font);
        (c.strike ? style.strike_out : style.underline) = true;
        style.rise = c.rise;
        const LayoutModel model = styled_model(U"ab", "00", {style});
        const ComposedBlock block = compose_paragraph_lines(model, wide_frame());
        const auto quads = collect_line_decorations(model, block, 0);
        ASSERT_EQ(quads.size(), 1U) << c.name;
        const float baseline = block.origin[1] + block.lines[0].baseline * block.y_axis[1];
        const float y0 = quads[0].corners[0][1];
        const float y1 = quads[0].corners[3][1];
        EXPECT_NEAR((y0 + y1) / 2 - baseline, c.centre, 1e-3) << c.name;
        EXPECT_NEAR(std::fabs(y1 - y0), c.thickness, 1e-3) << c.name;
    }
    EXPECT_TRUE(
        collect_line_decorations(styled_model(U"ab", "00", {plain()}), ComposedBlock{}, 3).empty());
}

TEST(FittedComposition, ReducesOnlyWhenAllowed) {
    std::u32string text(200, U'w');
    LayoutModel model = styled_model(text, std::string(200, '0'), {plain()});
    BlockFrame frame = wide_frame();
    frame.width = 100;
    frame.max_height = 30;
    frame.line_spacing = 12;
    const FittedComposition kept = compose_with_fit(model, 0, 1, frame);
    EXPECT_TRUE(kept.composed.overflow);
    EXPECT_FLOAT_EQ(kept.composed.scale, 1);
    EXPECT_FALSE(kept.scaled_model.has_value());

    frame.fit_allowed = 1;
    const FittedComposition reduced = compose_with_fit(model, 0, 1, frame);
    EXPECT_LT(reduced.composed.scale, 1);
    EXPECT_GE(reduced.composed.scale, 0.1F);
    EXPECT_TRUE(reduced.scaled_model.has_value());
    EXPECT_FALSE(reduced.composed.overflow);
    EXPECT_TRUE(fits_at_scale(model, frame, reduced.composed.scale));
    EXPECT_FLOAT_EQ(reduced.composed.scale * 1000, std::floor(reduced.composed.scale * 1000));

    frame.max_height = 0.5F;
    const FittedComposition floor = compose_with_fit(model, 0, 1, frame);
    EXPECT_FLOAT_EQ(floor.composed.scale, 0.1F);
    EXPECT_TRUE(floor.composed.overflow);

    FittedSlot slot;
    const FittedComposition& first = ensure_fitted_composition(slot, model, 0, 1, frame);
    const FittedComposition& again = ensure_fitted_composition(slot, model, 0, 1, wide_frame());
    EXPECT_EQ(&first, &again);
}

TEST(DisplayRuns, SkewAndSyntheticBoldStroke) {
    TextStyle style = plain();
    style.font_size = 14;
    style.synthetic_italic = true;
    style.synthetic_bold = true;
    const LayoutModel model = styled_model(U"ab", "00", {style});
    const ComposedBlock block = compose_paragraph_lines(model, wide_frame());
    std::vector<DisplayGlyphRun> runs;
    float top = -1e9F;
    float bottom = 1e9F;
    std::unordered_map<std::uint64_t, StyleDrawing> drawings;
    int described = 0;
    const DisplayContext context{
        &runs,
        &model,
        &top,
        &bottom,
        &block,
        &block.lines[0],
        &drawings,
        [&](std::uint64_t) {
            ++described;
            return StyleDrawing{28, {0, 0, 0}, std::nullopt};
        },
        2,
        ViewPlacement{{0, 0, 600, 800}, 2, 0},
        {1, 0}};
    make_display_glyph_run(context, block.lines[0].runs[0]);
    make_display_glyph_run(context, block.lines[0].runs[0]);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(described, 1);
    EXPECT_FLOAT_EQ(runs[0].skew, 0.21255656F);
    EXPECT_NEAR(runs[0].stroke_width, 0.8F, 1e-5);
    EXPECT_FLOAT_EQ(runs[0].advances[0], 14);
    EXPECT_FLOAT_EQ(top, 14 * 0.7F);
    EXPECT_FLOAT_EQ(bottom, 14 * -0.2F);
}

} // namespace
} // namespace quorvane::core::text_edit::layout
