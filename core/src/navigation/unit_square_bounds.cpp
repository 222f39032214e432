#include "core/src/navigation/unit_square_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::core::navigation {

std::array<float, 4> points_bounds(std::span<const std::array<float, 2>> points) noexcept {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<float, 4> box{inf, inf, -inf, -inf};
    for (const auto& [x, y] : points) {
        if (!std::isnan(x)) {
            box[0] = std::min(box[0], x);
            box[2] = std::max(box[2], x);
        }
        if (!std::isnan(y)) {
            box[1] = std::min(box[1], y);
            box[3] = std::max(box[3], y);
        }
    }
    return box;
}

std::array<float, 4> unit_square_bounds(const std::array<float, 6>& m) noexcept {
    std::array<std::array<float, 2>, 4> corners{};
    std::size_t i = 0;
    for (const float u : {0.0F, 1.0F}) {
        for (const float v : {0.0F, 1.0F}) {
            corners[i++] = {m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
        }
    }
    return points_bounds(corners);
}

} // namespace quorvane::core::navigation
