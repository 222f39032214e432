#include "core/src/form_write/content_operators.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/form_write/widget_content.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::form_write {
namespace {

TEST(PushAppearanceNumber, ThreeDecimals) {
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {12.0F, "12"},
        {0.5F, "0.5"},
        {0.756863F, "0.757"},
        {0.0004F, "0"},
        {-0.0004F, "0"},
        {1.2345F, "1.235"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        push_appearance_number(out, c.value);
        EXPECT_EQ(out, c.text);
    }
}

TEST(PushColourOperator, ComponentCounts) {
    const struct {
        std::vector<float> colour;
        ColourOperators ops;
        std::string_view text;
    } cases[] = {
        {{0.6F, 0.756863F, 0.854902F}, fill_operators, "0.6 0.757 0.855 rg\n"},
        {{1.2F, -0.3F, 0.5F}, stroke_operators, "1 0 0.5 RG\n"},
        {{0.0F}, fill_operators, "0 g\n"},
        {{0, 0, 0, 1}, stroke_operators, "0 0 0 1 K\n"},
        {{0.5F, 0.5F}, fill_operators, ""},
        {{1, 1, 1, 1, 1}, fill_operators, ""},
        {{}, fill_operators, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        push_colour_operator(c.colour, out, c.ops);
        EXPECT_EQ(out, c.text);
    }
}

TEST(PushRect, NegativeSidesAndNan) {
    std::string out;
    push_rect(out, std::numeric_limits<float>::quiet_NaN(), 2.5F, -4.0F, 3.0F);
    EXPECT_EQ(out, "0 2.5 0 3 re\n");
}

TEST(BackgroundAndBorder, Styles) {
    WidgetAppearanceTraits traits;
    traits.width = 100;
    traits.height = 20;
    traits.border_width = 2;
    traits.border_colour = std::vector<float>{0};
    const struct {
        std::string_view name;
        BorderStyleKind style;
        std::string text;
    } cases[] = {
        {"solid", BorderStyleKind::Solid, "0 G\n2 w\n1 1 98 18 re\nS\n"},
        {"dashed", BorderStyleKind::Dashed, "0 G\n2 w\n[3] 0 d\n1 1 98 18 re\nS\n[] 0 d\n"},
        {"underline", BorderStyleKind::Underline, "0 G\n2 w\n0 1 m\n100 1 l\nS\n"},
        {"beveled",
         BorderStyleKind::Beveled,
         "0 G\n2 w\n1 1 98 18 re\nS\n"
         "1 g\n2 2 m\n2 18 l\n98 18 l\n96 16 l\n4 16 l\n4 4 l\nf\n"
         "0.5 g\n98 18 m\n98 2 l\n2 2 l\n4 4 l\n96 4 l\n96 16 l\nf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traits.border_style = c.style;
        std::string out;
        push_background_and_border(traits, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(BackgroundAndBorder, ZeroWidthBorderIsNotDrawnBackgroundIs) {
    WidgetAppearanceTraits traits;
    traits.width = 10;
    traits.height = 10;
    traits.border_width = 0;
    traits.border_colour = std::vector<float>{1, 0, 0};
    traits.background_colour = std::vector<float>{0.75F};
    std::string out;
    push_background_and_border(traits, out);
    EXPECT_EQ(out, "0.75 g\n0 0 10 10 re\nf\n");
}

TEST(EncodeWinAnsiText, OneBytePerCharacter) {
    const WinAnsiByte winansi = &document::winansi_byte_for_char;
    EXPECT_EQ(encode_winansi_text("a(b)", winansi), "a(b)");
    EXPECT_EQ(encode_winansi_text("\xC3\xA9", winansi), "\xE9");     // é
    EXPECT_EQ(encode_winansi_text("\xCE\xA9x", winansi), "?x");      // Ω
    EXPECT_EQ(encode_winansi_text("\xE2\x82\xAC", winansi), "\x80"); // €
    EXPECT_EQ(encode_winansi_text("\xFF", winansi), "?");            // invalid UTF-8
    EXPECT_EQ(encode_winansi_text("", winansi), "");
}

TEST(CheckMarkContent, OffIsBoxOnly) {
    WidgetAppearanceTraits traits;
    traits.width = 20;
    traits.height = 20;
    traits.border_colour = std::vector<float>{0};
    const std::vector<float> black{0};
    EXPECT_EQ(
        build_check_mark_content(traits, CheckMarkStyle::Check, black, false, false),
        "q\n0 G\n1 w\n0.5 0.5 19 19 re\nS\nQ\n");
}

TEST(CheckMarkContent, CheckOnA20PointBoxWithoutBorder) {
    WidgetAppearanceTraits traits;
    traits.width = 20;
    traits.height = 20;
    const std::vector<float> black{0};
    // g = 20 × 0.6 = 12, stroke width 12 / 7.
    EXPECT_EQ(
        build_check_mark_content(traits, CheckMarkStyle::Check, black, true, false),
        "q\n0 g\n0 G\n1.714 w\n1 J\n1 j\n4.6 10 m\n8.8 5.44 l\n15.76 15.04 l\nS\nQ\n");
}

TEST(CheckMarkContent, RadioDotWithBorderWidthZeroDrawsNoBorderCircle) {
    WidgetAppearanceTraits traits;
    traits.width = 20;
    traits.height = 20;
    traits.border_width = 0;
    traits.border_colour = std::vector<float>{0};
    traits.background_colour = std::vector<float>{1};
    const std::string content = build_check_mark_content(
        traits, CheckMarkStyle::Circle, std::vector<float>{0}, false, true);
    EXPECT_TRUE(content.contains("1 g\n20 10 m\n"));
    EXPECT_FALSE(content.contains(" w\n"));
    EXPECT_FALSE(content.contains("S\n"));
}

TEST(CheckMarkContent, BevelDoublesTheInset) {
    WidgetAppearanceTraits traits;
    traits.width = 20;
    traits.height = 20;
    traits.border_width = 1;
    traits.border_colour = std::vector<float>{0};
    traits.border_style = BorderStyleKind::Beveled;
    EXPECT_EQ(inset_border_width(traits), 2.0F);
    const std::string content = build_check_mark_content(
        traits, CheckMarkStyle::Square, std::vector<float>{0}, true, false);
    // g = (20 − 4) × 0.6 = 9.6; q = 3.84.
    EXPECT_TRUE(content.contains("6.16 6.16 7.68 7.68 re\nf\n")) << content;
}

} // namespace
} // namespace quorvane::core::form_write
