// Whole lines of an edited block as content: per line its paragraph mark,
// list label, runs in visual order (right-to-left pieces reversed and marked),
// closing segment and decorations, all inside "q … Q", the text inside
// "BT … ET", optionally inside the block mark.
#pragma once

#include "core/src/text_edit/writer/emit/emit.hpp"

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace quorvane::core::text_edit::writer::emit {

// The content for the lines `line_indices` of `context.lines` (indices
// outside the list are skipped), possibly empty; or the first refusal of
// emit_text_operators, unchanged.
[[nodiscard]] std::expected<std::string, std::string>
write_bidi_lines(BlockEmitContext& context, std::span<const std::size_t> line_indices, bool block_mark);

} // namespace quorvane::core::text_edit::writer::emit
