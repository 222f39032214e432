// How a page is shown: its box, its scale (the user unit) and its rotation,
// and the mapping of page points to view points (y growing downward).
#pragma once

#include <array>
#include <cstdint>

namespace quorvane::core::text_edit::layout {

struct ViewPlacement {
    std::array<float, 4> box{0, 0, 0, 0}; // x0, y0, x1, y1 with x0 ≤ x1, y0 ≤ y1
    float scale = 1;
    std::uint8_t rotation = 0; // quarter turns, 0 to 3
};

// The view point of the page point `p`.
[[nodiscard]] std::array<float, 2> page_to_view(const ViewPlacement& placement, std::array<float, 2> p);
// The page point of the view point `v`: the inverse of page_to_view.
[[nodiscard]] std::array<float, 2> view_to_page(const ViewPlacement& placement, std::array<float, 2> v);

// min x, min y, max x, max y of the view points of the four corners of a page
// rectangle (min x, min y, max x, max y).
[[nodiscard]] std::array<float, 4>
page_rect_to_view(const ViewPlacement& placement, const std::array<float, 4>& rect);

} // namespace quorvane::core::text_edit::layout

namespace quorvane::core::text_edit::layout {

// The view bounds (min x, min y, max x, max y) of the rectangle [x0, x1] ×
// [y0, y1] of a frame whose point (u, v) is origin + u·x_axis + v·y_axis on
// the page.
[[nodiscard]] std::array<float, 4> frame_rect_to_view_bounds(
    const ViewPlacement& placement,
    std::array<float, 2> origin,
    std::array<float, 2> x_axis,
    std::array<float, 2> y_axis,
    const std::array<float, 4>& rect);

} // namespace quorvane::core::text_edit::layout
