// Edits block building makes to a freshly inferred layout so that composing
// it unchanged gives back the page's own line breaks.
#pragma once

#include "core/src/text_edit/layout/block_layout.hpp"

#include <cstddef>
#include <vector>

namespace quorvane::core::text_edit::layout {

// Composes the block and, at the first source line that composition ran
// past, turns the source break into a line break (a synthetic space becomes
// U+2028, else one is inserted); again until the lines agree or
// `source_lines` compositions were made. `measurements` (may be null) lends
// its font level, as in build_block_layout. `advances` (may be null), the
// glyphs' advances as build_block_layout gave them, spares measuring them
// again; it is kept in step with the glyphs.
void keep_source_line_breaks(
    BlockLayout& layout,
    std::size_t source_lines,
    MeasurementCache* measurements = nullptr,
    std::vector<float>* advances = nullptr);

} // namespace quorvane::core::text_edit::layout
