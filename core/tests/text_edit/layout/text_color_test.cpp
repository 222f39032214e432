#include "core/src/text_edit/layout/text_color.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

namespace quorvane::core::text_edit::layout {
namespace {

TEST(TextColor, EqualityIsExactAndByVariant) {
    EXPECT_EQ((TextColor{GrayColor{0.5f}}), (TextColor{GrayColor{0.5f}}));
    EXPECT_NE((TextColor{GrayColor{0}}), (TextColor{RgbColor{0, 0, 0}}));
    EXPECT_NE((TextColor{GrayColor{std::nanf("")}}), (TextColor{GrayColor{std::nanf("")}}));
    const TextColor named{NamedColor{"CS0", {0.1f, 0.2f}, "P1"}};
    EXPECT_EQ(named, (TextColor{NamedColor{"CS0", {0.1f, 0.2f}, "P1"}}));
    EXPECT_NE(named, (TextColor{NamedColor{"CS0", {0.1f, 0.2f}, std::nullopt}}));
    EXPECT_NE(named, (TextColor{NamedColor{"CS0", {0.1f}, "P1"}}));
    EXPECT_NE(named, (TextColor{NamedColor{"CS1", {0.1f, 0.2f}, "P1"}}));
}

TEST(TextColorToRgb, ByVariant) {
    struct Case {
        std::string_view name;
        TextColor color;
        std::array<float, 3> rgb;
    };
    const Case cases[] = {
        {"gray", TextColor{GrayColor{0.25f}}, {0.25f, 0.25f, 0.25f}},
        {"rgb_clamped", TextColor{RgbColor{1.5f, -1, 0.5f}}, {1, 0, 0.5f}},
        {"cmyk", TextColor{CmykColor{0.5f, 0, 1, 0.5f}}, {0.25f, 0.5f, 0}},
        {"cmyk_inputs_not_clamped_first", TextColor{CmykColor{2, 0, 0, 0}}, {0, 1, 1}},
        {"tint_full_is_black", TextColor{NamedColor{"Sep", {1}, std::nullopt}}, {0, 0, 0}},
        {"tint_quarter",
         TextColor{NamedColor{"Sep", {0.25f}, std::nullopt}},
         {0.75f, 0.75f, 0.75f}},
        {"named_three",
         TextColor{NamedColor{"Cal", {0.1f, 0.2f, 0.3f}, std::nullopt}},
         {0.1f, 0.2f, 0.3f}},
        {"named_four", TextColor{NamedColor{"N", {0, 0, 0, 1}, std::nullopt}}, {0, 0, 0}},
        {"named_two_is_black", TextColor{NamedColor{"N", {1, 1}, std::nullopt}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rgb = text_color_to_rgb(c.color);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(rgb[static_cast<std::size_t>(i)], c.rgb[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace
} // namespace quorvane::core::text_edit::layout
