// Finding characters of a page's text under a point of the page: the
// character a click or a drag lands on, and what counts as a word for a
// double click.
#pragma once

#include "core/src/text/page_text.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::core::text {

// The character index nearest to `point` (view coordinates). The nearest line
// with a box wins (distance across the line first, zero inside its box, then
// along it, the earlier line on a tie); in it, the first character whose box
// centre lies beyond the point in the line's reading direction (line breaks
// and empty boxes skipped), else the index after the line's last character
// that is not a line break. None when no line has a box.
[[nodiscard]] std::optional<std::uint64_t> page_char_at_point(const PageText& text, ViewPoint point);

// Whether the point lies inside a character box with a positive extent,
// bounds included.
[[nodiscard]] bool point_on_page_chars(std::span<const PageTextChar> chars, ViewPoint point);

// An ASCII letter or digit, "_", an alphabetic character above U+00A9 or a
// numeric character from U+00B2 on: what starts and makes up a word.
[[nodiscard]] bool is_word_code_point(char32_t c);

// Reduced; left out: the extra characters of the word table (only the
// classes below count).
// Whether the character at `index` belongs to `line` and is a word character:
// an ASCII letter or digit, "_", an alphabetic character above U+00A9, a
// numeric character from U+00B2 on, or an apostrophe (U+0027, U+2019) between
// two letters of that line.
[[nodiscard]] bool
page_char_is_word(std::span<const PageTextChar> chars, std::uint64_t line, std::uint64_t index);

} // namespace quorvane::core::text
