#include "app/src/app/free_spot.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::app::app {
namespace {

using ui::Rect;
using ui::Vec2;

// Candidates handed out one by one; the test sees how many were taken.
struct Candidates {
    std::vector<Vec2> points;
    std::size_t taken = 0;
    std::function<std::optional<Vec2>()> next() {
        return [this]() -> std::optional<Vec2> {
            if (taken == points.size()) {
                return std::nullopt;
            }
            return points[taken++];
        };
    }
};

const Rect area = Rect::from_min_size({0, 0}, {1000, 1000});
const Vec2 element{50, 20};
const Rect far_avoid = Rect::from_min_size({900, 900}, {10, 10});
const Rect target = Rect::from_min_size({300, 300}, {100, 100});

std::optional<Vec2> first_fit(std::vector<Vec2> points, Rect avoid = far_avoid, Rect near = target) {
    Candidates c{std::move(points)};
    return find_free_spot(c.next(), area, element, avoid, element, near, element);
}

TEST(FindFreeSpot, KeepsTheMarginInsideTheArea) {
    const Rect near_left = Rect::from_min_size({60, 300}, {50, 50});
    EXPECT_EQ(first_fit({{7.5f, 300}}, far_avoid, near_left), Vec2(7.5f, 300));
    EXPECT_EQ(first_fit({{7.4f, 300}}, far_avoid, near_left), std::nullopt);
    // The opposite corner too: 1000 - 7.5 - 20 is the lowest top edge that fits.
    const Rect near_bottom = Rect::from_min_size({300, 900}, {50, 50});
    EXPECT_EQ(first_fit({{300, 972.5f}}, far_avoid, near_bottom), Vec2(300, 972.5f));
    EXPECT_EQ(first_fit({{300, 972.6f}}, far_avoid, near_bottom), std::nullopt);
}

TEST(FindFreeSpot, StaysWithinReachOfTheTarget) {
    // The box ends 96 points before the target's left edge (300): x = 300 - 96 - 50.
    EXPECT_EQ(first_fit({{154, 320}}), Vec2(154, 320));
    EXPECT_EQ(first_fit({{153.5f, 320}}), std::nullopt);
    // Below the target: 96 points under its bottom edge (400).
    EXPECT_EQ(first_fit({{320, 496}}), Vec2(320, 496));
    EXPECT_EQ(first_fit({{320, 496.5f}}), std::nullopt);
}

TEST(FindFreeSpot, TouchingTheAvoidRectangleCountsAsOverlap) {
    const Rect avoid = Rect::from_min_size({200, 300}, {50, 50});
    // Box [250,300]..: its left edge touches the avoid rectangle's right edge.
    EXPECT_EQ(first_fit({{250, 300}}, avoid), std::nullopt);
    EXPECT_EQ(first_fit({{250.5f, 300}}, avoid), Vec2(250.5f, 300));
}

TEST(FindFreeSpot, TakesCandidatesUntilOneFitsOrTheSequenceEnds) {
    Candidates c{{{1, 1}, {2, 2}, {320, 420}, {330, 420}}};
    EXPECT_EQ(
        find_free_spot(c.next(), area, element, far_avoid, element, target, element),
        Vec2(320, 420));
    EXPECT_EQ(c.taken, 3u) << "the fourth candidate is left in the sequence";

    Candidates none{{{1, 1}, {2, 2}}};
    EXPECT_EQ(
        find_free_spot(none.next(), area, element, far_avoid, element, target, element),
        std::nullopt);
    EXPECT_EQ(none.taken, 2u);
}

} // namespace
} // namespace quorvane::app::app
