// What the writer records with an edited block so that reopening the page
// gives back the same paragraphs: the block mark's properties (paragraph
// settings, forced line breaks, lines broken inside a word, the frame) in page
// space, or none when the block is plain text that needs no record.
#pragma once

#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/writer/block_marks.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::core::text_edit::api {

// No list label, indent, spacing or list: what a paragraph of page text is.
[[nodiscard]] bool plain_paragraph(const layout::ParagraphFormat& paragraph);

// For each pair of consecutive lines of one paragraph whose first line ends
// with a glyph that is not white space, the number of glyphs before the end
// of that line that are neither white space nor a line feed.
[[nodiscard]] std::vector<std::uint64_t>
soft_break_positions(const layout::ComposedBlock& lines, const layout::LayoutModel& content);

// None when no paragraph flag of the editor is set, every paragraph is plain
// with the default alignment, and there is at most one paragraph (or, for a
// block read from the page, as many as it was opened with).
[[nodiscard]] std::optional<writer::BlockMarkProperties>
block_paragraph_marks(const TextEditor& editor);

} // namespace quorvane::core::text_edit::api
