#include "core/src/text_edit/api/conversion_text.hpp"

#include "core/tests/text_edit/layout/synthetic_runs.hpp"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quorvane::core::text_edit::api
