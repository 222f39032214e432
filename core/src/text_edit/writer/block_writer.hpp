// The block content writer: an edited block of existing page text becomes
// edits of the page's content streams. Lines whose text, styles and place did
// not change keep their operators; the glyphs of every other line are cut out
// of the operators that drew them, the operators attached to those lines
// (decorations) are deleted, and the new lines are written as new operators
// right after the text object that holds the block's last run.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"
#include "core/src/text_edit/writer/block_marks.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"
#include "core/src/text_edit/writer/contents.hpp"
#include "core/src/text_edit/writer/emit/emit.hpp"
#include "core/src/text_edit/writer/font_resources.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::writer {

// An operator tied to one line of the block as block building read it.
struct AttachedOperator {
    std::uint64_t line = 0;
    ContentSource source{};
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

struct BlockWriteRequest {
    std::span<const content::ShownText> runs{}; // the page's runs, located
    std::vector<AttachedOperator> attached{};
    pdf::ObjectId page{};
    std::optional<BlockMarkProperties> paragraph_marks{}; // page space
    const layout::TextBlock* source = nullptr;
    const layout::LayoutModel* snapshot = nullptr;
    const layout::LayoutModel* content = nullptr;
    const layout::ComposedBlock* lines = nullptr;
    const ReferenceCounts* counts = nullptr;
    // One per style (block_font_table); a style without one is a document font.
    std::span<const StyleFontRequest> fonts{};
    bool placement_changed = false;
    bool text_unchanged = false;
};

struct LineKeep {
    bool kept = false;
    std::uint64_t line = 0;
};

struct BlockWriteResult {
    std::vector<LineKeep> keep{};
    bool splice = false; // the page edits hold something to apply
};

[[nodiscard]] std::expected<BlockWriteResult, error::CoreError> write_text_block_content(
    pdf::Document& document, ObjectEditJournal& journal, const BlockWriteRequest& request, PageContentEdits& edits);

// The same glyph count, paragraph settings, and glyph by glyph the same
// character in equal styles.
[[nodiscard]] bool content_equals_snapshot(const layout::LayoutModel& a, const layout::LayoutModel& b);

// Whether a segment or the list label of the line shows more than white space.
[[nodiscard]] bool line_shows_text(const layout::ComposedLine& line);

// Replaces the operator's byte range with nothing.
[[nodiscard]] std::expected<void, error::CoreError> delete_located_operator(
    PageContentEdits& edits, const pdf::Document& document, pdf::ObjectId page, const AttachedOperator& op);

// The styles at least one glyph uses, in table order.
[[nodiscard]] std::vector<std::uint64_t> styles_in_use(const layout::LayoutModel& content);

// The inverse of a six-number matrix; none when it is singular or not finite.
[[nodiscard]] std::optional<content::Matrix> invert_affine_matrix(const content::Matrix& m);

// The paragraph marks in the user space of the insertion point (positions
// through `inverse`, lengths scaled by sqrt(|det|) of it), as dictionary text.
[[nodiscard]] std::string
block_properties_text(const BlockMarkProperties& marks, const content::Matrix& inverse);

// The height a style's text takes: |size × det / n| of its matrix, at least
// 0.1; |size| for a degenerate matrix.
[[nodiscard]] float effective_style_height(const layout::TextStyle& style);

} // namespace quorvane::core::text_edit::writer
