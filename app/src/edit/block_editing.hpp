// A text block of a page opened for editing: the engine's editor on it and
// the text the user is changing, and the write of that text into the
// document as one text edit of the block.
#pragma once

#include "app/src/edit/edit_session.hpp"
#include "core/src/text_edit/api/editor_records.hpp"

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::edit {

struct BlockEditing {
    core::text_edit::api::TextEditor editor{};
    BlockRef block{};
    // The block's text as opened, and as the user has changed it.
    std::string original{};
    std::string text{};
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

} // namespace quorvane::app::edit
