// The class of built-in face that stands in for a font: 0 sans-serif
// (Liberation Sans), 1 serif (Liberation Serif), 2 monospace (Liberation
// Mono), 3 Carlito, 4 Caladea, 5 Noto Sans.
#pragma once

#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <cstdint>

namespace quorvane::core::text_edit::fonts {

[[nodiscard]] std::uint8_t substitute_font_class(const FontInfo& info);

} // namespace quorvane::core::text_edit::fonts
