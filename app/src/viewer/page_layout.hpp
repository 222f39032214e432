// The geometry of the page view: the rows of pages, where a page lies on the
// screen, the spot a zoom change keeps in place, and the mapping of page
// rectangles onto a displayed page. Pure functions: no state, no lock.
//
// Units: page sizes and page-space coordinates are PDF points; the screen is
// in the toolkit's logical pixels. The layout's zoom is logical pixels per
// point, the user's zoom × 4/3 (zoom 1 shows a page at 96 pixels per inch).
#pragma once

#include "app/src/ui/types.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::viewer {

// Space between rows, between the pages of a row, and around the content.
inline constexpr float page_gap = 16.0f;
inline constexpr float points_to_pixels = 4.0f / 3.0f;

enum class ViewLayoutMode : std::uint8_t { Continuous = 0, SinglePage = 1, TwoPages = 2 };

struct PageExtent {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const PageExtent&, const PageExtent&) = default;
};

struct LayoutRow {
    std::size_t first = 0;
    std::size_t count = 0;
    float width = 0.0f;  // page widths × zoom + 16 per gap inside the row
    float height = 0.0f; // tallest page × zoom
    float top = 0.0f;    // from the top of the content
};

struct PageLayout {
    // Every page of the document, turned already when the view is turned by
    // an odd number of quarter turns.
    std::vector<PageExtent> page_sizes{};
    std::vector<LayoutRow> rows{};
    std::size_t first_page = 0;
    std::size_t end_page = 0;
    std::size_t pages_per_row = 1; // 0 reads as 1
    float zoom = points_to_pixels;
    float content_height = page_gap;
    float widest_row = 0.0f;
};

struct ZoomAnchor {
    std::size_t page = 0;
    ui::Vec2 page_point{};   // from the page's top-left corner, in points
    ui::Vec2 screen_point{}; // the screen point that was anchored
};

struct PageScreenPlacement {
    ui::Rect screen_rect{};  // where the (turned) page is drawn
    PageExtent page_size{};  // of the unturned page, in points
    std::uint8_t quarter_turns = 0; // clockwise; the two low bits count
};

// The rows for a document: every page (one a row, or two in the two-pages
// mode, rows starting at even pages), or only min(current, count − 1) in
// the single-page mode; `user_zoom` is the view's zoom factor.
PageLayout build_page_layout(
    std::vector<PageExtent> page_sizes,
    ViewLayoutMode mode,
    std::size_t current_page,
    float user_zoom);

// Whether `layout` can be kept for these inputs (same zoom, sizes, range and
// pages per row, compared exactly).
bool page_layout_unchanged(
    const PageLayout& layout,
    const std::vector<PageExtent>& page_sizes,
    ViewLayoutMode mode,
    std::size_t current_page,
    float user_zoom);

// The top-left corner of `page` on the screen, or none when it is not laid
// out. `content_origin`: the visible area's corner minus the scroll offset;
// `content_width`: the larger of widest_row + 32 and the visible width.
std::optional<ui::Vec2> page_origin_in_layout(
    const PageLayout& layout, std::size_t page, ui::Vec2 content_origin, float content_width);

// The spot of a page under `point`, kept before a zoom change so that the
// view can scroll it back under the same point afterwards; a known
// `previous` anchor is returned unchanged.
std::optional<ZoomAnchor> viewer_layout_anchor(
    const std::optional<ZoomAnchor>& previous,
    const PageLayout& layout,
    ui::Vec2 scroll_offset,
    ui::Rect visible_rect,
    ui::Vec2 point);

// A point of the unit square (0..1 on both axes) turned clockwise by
// `turns` quarter turns (the two low bits count): 1 carries the top-left
// corner to the top-right.
ui::Vec2 turn_unit_point(ui::Vec2 p, std::uint8_t turns);

// A page-space rectangle (points from the unturned page's top-left corner,
// y downwards) on the displayed page's screen rectangle.
ui::Rect page_rect_to_screen(const PageScreenPlacement& placement, ui::Rect rect);

// The row index whose top − 8 ≤ y (the last such row; the first row when
// none qualifies), or none below the content: more than 8 below the last
// row's bottom. `rows` must not be empty.
std::optional<std::size_t> row_at_content_y(const std::vector<LayoutRow>& rows, float y);

} // namespace quorvane::app::viewer
