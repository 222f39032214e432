// Writing a committed editor into the file: the block's page is interpreted
// again with where every operator lies, the block writer's edits are spliced
// into the page's streams and the changed objects appended to the file as
// one incremental update, so that the original bytes (and any signed
// revision in them) stay an unchanged prefix.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/writer/block_writer.hpp"
#include "core/src/text_edit/writer/contents.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::writer {

struct TextWriteOutcome {
    std::vector<std::uint8_t> bytes{}; // the file as it is now
    bool written = false;              // an update was appended
    std::vector<LineKeep> keep{};
};

// The editor's block written into `file`, whose object-level reading is
// `view` (not changed: the edit works on a copy), with the references of the
// view counted in `counts`. TextBlockChanged when the page no longer has the
// runs the editor was opened on.
// Reduced, left to the editing interface's transaction:
// - new blocks (written as standalone content in front of or behind the page) are refused;
// - the block's paragraph marks are not written, so paragraph settings are
//   not recorded for a later reopening (the text is drawn as laid out);
// - link annotations do not follow edited words;
// - a second commit of the same editor is not rolled back first: it appends
//   a further update;
// - the new bytes are not loaded into the rendering engine here.
[[nodiscard]] std::expected<TextWriteOutcome, error::CoreError> write_text_edit_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    const ReferenceCounts& counts,
    const api::TextEditor& editor);

} // namespace quorvane::core::text_edit::writer
