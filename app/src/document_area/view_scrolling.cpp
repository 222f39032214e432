#include "app/src/document_area/view_scrolling.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::document_area {

namespace {

constexpr float pixels_per_line = 40.0f;
constexpr float pixels_per_page = 400.0f;

using app::tabs::PageScrollState;
using app::tabs::ViewLayoutMode;

} // namespace

float wheel_flip_distance(std::span<const ui::Event> events) {
    float sum = 0.0f;
    for (const ui::Event& event : events) {
        if (event.kind != ui::Event::Kind::MouseWheel || event.modifiers.ctrl || event.modifiers.command ||
            event.modifiers.mac_cmd) {
            continue;
        }
        switch (event.unit) {
        case ui::WheelUnit::Line: sum += event.delta.y * pixels_per_line; break;
        case ui::WheelUnit::Page: sum += event.delta.y * pixels_per_page; break;
        default: sum += event.delta.y; break;
        }
    }
    return sum;
}

std::optional<PageFlip> wheel_page_flip(WheelFlipState& state, const WheelFlipView& view) {
    if (view.page_count == 0 || !std::isfinite(view.wheel) || view.wheel == 0.0f) {
        return std::nullopt;
    }
    const bool down = view.wheel < 0.0f;
    const bool at_bottom =
        view.scroll_y >= std::max(view.content_height - view.viewport_height, 0.0f) - 1.0f;
    const bool at_top = view.scroll_y <= 1.0f;
    if ((down && at_bottom) || (!down && at_top)) {
        if ((state.edge_accumulator < 0.0f) != down) {
            state.edge_accumulator = 0.0f;
        }
        state.edge_accumulator += view.wheel;
    } else {
        state.edge_accumulator = 0.0f;
    }
    const bool too_soon = state.last_flip_time && view.now - *state.last_flip_time < flip_interval;
    if (std::abs(state.edge_accumulator) < flip_distance || too_soon) {
        return std::nullopt;
    }
    state.edge_accumulator = 0.0f;
    const std::uint64_t current = std::min(view.current_page, view.page_count - 1);
    std::optional<PageFlip> flip;
    if (down && current + 1 < view.page_count) {
        flip = PageFlip{current + 1, false};
    } else if (!down && current > 0) {
        flip = PageFlip{current - 1, true};
    }
    if (flip) {
        state.last_flip_time = view.now;
    }
    return flip;
}

std::optional<std::uint64_t> settle_go_to(
    app::tabs::PageScroll& go_to,
    ViewLayoutMode mode,
    std::optional<std::uint64_t> reported,
    std::optional<std::uint64_t> previous,
    ui::Vec2 scroll_offset) {
    if (mode == ViewLayoutMode::SinglePage) {
        go_to.state = PageScrollState::Idle;
        return previous;
    }
    if (go_to.state != PageScrollState::Idle) {
        const std::uint64_t per_row = mode == ViewLayoutMode::TwoPages ? 2 : 1;
        const bool reached = reported && *reported / per_row == go_to.page / per_row;
        const bool stopped = go_to.state == PageScrollState::UnderWay && go_to.offset_x == scroll_offset.x &&
                             go_to.offset_y == scroll_offset.y;
        if (reached || stopped) {
            go_to.state = PageScrollState::Idle;
        } else {
            go_to.state = PageScrollState::UnderWay;
            go_to.offset_x = scroll_offset.x;
            go_to.offset_y = scroll_offset.y;
        }
    }
    if (go_to.state != PageScrollState::Idle) {
        return go_to.page;
    }
    return reported ? reported : previous;
}

std::optional<viewer::ZoomAnchor> fit_centring_anchor(
    const viewer::PageLayout& layout,
    ViewLayoutMode mode,
    std::optional<std::uint64_t> shown_page,
    ui::Rect viewport) {
    const std::size_t count = layout.page_sizes.size();
    if (!(viewport.width() > 0.0f) || !(viewport.height() > 0.0f) || !(layout.zoom > 0.0f) || count == 0) {
        return std::nullopt;
    }
    const std::size_t shown = std::min<std::size_t>(shown_page.value_or(0), count - 1);
    const std::size_t first = mode == ViewLayoutMode::TwoPages ? shown - shown % 2 : shown;
    const std::size_t last = mode == ViewLayoutMode::TwoPages ? std::min(first + 1, count - 1) : shown;
    std::size_t tallest = first;
    for (std::size_t page = first; page <= last; ++page) {
        if (layout.page_sizes[page].height >= layout.page_sizes[tallest].height) {
            tallest = page;
        }
    }
    const float content_width = std::max(layout.widest_row + 2 * viewer::page_gap, viewport.width());
    const auto first_origin = viewer::page_origin_in_layout(layout, first, {}, content_width);
    const auto last_origin = viewer::page_origin_in_layout(layout, last, {}, content_width);
    const auto tallest_origin = viewer::page_origin_in_layout(layout, tallest, {}, content_width);
    if (!first_origin || !last_origin || !tallest_origin) {
        return std::nullopt;
    }
    const float last_right = last_origin->x + layout.page_sizes[last].width * layout.zoom;
    const float centre = (first_origin->x + last_right) * 0.5f;
    return viewer::ZoomAnchor{
        .page = tallest,
        .page_point = {(centre - tallest_origin->x) / layout.zoom, 0.0f},
        .screen_point = {viewport.center().x, viewport.min.y + viewer::page_gap}};
}

} // namespace quorvane::app::document_area
