#include "app/src/app/page_selection.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quorvane::app::app {
namespace {

TEST(SelectPageRange, RunsOfPagesWithTheirAnchor) {
    struct Case {
        std::uint64_t start;
        std::uint64_t count;
        bool has_anchor;
        std::set<std::uint64_t> pages;
    };
    constexpr auto top = std::numeric_limits<std::uint64_t>::max();
    const Case cases[] = {
        {5, 0, false, {}},
        {2, 3, true, {2, 3, 4}},
        {0, 1, true, {0}},
        // The end would overflow: taken as an empty run.
        {top - 1, 5, false, {}},
        {top - 2, 2, true, {top - 2, top - 1}},
    };
    for (const auto& c : cases) {
        const auto selection = select_page_range(c.start, c.count);
        EXPECT_EQ(selection.has_anchor, c.has_anchor) << c.start << "+" << c.count;
        EXPECT_EQ(selection.anchor, c.start);
        EXPECT_EQ(selection.pages, c.pages);
    }
}

} // namespace
} // namespace quorvane::app::app
