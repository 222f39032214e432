// What a range of a page's characters reads as and where it lies: the text a
// selection copies, and the rectangles a selection or a search hit paints.
#pragma once

#include "core/src/text/page_text.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::core::text {

// x0, y0, x1, y1 in view coordinates (points from the page's top-left corner).
using RangeRect = std::array<float, 4>;

// The text of the characters [first, min(end, count)). A line feed stands
// where the line index changes and in place of each carriage return or line
// feed, never at the start and never after another line feed; spaces and tabs
// before a line feed and at the end are trimmed. U+FFFD to U+FFFF and control
// characters other than tab are left out, U+0002 (a hyphen the engine marks
// at a line end) reads "-". With `skip_hidden`, hidden characters are left out.
[[nodiscard]] std::string
page_text_range_to_string(const PageText& text, std::uint64_t first, std::uint64_t end, bool skip_hidden);

// One rectangle per run of the range's characters that lie on one line: the
// union of their boxes (empty boxes and line breaks ignored; a run without a
// usable box gives none). Empty for an empty range.
[[nodiscard]] std::vector<RangeRect>
page_text_range_rects(const PageText& text, std::uint64_t start, std::uint64_t end);

// Whether the box has a positive extent on both axes.
[[nodiscard]] bool box_has_area(const TextBox& box) noexcept;

} // namespace quorvane::core::text
