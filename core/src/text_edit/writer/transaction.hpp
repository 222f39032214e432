// Writing a committed editor into its document: the block is rewritten in
// the object-level view (an existing block in place, a new block as content
// in front of the page), link annotations over edited words follow them,
// the changed objects are appended to the file as one incremental update (so
// that the earlier bytes, and any signed revision in them, stay an unchanged
// prefix) and the new bytes are loaded into the engine. The result is handed
// back for installation; nothing of the open document but its view slot is
// touched here.
//
// Every commit of one editor is written against the document as it was
// before that editor's first commit: the record of the last commit stays in
// the view, and the next commit of the same editor first rolls it back, so
// that a run of commits adds a single update section.
#pragma once

#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/writer/block_writer.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::writer {

using FileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// What an edit works on: the document's current file bytes and its password.
struct EditWorkingCopy {
    FileBytes bytes{};
    std::optional<std::string> password{};
};

// Kept in the view between two commits of the same editor.
struct PendingTextWrite {
    EditWorkingCopy working_copy{};
    ObjectEditJournal journal{}; // of the last commit
    FileBytes base_bytes{};      // the bytes before the editor's first commit
    std::uint64_t editor_serial = 0;
    std::uint64_t revision = 0; // the revision it is valid for; 0 until installed
};

// The view's slot for it.
struct PendingTextSlot {
    std::optional<PendingTextWrite> pending{};
};

// A character of the edited text that the block's fonts cannot draw as
// asked, with the name of the installed face that draws it instead (empty
// when none of the block's fonts can).
struct MissingChar {
    char32_t code_point = 0;
    std::string face_name{};
    friend bool operator==(const MissingChar&, const MissingChar&) = default;
};

struct TextWriteOutcome {
    EditWorkingCopy working_copy{};
    std::vector<MissingChar> missing{};
    std::uint64_t page = 0;
    std::array<float, 4> bounds_before{0, 0, 0, 0}; // view space
    std::array<float, 4> bounds_after{0, 0, 0, 0};
    bool written = false; // an update was appended and loaded
    std::optional<PendingTextWrite> pending{};
    // Further pages whose caches the installer drops, and object records it
    // adds to the document's list; the text writer leaves both empty.
    std::vector<std::uint64_t> other_pages{};
    std::vector<std::pair<pdf::ObjectId, pdf::Object>> object_records{};
    // Present whenever the engine was given new bytes (a write, or the return
    // to the bytes before the editor's first commit).
    engine::LoadedDocumentPtr engine_document{};
    bool advance_revision = false; // set by writers without a pending record
    std::vector<LineKeep> keep{};  // which lines of an existing block kept their operators
};

// The view comes back out of the document's slot, with the revision it was
// built for; the installer puts it back.
struct TextWriteResult {
    TextWriteOutcome outcome{};
    object_io::ObjectLevelView view{};
    std::uint64_t revision = 0;
};

struct CommitResult {
    ObjectEditJournal journal{};
    bool written = false;
    engine::LoadedDocumentPtr engine_document{};
    std::vector<LineKeep> keep{};
};

// Writes the editor (read, not changed) into the document. Failures:
// the view's build error; TextNotEditable with the view's problem;
// TextBlockChanged for an editor opened on another revision with no pending
// commit of its own; the writers' and the reload's errors. A failed write puts
// the view back, rolled back (and marked stale after a failed repeated commit).
[[nodiscard]] std::expected<TextWriteResult, error::CoreError> write_text_edit_to_document(
    const engine::OpenDocumentCore& document, const api::TextEditor& editor);

// One commit on the view: `base` is the file the update is appended to,
// `reused` that a pending commit of the editor was rolled back first (a
// commit that then writes nothing loads `base` again). Every failure rolls
// the view back with the commit's journal.
[[nodiscard]] std::expected<CommitResult, error::CoreError> commit_text_edit_in_working_copy(
    const engine::OpenDocumentCore& document,
    object_io::ObjectLevelView& view,
    const api::TextEditor& editor,
    const FileBytes& base,
    bool reused,
    const ReferenceCounts& counts);

// Whether the live content differs from the snapshot: glyph count,
// characters, styles and where each glyph came from, paragraph settings.
[[nodiscard]] bool text_block_differs(const api::TextEditor& editor);

// Each character the block's fonts lack, once, in order of appearance;
// white space, invisible format characters and page text still drawn with
// its own run's font are not looked at.
[[nodiscard]] std::vector<MissingChar> chars_missing_from_font(const api::TextEditor& editor);

} // namespace quorvane::core::text_edit::writer
