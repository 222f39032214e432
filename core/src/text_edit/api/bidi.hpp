// The visual order of a block's characters by the Unicode bidirectional
// algorithm.
#pragma once

#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::api {

// (glyph index, code point) in visual order. Without `always`, text without a
// right-to-left character stays in logical order.
// Reduced: one paragraph level for the whole text (first strong character),
// no mirroring of brackets.
[[nodiscard]] std::vector<std::pair<std::size_t, char32_t>>
reorder_glyphs_bidi(std::span<const layout::LayoutGlyph> glyphs, bool always);

} // namespace quorvane::core::text_edit::api
