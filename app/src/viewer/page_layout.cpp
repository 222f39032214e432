#include "app/src/viewer/page_layout.hpp"

#include "core/src/support/nan_order.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::viewer {

using core::support::nan_max;
using core::support::nan_min;

namespace {

constexpr float smallest_page_side = 1.1920929e-7f;
// Each row owns the lower half of the gap above it.
constexpr float half_gap = page_gap / 2.0f;

std::size_t pages_per_row_of(ViewLayoutMode mode) {
    return mode == ViewLayoutMode::TwoPages ? 2 : 1;
}

std::pair<std::size_t, std::size_t>
laid_out_range(std::size_t count, ViewLayoutMode mode, std::size_t current_page) {
    if (count == 0) {
        return {0, 0};
    }
    if (mode == ViewLayoutMode::SinglePage) {
        const std::size_t page = std::min(current_page, count - 1);
        return {page, page + 1};
    }
    return {0, count};
}

} // namespace

ui::Vec2 turn_unit_point(ui::Vec2 p, std::uint8_t turns) {
    switch (turns & 3u) {
    case 1:
        return {1.0f - p.y, p.x};
    case 2:
        return {1.0f - p.x, 1.0f - p.y};
    case 3:
        return {p.y, 1.0f - p.x};
    default:
        return p;
    }
}

PageLayout build_page_layout(
    std::vector<PageExtent> page_sizes,
    ViewLayoutMode mode,
    std::size_t current_page,
    float user_zoom) {
    PageLayout layout;
    layout.zoom = user_zoom * points_to_pixels;
    layout.pages_per_row = pages_per_row_of(mode);
    const auto [first, end] = laid_out_range(page_sizes.size(), mode, current_page);
    layout.first_page = first;
    layout.end_page = end;
    layout.page_sizes = std::move(page_sizes);
    float top = page_gap;
    for (std::size_t start = first; start < end; start += layout.pages_per_row) {
        LayoutRow row;
        row.first = start;
        row.count = std::min(layout.pages_per_row, end - start);
        row.top = top;
        float widths = 0.0f;
        float tallest = 0.0f;
        for (std::size_t i = start; i < start + row.count; ++i) {
            widths += layout.page_sizes[i].width;
            tallest = std::max(tallest, layout.page_sizes[i].height);
        }
        row.width = widths * layout.zoom + page_gap * static_cast<float>(row.count - 1);
        row.height = tallest * layout.zoom;
        layout.widest_row = std::max(layout.widest_row, row.width);
        top = row.top + row.height + page_gap;
        layout.rows.push_back(row);
    }
    layout.content_height = top;
    return layout;
}

bool page_layout_unchanged(
    const PageLayout& layout,
    const std::vector<PageExtent>& page_sizes,
    ViewLayoutMode mode,
    std::size_t current_page,
    float user_zoom) {
    const auto [first, end] = laid_out_range(page_sizes.size(), mode, current_page);
    return layout.zoom == user_zoom * points_to_pixels && layout.first_page == first &&
           layout.end_page == end && layout.pages_per_row == pages_per_row_of(mode) &&
           layout.page_sizes == page_sizes;
}

std::optional<ui::Vec2> page_origin_in_layout(
    const PageLayout& layout, std::size_t page, ui::Vec2 content_origin, float content_width) {
    if (page < layout.first_page || page >= layout.end_page) {
        return std::nullopt;
    }
    const std::size_t per_row = std::max<std::size_t>(layout.pages_per_row, 1);
    const std::size_t row_index = (page - layout.first_page) / per_row;
    if (row_index >= layout.rows.size()) {
        return std::nullopt;
    }
    const LayoutRow& row = layout.rows[row_index];
    float x = content_origin.x + content_width * 0.5f - row.width * 0.5f;
    for (std::size_t i = row.first; i < page; ++i) {
        x += layout.page_sizes[i].width * layout.zoom + page_gap;
    }
    const float y = content_origin.y + row.top +
                    (row.height - layout.page_sizes[page].height * layout.zoom) * 0.5f;
    return ui::Vec2{x, y};
}

std::optional<std::size_t> row_at_content_y(const std::vector<LayoutRow>& rows, float y) {
    const LayoutRow& last = rows.back();
    if (y > last.top + last.height + half_gap) {
        return std::nullopt;
    }
    // First row whose top − 8 > y; the one before it is the answer.
    const auto after = std::upper_bound(
        rows.begin(), rows.end(), y, [](float value, const LayoutRow& row) {
            return value < row.top - half_gap;
        });
    if (after == rows.begin()) {
        return 0;
    }
    return static_cast<std::size_t>(after - rows.begin()) - 1;
}

std::optional<ZoomAnchor> viewer_layout_anchor(
    const std::optional<ZoomAnchor>& previous,
    const PageLayout& layout,
    ui::Vec2 scroll_offset,
    ui::Rect visible_rect,
    ui::Vec2 point) {
    if (previous) {
        return previous;
    }
    if (layout.rows.empty() || !(layout.zoom > 0.0f)) {
        return std::nullopt;
    }
    const ui::Vec2 content_origin = visible_rect.min - scroll_offset;
    const float cy = point.y - content_origin.y;
    const std::size_t row_index = row_at_content_y(layout.rows, cy).value_or(layout.rows.size() - 1);
    const LayoutRow& row = layout.rows[row_index];
    const float visible_width = visible_rect.width();
    const float content_width = std::isnan(visible_width)
                                    ? layout.widest_row + 2 * page_gap
                                    : std::max(layout.widest_row + 2 * page_gap, visible_width);
    std::optional<std::size_t> chosen;
    ui::Vec2 chosen_origin{};
    float best = 0.0f;
    for (std::size_t page = row.first; page < row.first + row.count; ++page) {
        const auto origin = page_origin_in_layout(layout, page, content_origin, content_width);
        if (!origin) {
            continue;
        }
        const float right = origin->x + layout.page_sizes[page].width * layout.zoom;
        const float distance = std::max({origin->x - point.x, point.x - right, 0.0f});
        if (!chosen || distance < best) {
            chosen = page;
            chosen_origin = *origin;
            best = distance;
        }
    }
    if (!chosen) {
        return std::nullopt;
    }
    return ZoomAnchor{*chosen, (point - chosen_origin) / layout.zoom, point};
}

ui::Rect page_rect_to_screen(const PageScreenPlacement& placement, ui::Rect rect) {
    const float dw = std::max(placement.page_size.width, smallest_page_side);
    const float dh = std::max(placement.page_size.height, smallest_page_side);
    const ui::Vec2 a{rect.min.x / dw, rect.min.y / dh};
    const ui::Vec2 b{rect.max.x / dw, rect.max.y / dh};
    const ui::Rect& s = placement.screen_rect;
    const auto to_screen = [&](ui::Vec2 p) {
        return ui::Vec2{s.min.x + p.x * s.width(), s.min.y + p.y * s.height()};
    };
    const std::uint8_t turns = placement.quarter_turns & 3u;
    if (turns == 0) {
        return {to_screen(a), to_screen(b)};
    }
    const ui::Vec2 p = to_screen(turn_unit_point(a, turns));
    const ui::Vec2 q = to_screen(turn_unit_point(b, turns));
    return {{nan_min(p.x, q.x), nan_min(p.y, q.y)}, {nan_max(p.x, q.x), nan_max(p.y, q.y)}};
}

} // namespace quorvane::app::viewer
