#include "app/src/viewer/page_layout.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quorvane::app::viewer {
namespace {

std::vector<PageExtent> pages(std::vector<PageExtent> sizes) {
    return sizes;
}

TEST(PageLayout, ContinuousRowsAreSeparatedBySixteenPixels) {
    const PageLayout layout = build_page_layout(
        pages({{600, 800}, {600, 800}, {600, 800}}), ViewLayoutMode::Continuous, 0, 1.0f);
    ASSERT_EQ(layout.rows.size(), 3u);
    const float h = 800 * points_to_pixels;
    EXPECT_FLOAT_EQ(layout.rows[0].top, 16.0f);
    EXPECT_FLOAT_EQ(layout.rows[1].top, 16.0f + h + 16.0f);
    EXPECT_FLOAT_EQ(layout.content_height, 16.0f + 3 * (h + 16.0f));
    EXPECT_FLOAT_EQ(layout.widest_row, 800.0f);
    const auto origin = page_origin_in_layout(layout, 1, {0, 0}, 1000.0f);
    ASSERT_TRUE(origin.has_value());
    EXPECT_FLOAT_EQ(origin->x, 100.0f);
    EXPECT_NEAR(origin->y, 1098.67f, 0.01f);
}

TEST(PageLayout, TwoPagesPlaceTheSecondBesideTheFirstAndCentreTheLowerOne) {
    const PageLayout layout = build_page_layout(
        pages({{300, 600}, {300, 300}, {300, 600}}), ViewLayoutMode::TwoPages, 0, 0.75f);
    ASSERT_EQ(layout.rows.size(), 2u);
    EXPECT_EQ(layout.rows[0].count, 2u);
    EXPECT_EQ(layout.rows[1].first, 2u);
    EXPECT_FLOAT_EQ(layout.rows[0].width, 300 + 300 + 16);
    const auto first = page_origin_in_layout(layout, 0, {0, 0}, 648);
    const auto second = page_origin_in_layout(layout, 1, {0, 0}, 648);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->x, 16.0f);
    EXPECT_FLOAT_EQ(second->x, 16.0f + 300 + 16);
    EXPECT_FLOAT_EQ(second->y - first->y, (600 - 300) * 0.5f);
}

TEST(PageLayout, PagesOutsideTheLaidOutRangeHaveNoOrigin) {
    const PageLayout single = build_page_layout(
        pages({{100, 100}, {100, 100}, {100, 100}}), ViewLayoutMode::SinglePage, 7, 1.0f);
    EXPECT_EQ(single.first_page, 2u);
    EXPECT_EQ(single.end_page, 3u);
    EXPECT_TRUE(page_origin_in_layout(single, 2, {0, 0}, 200).has_value());
    EXPECT_FALSE(page_origin_in_layout(single, 1, {0, 0}, 200).has_value());
    EXPECT_FALSE(page_origin_in_layout(single, 3, {0, 0}, 200).has_value());
    const PageLayout empty = build_page_layout({}, ViewLayoutMode::Continuous, 0, 1.0f);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FLOAT_EQ(empty.content_height, 16.0f);
}

TEST(PageLayout, UnchangedInputsKeepTheLayout) {
    const auto sizes = pages({{100, 200}, {100, 200}});
    const PageLayout layout = build_page_layout(sizes, ViewLayoutMode::Continuous, 0, 1.5f);
    EXPECT_TRUE(page_layout_unchanged(layout, sizes, ViewLayoutMode::Continuous, 1, 1.5f));
    EXPECT_FALSE(page_layout_unchanged(layout, sizes, ViewLayoutMode::Continuous, 0, 1.25f));
    EXPECT_FALSE(page_layout_unchanged(layout, sizes, ViewLayoutMode::TwoPages, 0, 1.5f));
    EXPECT_FALSE(page_layout_unchanged(layout, sizes, ViewLayoutMode::SinglePage, 0, 1.5f));
    EXPECT_FALSE(
        page_layout_unchanged(layout, pages({{100, 200}, {100, 201}}), ViewLayoutMode::Continuous, 0, 1.5f));
}

class Anchor : public ::testing::Test {
protected:
    // Rows of 75 × 75 points at zoom 1 (100 pixels): tops 16, 132, 248.
    PageLayout layout_ = build_page_layout(
        pages({{75, 75}, {75, 75}, {75, 75}, {75, 75}, {75, 75}}), ViewLayoutMode::TwoPages, 0, 1.0f);
    ui::Rect visible_{{0, 0}, {400, 300}};

