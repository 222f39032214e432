// A tab's undo and redo history: each entry holds the document's state from
// before one change (or, on the redo side, from before its undo), the label
// of the change, what was selected then and how the pages of the two states
// match. Bounded by entry count and by an estimate of the bytes the entries
// hold. A counter follows the document through the history, so that the
// state that was saved is known again when the user steps back to it.
#pragma once

#include "core/src/document/edit_snapshot.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::history {

// Per page of one state, the index of the same unchanged page in another
// state, or none for a page that is new or was changed.
using PageMarks = std::vector<std::optional<std::uint64_t>>;

// What the view showed when the entry was made; stepping gives it back.
struct ViewContext {
    std::vector<std::uint64_t> page_selection{};
    std::optional<std::uint64_t> current_page{};
};

struct HistoryEntry {
    ViewContext context{};
    core::document::EditSnapshot snapshot{};
    // One slot per page of the document at the moment this entry would be
    // stepped, naming the same page in `snapshot`; none when the change had
    // no page map.
    std::optional<PageMarks> page_marks{};
    std::uint64_t page_count = 0; // pages of `snapshot`
    std::string label{};          // an "action-" message id
    std::uint64_t size = 0;
};

inline constexpr std::size_t default_history_entries = 100;
inline constexpr std::uint64_t default_history_bytes = std::uint64_t{512} << 20;

struct History {
    // The counter at which the document equals the saved file; none when
    // that state can no longer be reached.
    std::optional<std::uint64_t> saved_marker = 0;
    std::deque<HistoryEntry> undo{}; // oldest first, the next undo last
    std::deque<HistoryEntry> redo{}; // the next redo last
    std::size_t max_entries = default_history_entries;
    std::uint64_t max_bytes = default_history_bytes;
    std::uint64_t bytes = 0;   // the sum of the entries' sizes
    std::uint64_t counter = 0; // where the document stands in its history
};

// 480, the snapshot's bytes, 8 per selected page, 16 per page mark.
std::uint64_t history_entry_size(const HistoryEntry& entry);

// Whether the document differs from its saved state at the history's
// present position.
[[nodiscard]] bool history_modified(const History& history);

// Empties both sides and makes the present state the saved one (a document
// newly installed in the tab); the limits stay.
void history_reset(History& history);

// Drops the redo side (and a saved state that lay in it), appends `entry`
// with its size and enforces the limits.
void history_push_entry(History& history, HistoryEntry entry);

// While more entries than allowed or more bytes than the budget are held,
// drops the oldest undo entry (or, with no undo entry left, the redo entry
// farthest from the present state); one entry always stays. The number of
// entries left.
std::size_t history_enforce_limits(History& history);

// Installs the entry's snapshot in `document` and copies its view context
// out; on failure the document is unchanged.
std::expected<void, core::error::CoreError>
history_restore_entry(const HistoryEntry& entry, core::document::OpenDocument& document, ViewContext& context);

// Steps back one entry: `current` (the present state) goes to the redo
// side under the stepped entry's label. The label, none when there was
// nothing to undo; a failed restore leaves the history as it was.
std::expected<std::optional<std::string>, core::error::CoreError> history_undo(
    History& history, HistoryEntry current, core::document::OpenDocument& document, ViewContext& context);
std::expected<std::optional<std::string>, core::error::CoreError> history_redo(
    History& history, HistoryEntry current, core::document::OpenDocument& document, ViewContext& context);

// Turns a map of the pages of one state into the map of the other: slot i
// of the `count` slots names the position n whose entry is i.
PageMarks invert_page_map(std::uint64_t count, const PageMarks& map);

// Merges the undo entries after `from` up to `to` (exclusive) into the entry
// at `from`, which keeps its state from before the first of them; the saved
// marker follows the entries (cleared when it pointed inside the range).
void drain_history_range(History& history, std::uint64_t from, std::uint64_t to);

// Goes back to undo entry `position`: that entry and every later one, and
// the whole redo side, are dropped; the saved state goes when it lay among
// them.
void history_truncate(History& history, std::uint64_t position);

} // namespace quorvane::app::history
