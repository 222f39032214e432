#include "core/src/text_edit/api/conversion_text.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {
namespace {

TEST(NextSizedFragment, SkipsUnusableFragmentsAndCountsInk) {
    layout::InterpretedRun scaled = layout::testing::text_run("a b c", 72, 700, 10);
    scaled.matrix = {2, 0, 0, 2};
    layout::InterpretedRun flat = layout::testing::text_run("xyz", 72, 600, 10);
    flat.matrix = {0, 0, 0, 0};
    const std::vector<layout::InterpretedRun> runs{scaled, flat};
    const std::vector<RunFragment> fragments{
        {1, 0, 3}, // zero text matrix
        {0, 2, 9}, // past the run's glyphs
        {5, 0, 1}, // no such run
        {0, 0, 5},
    };
    SizedFragmentCursor cursor{fragments, 0, runs, 0.5F};
    const auto found = next_sized_fragment(cursor);
    ASSERT_TRUE(found.has_value());
    EXPECT_FLOAT_EQ(found->size, 10); // 2 × 10 × 0.5
    EXPECT_EQ(found->ink_glyphs, 3U);
    EXPECT_EQ(cursor.position, 4U);
    EXPECT_FALSE(next_sized_fragment(cursor).has_value());
}

TEST(ClassifyFontFamilyForConversion, GivesTheRunStyleOfASummary) {
    struct Case {
        const char* name;
        std::string family;
        SummaryFontSource source;
        float size;
        float spacing;
        std::string expected_family;
        bool monospace;
        float expected_size;
        float exact_size;
        float expected_spacing;
    };
    const std::vector<Case> cases = {
        {"courier", "ABCDEF+CourierNewPSMT", {0, "", 0}, 11.3F, 0.26F, "Courier New", true, 11.5F, 11.3F, 0.3F},
        {"consolas", "Consolas-Bold", {0, "", 0}, 10, 0.04F, "Consolas", true, 10, 10, 0},
        {"dejavu mono", "DejaVuSansMono", {0, "", 0}, 9.75F, -0.05F, "Deja Vu Sans Mono", true, 10, 9.75F, -0.1F},
        {"arial", "Arial,Bold", {0, "", 0}, -2, 0, "Arial", false, 0, 0, 0},
        {"embedded mono", "", {1, "", 2}, 12, 0, "Liberation Mono", false, 12, 12, 0},
        {"installed family", "", {2, "Inter", 0}, std::numeric_limits<float>::infinity(), 0, "Inter", false, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleSummary summary;
        summary.family_name = c.family;
        summary.font_source = c.source;
        summary.size = c.size;
        summary.char_spacing = c.spacing;
        summary.bold = true;
        summary.strike_out = true;
        summary.script = 1;
        summary.fill_rgb = {1.5F, 0.5F, std::numeric_limits<float>::quiet_NaN()};
        const convert::RunStyle style = classify_font_family_for_conversion(summary);
        EXPECT_EQ(style.family_name, c.expected_family);
        EXPECT_EQ(style.monospace, c.monospace);
        EXPECT_FLOAT_EQ(style.size, c.expected_size);
        EXPECT_FLOAT_EQ(style.exact_size, c.exact_size);
        EXPECT_FLOAT_EQ(style.letter_spacing, c.expected_spacing);
        EXPECT_TRUE(style.bold);
        EXPECT_FALSE(style.italic);
        EXPECT_TRUE(style.strike);
        EXPECT_EQ(style.script, 1);
        EXPECT_EQ(style.rgb, (std::array<std::uint8_t, 3>{255, 128, 0}));
        EXPECT_FALSE(style.link_target.has_value());
    }
}

} // namespace
} // namespace quorvane::core::text_edit::api
