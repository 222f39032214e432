#include "core/src/text_edit/layout/view_placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::core::text_edit::layout {

std::array<float, 2> page_to_view(const ViewPlacement& placement, std::array<float, 2> p) {
    const auto& [x0, y0, x1, y1] = placement.box;
    const float k = placement.scale;
    const float x = p[0];
    const float y = p[1];
    switch (placement.rotation & 3U) {
    case 1:
        return {(y - y0) * k, (x - x0) * k};
    case 2:
        return {(x1 - x) * k, (y - y0) * k};
    case 3:
        return {(y1 - y) * k, (x1 - x) * k};
    default:
        return {(x - x0) * k, (y1 - y) * k};
    }
}

std::array<float, 2> view_to_page(const ViewPlacement& placement, std::array<float, 2> v) {
    const auto& [x0, y0, x1, y1] = placement.box;
    const float k = placement.scale;
    const float x = v[0] / k;
    const float y = v[1] / k;
    switch (placement.rotation & 3U) {
    case 1:
        return {x0 + y, y0 + x};
    case 2:
        return {x1 - x, y0 + y};
    case 3:
        return {x1 - y, y1 - x};
    default:
        return {x0 + x, y1 - y};
    }
}

std::array<float, 4>
page_rect_to_view(const ViewPlacement& placement, const std::array<float, 4>& rect) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<float, 4> out{inf, inf, -inf, -inf};
    for (const float x : {rect[0], rect[2]}) {
        for (const float y : {rect[1], rect[3]}) {
            const auto v = page_to_view(placement, {x, y});
            if (std::isnan(v[0]) || std::isnan(v[1])) {
                continue;
            }
            out[0] = std::min(out[0], v[0]);
            out[1] = std::min(out[1], v[1]);
            out[2] = std::max(out[2], v[0]);
            out[3] = std::max(out[3], v[1]);
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::layout

namespace quorvane::core::text_edit::layout {

std::array<float, 4> frame_rect_to_view_bounds(
    const ViewPlacement& placement,
    std::array<float, 2> origin,
    std::array<float, 2> x_axis,
    std::array<float, 2> y_axis,
    const std::array<float, 4>& rect) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<float, 4> out{inf, inf, -inf, -inf};
    for (const float u : {rect[0], rect[2]}) {
        for (const float v : {rect[1], rect[3]}) {
            const auto view = page_to_view(
                placement,
                {origin[0] + u * x_axis[0] + v * y_axis[0], origin[1] + u * x_axis[1] + v * y_axis[1]});
            if (std::isnan(view[0]) || std::isnan(view[1])) {
                continue;
            }
            out[0] = std::min(out[0], view[0]);
            out[1] = std::min(out[1], view[1]);
            out[2] = std::max(out[2], view[0]);
            out[3] = std::max(out[3], view[1]);
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::layout
