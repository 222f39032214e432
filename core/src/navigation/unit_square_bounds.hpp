// The box that a placement matrix gives the unit square: where an image, a
// form or any object drawn into the unit square lands on the page.
#pragma once

#include <array>
#include <span>

namespace quorvane::core::navigation {

// x0 y0 x1 y1: the component-wise minimum and maximum of the points. A
// coordinate that is not a number is left out; when every one of an axis is
// (or there is no point), that axis gives +inf and −inf.
[[nodiscard]] std::array<float, 4> points_bounds(std::span<const std::array<float, 2>> points) noexcept;

// The bounds of the images of the four corners of the unit square under the
// matrix a b c d e f (row vectors: x' = a·x + c·y + e, y' = b·x + d·y + f).
[[nodiscard]] std::array<float, 4> unit_square_bounds(const std::array<float, 6>& matrix) noexcept;

} // namespace quorvane::core::navigation
