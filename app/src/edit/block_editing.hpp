// A text block of a page opened for editing: the engine's editor on it and
// the text the user is changing, and the write of that text into the
// document as one text edit of the block.
#pragma once

#include "app/src/edit/edit_session.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/editor.hpp"
#include "core/src/text_edit/api/editor_geometry.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/writer/transaction.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::edit {

// Where the caret may stand on one laid-out line: the offset along the line
// of every character index from the line's first to its last (inclusive),
// the line's origin and unit direction, its box and how far it reaches on
// either side of its base line.
struct LineCaretStops {
    std::vector<float> offsets{};
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> direction{1, 0};
    std::array<float, 4> bounds{0, 0, 0, 0};
    std::array<float, 2> extents{0, 0}; // above and below the base line, both ≥ 0
};

struct BlockEditing {
    core::text_edit::api::TextEditor editor{};
    BlockRef block{};
    // The block's text as opened, and as the user has changed it.
    std::string original{};
    std::string text{};
    // The commands applied since the block was opened: its pending changes
    // and the source of its undo steps; one more for each applied command.
    std::vector<core::text_edit::api::TextEditCommand> applied{};
    std::uint64_t change_counter = 0;
    // Why the last refused command was refused, for the user.
    std::optional<std::string> refusal{};
    // The views rebuilt after each change: the characters (one UTF-8 text
    // each), what the page view draws, where the block stands, the caret
    // stops of each line, the characters its font lacks.
    std::vector<std::string> characters{};
    core::text_edit::api::EditorDisplayList display{};
    core::text_edit::api::BlockViewPlacement placement{};
    std::vector<LineCaretStops> caret_stops{};
    std::vector<core::text_edit::writer::MissingChar> missing_chars{};
    // Character indices.
    std::uint64_t caret = 0;
    std::uint64_t anchor = 0;
    // The format bar's summary of the style at the caret, dropped by any change.
    std::optional<core::text_edit::api::StyleSummary> style_summary{};
    // Seconds of the interface clock.
    double last_change_at = 0.0;
    // The text before each change made while the block is open, newest
    // last, and the texts the undo of those changes left, for redo.
    std::vector<std::string> undo_steps{};
    std::vector<std::string> redo_steps{};
};

// Records that the open block's text changed from `before`: a new step on
// the undo side, and the redo side no longer reachable.
void record_block_edit_step(BlockEditing& editing, std::string before);

// Opens the editor of `block` (its page's revision must be the document's).
[[nodiscard]] std::expected<std::shared_ptr<BlockEditing>, core::error::CoreError>
open_block_editing(const core::engine::OpenDocumentCore& document, const BlockRef& block);

// Replaces the block's whole text with `editing.text`, writes the block into
// the document as an incremental update and installs the written document.
// The installation counts as a change of the document (modified, edit
// counter, change generation).
[[nodiscard]] std::expected<void, core::error::CoreError>
write_block_text(core::document::OpenDocument& document, const BlockEditing& editing);

// The caret stops of each line of a display list.
[[nodiscard]] std::vector<LineCaretStops>
build_line_caret_stops(const std::vector<core::text_edit::api::DisplayLine>& lines);

// The user's words for a refused text edit. A refusal of the edit itself or
// a damaged structure says that the change could not be applied and how to
// go round it (and is logged); any other error gives its cause.
[[nodiscard]] std::string report_text_edit_failure(const core::error::CoreError& error);

// The glyph range selected after an applied command.
using TextEditChange = std::pair<std::uint64_t, std::uint64_t>;

// Applies `command` to the session's open block: recorded, counted, and the
// derived views rebuilt at once (`now`, interface-clock seconds, is the time
// of the change). A refused command leaves the block as it was and keeps only
// the refusal's text. None when refused or when no block is open.
std::optional<TextEditChange> apply_command_to_open_block(
    EditSession& session, core::text_edit::api::TextEditCommand command, double now);

} // namespace quorvane::app::edit
