// Spacing objects evenly: the offsets that leave the first and last of a
// row (or column) in place and make the gaps between neighbours equal.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvane::app::app::hand {

// For rectangles (min x, min y, max x, max y) and an axis (0 horizontal,
// 1 vertical): one offset (dx, dy) per rectangle, in the input order. The
// rectangles are ordered by their centre along the axis (ties keep their
// input order); the first and last stay, the others move along the axis so
// that every gap between neighbours is the same. Fewer than three
// rectangles: every offset is zero.
[[nodiscard]] std::vector<std::pair<float, float>>
compute_distribution(std::span<const std::array<float, 4>> rects, std::uint8_t axis);

} // namespace quorvane::app::app::hand
