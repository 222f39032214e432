// The order in which the text page lists the characters of one line when
// some of them are written right to left: PDFium's simplified bidirectional
// handling, which reverses right-to-left runs (and, when they outnumber the
// left-to-right ones, the order of the runs) of the line in content order.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorvane::platform::pdfium {

// The first code point that may be written right to left: a line with
// none from here on keeps its order.
inline constexpr unsigned int first_right_to_left = 0x0590;

// Positions into `line` (code points in content order) in the order the
// text page gives them; the identity when no character is right to left.
std::vector<std::size_t> text_page_line_order(std::span<const unsigned int> line);

} // namespace quorvane::platform::pdfium
