// The redaction panel's mark list: its one order, the walk with previous and
// next, the kind the panel starts in, and the marks read from a document.
#include "app/src/app/redaction_panel/redaction_marks.hpp"

#include "app/tests/task_panels/fixture_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace quorvane::app::app::redaction_panel {
namespace {

using Ids = std::vector<std::uint64_t>;

Ids ids_of(const std::vector<RedactionMarkEntry>& marks) {
    Ids ids;
    for (const auto& mark : marks) {
        ids.push_back(mark.annotation);
    }
    return ids;
}

TEST(RedactionMarkOrder, PageThenTopThenLeftThenId) {
    std::vector<RedactionMarkEntry> marks{
        {.page = 1, .annotation = 1, .rect = {0, 0, 1, 1}},
        {.page = 0, .annotation = 2, .rect = {50, 10, 60, 20}},
        {.page = 0, .annotation = 3, .rect = {5, 10, 60, 20}},
        {.page = 0, .annotation = 9, .rect = {5, 5, 6, 6}},
        {.page = 0, .annotation = 4, .rect = {5, 5, 6, 6}},
    };
    sort_redaction_marks(marks);
    EXPECT_EQ(ids_of(marks), (Ids{4, 9, 3, 2, 1}));
}

TEST(RedactionMarkOrder, NegativeZeroAndNanHaveTheirPlaces) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<RedactionMarkEntry> marks{
        {.annotation = 1, .rect = {0, nan, 0, 0}},
        {.annotation = 2, .rect = {0, 0.0f, 0, 0}},
        {.annotation = 3, .rect = {0, -0.0f, 0, 0}},
        {.annotation = 4, .rect = {0, -nan, 0, 0}},
        {.annotation = 5, .rect = {0, -1.0f, 0, 0}},
    };
    sort_redaction_marks(marks);
    EXPECT_EQ(ids_of(marks), (Ids{4, 5, 3, 2, 1}));
}

TEST(RedactionMarkOrder, ManyMarksGiveTheSameOrderWhateverTheirArrival) {
    std::vector<RedactionMarkEntry> marks;
    for (std::uint64_t i = 0; i < 60; ++i) {
        marks.push_back({.page = i % 3, .annotation = i, .rect = {float(i % 4), float(i % 5), 0, 0}});
    }
    std::vector<RedactionMarkEntry> sorted = marks;
    sort_redaction_marks(sorted);
    std::mt19937 shuffle(12345);
    for (int round = 0; round < 5; ++round) {
        std::ranges::shuffle(marks, shuffle);
        std::vector<RedactionMarkEntry> again = marks;
        sort_redaction_marks(again);
        EXPECT_EQ(again, sorted);
    }
    EXPECT_TRUE(std::ranges::is_sorted(sorted, {}, &RedactionMarkEntry::page));
}

TEST(RedactionMarkWalk, PreviousAndNextStopAtTheEnds) {
    struct Case {
        std::optional<std::size_t> current;
        bool previous;
        bool next;
        std::optional<std::size_t> target;
    };
    const Case cases[] = {
        {0, true, false, std::nullopt},            // previous on the first
        {2, false, true, std::nullopt},            // next on the last
        {std::nullopt, false, true, 0},            // next without a current mark
        {std::nullopt, true, false, std::nullopt}, // previous without one
        {1, true, false, 0},
        {1, false, true, 2},
        {1, true, true, 0}, // previous wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mark_step_target(c.current, 3, c.previous, c.next), c.target)
            << c.current.value_or(99) << c.previous << c.next;
    }
    EXPECT_EQ(mark_step_target(std::nullopt, 0, false, true), std::nullopt);
}

TEST(RedactionKind, AChosenKindStaysAndOtherwiseThePagesTextDecides) {
    EXPECT_EQ(effective_redaction_kind(0, false), 0);
    EXPECT_EQ(effective_redaction_kind(1, true), 1);
    EXPECT_EQ(effective_redaction_kind(2, true), 0);
    EXPECT_EQ(effective_redaction_kind(2, false), 1);
    EXPECT_EQ(effective_redaction_kind(2, std::nullopt), 1);
}

TEST(RedactionMarkList, PositionIsFoundByPageAndId) {
    const std::vector<RedactionMarkEntry> marks{{.page = 0, .annotation = 3}, {.page = 1, .annotation = 3}};
    EXPECT_EQ(mark_position(marks, 1, 3), 1u);
    EXPECT_EQ(mark_position(marks, 2, 3), std::nullopt);
}

TEST(RedactionMarkList, OnlyRedactAnnotationsAreReadWithTheirSortedRectangles) {
    auto document = quorvane::testing::open_task_panels_fixture();
    ASSERT_TRUE(document);
    const auto marks = read_redaction_marks(*document);
    ASSERT_TRUE(marks) << core::error::to_string(marks.error());
    EXPECT_EQ(*marks, (std::vector<RedactionMarkEntry>{{.page = 0, .annotation = 1, .rect = {10, 250, 50, 260}},
                                                       {.page = 0, .annotation = 2, .rect = {10, 100, 50, 110}}}));
}

} // namespace
} // namespace quorvane::app::app::redaction_panel
