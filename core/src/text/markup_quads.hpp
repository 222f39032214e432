// The quadrilaterals of a text-markup annotation (highlight, underline,
// strike-out) over a range of page text: one per line of the range, turned
// along the line's reading direction, in /QuadPoints order.
#pragma once

#include "core/src/text/page_text.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace quorvane::core::text {

using Quad = std::array<std::array<float, 2>, 4>;

// One quadrilateral per line for the characters [start, min(end, count)),
// over the characters that have a box with area and are printable; none when
// start is not below that bound.
[[nodiscard]] std::vector<Quad> page_text_range_quads(const PageText& text, std::size_t start, std::size_t end);

// (min x, min y, max x, max y) of the quadrilateral; coordinates that are not
// numbers are skipped.
[[nodiscard]] std::array<float, 4> quad_bounds(const Quad& quad);

} // namespace quorvane::core::text
