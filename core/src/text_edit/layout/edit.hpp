// Edits block building makes to a freshly inferred layout so that composing
// it unchanged gives back the page's own line breaks.
#pragma once

#include "core/src/text_edit/layout/block_layout.hpp"

#include <cstddef>

namespace quorvane::core::text_edit::layout {

// Composes the block and, at the first source line that composition ran
// past, turns the source break into a line break (a synthetic space becomes
// U+2028, else one is inserted); again until the lines agree or
// `source_lines` compositions were made. `measurements` (may be null) lends
// its font level, as in build_block_layout.
void keep_source_line_breaks(
    BlockLayout& layout, std::size_t source_lines, MeasurementCache* measurements = nullptr);

} // namespace quorvane::core::text_edit::layout