    std::optional<ZoomAnchor> at(ui::Vec2 point) const {
        return viewer_layout_anchor(std::nullopt, layout_, {0, 0}, visible_, point);
    }
};

TEST_F(Anchor, TheGapBetweenRowsIsSplitInTwoHalves) {
    // Gap between row 0 (bottom 116) and row 1 (top 132).
    struct Case {
        float y;
        std::size_t page;
    };
    const Case cases[] = {
        {117, 0}, {123.9f, 0}, {124.1f, 2}, {131, 2}, {0, 0}, {5000, 4}, {356, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const auto anchor = at({150, c.y});
        ASSERT_TRUE(anchor.has_value());
        EXPECT_EQ(anchor->page, c.page);
    }
}

TEST_F(Anchor, ThePageNearestInTheRowWinsAndTheLeftOneOnATie) {
    // Row 0 spans x 92 .. 308 in a 400 wide view: pages at 92..192 and 208..308.
    const auto left_margin = at({10, 50});
    ASSERT_TRUE(left_margin.has_value());
    EXPECT_EQ(left_margin->page, 0u);
    EXPECT_FLOAT_EQ(left_margin->page_point.x, (10 - 92) / points_to_pixels);
    EXPECT_EQ(at({200, 50})->page, 0u); // 8 from both
    EXPECT_EQ(at({201, 50})->page, 1u);
    const auto inside = at({250, 66});
    EXPECT_FLOAT_EQ(inside->page_point.x, (250 - 208) / points_to_pixels);
    EXPECT_FLOAT_EQ(inside->page_point.y, 50 / points_to_pixels);
    EXPECT_EQ(inside->screen_point, (ui::Vec2{250, 66}));
}

TEST_F(Anchor, AKnownAnchorIsKeptAndEmptyLayoutsGiveNone) {
    const ZoomAnchor known{3, {1, 2}, {3, 4}};
    const PageLayout empty = build_page_layout({}, ViewLayoutMode::Continuous, 0, 1.0f);
    const auto kept = viewer_layout_anchor(known, empty, {0, 0}, visible_, {0, 0});
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->page, 3u);
    EXPECT_FALSE(viewer_layout_anchor(std::nullopt, empty, {0, 0}, visible_, {0, 0}));
    PageLayout flat = layout_;
    flat.zoom = 0;
    EXPECT_FALSE(viewer_layout_anchor(std::nullopt, flat, {0, 0}, visible_, {0, 0}));
}

TEST(PageRectToScreen, TurnsMapCornersClockwise) {
    const PageScreenPlacement placement{{{10, 20}, {110, 220}}, {50, 100}, 0};
    EXPECT_EQ(page_rect_to_screen(placement, {{0, 0}, {50, 100}}), (ui::Rect{{10, 20}, {110, 220}}));
    // Half of the page, turned: the page's top-left corner goes where the turn sends it.
    const ui::Rect corner{{0, 0}, {25, 50}};
    struct Case {
        std::uint8_t turns;
        ui::Rect expected;
    };
    const Case cases[] = {
        {1, {{60, 20}, {110, 120}}},
        {2, {{60, 120}, {110, 220}}},
        {3, {{10, 120}, {60, 220}}},
        {6, {{60, 120}, {110, 220}}}, // only the two low bits count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turns));
        const PageScreenPlacement turned{{{10, 20}, {110, 220}}, {50, 100}, c.turns};
        EXPECT_EQ(page_rect_to_screen(turned, corner), c.expected);
        // Corners given in reverse order still give min ≤ max.
        const ui::Rect reversed = page_rect_to_screen(turned, {{25, 50}, {0, 0}});
        EXPECT_EQ(reversed, c.expected);
    }
}

TEST(PageRectToScreen, AZeroSizedPageDoesNotDivideByZero) {
    const PageScreenPlacement placement{{{0, 0}, {10, 10}}, {0, 0}, 0};
    const ui::Rect r = page_rect_to_screen(placement, {{0, 0}, {1e-7f, 1e-7f}});
    EXPECT_TRUE(r.is_finite());
    const PageScreenPlacement turned{{{0, 0}, {10, 10}}, {0, 0}, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ui::Rect half_nan = page_rect_to_screen(turned, {{nan, 0}, {0, 0}});
    EXPECT_FALSE(std::isnan(half_nan.min.x));
    EXPECT_FALSE(std::isnan(half_nan.max.y));
}

} // namespace
} // namespace quorvane::app::viewer
