// A tab's undo and redo history: each entry holds the document's state from
// before one change (or, on the redo side, from before its undo), the label
// of the change and what was selected then. Bounded by entry count and by an
// estimate of the bytes the entries hold.
#pragma once

#include "core/src/document/edit_snapshot.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::history {

// What was selected when the entry was made; undo gives it back.
struct SelectionContext {
    std::vector<std::uint64_t> page_selection{};
    std::optional<std::uint64_t> current_page{};
};

struct HistoryEntry {
    core::document::EditSnapshot snapshot{};
    std::string label{}; // a message id
    SelectionContext selection{};
    // Per page, a marker of what the change touched (a page list turned into
    // one flag a page), when the change names pages.
    std::optional<std::vector<std::optional<std::uint64_t>>> page_markers{};
    std::uint64_t size_estimate = 0;
};

inline constexpr std::size_t default_history_entries = 100;
inline constexpr std::uint64_t default_history_bytes = std::uint64_t{512} << 20;

struct History {
    std::deque<HistoryEntry> undo{}; // oldest first
    std::deque<HistoryEntry> redo{}; // the next redo last
    // The change counter at which the document was last saved.
    std::optional<std::uint64_t> saved_marker{};
    std::uint64_t byte_total = 0;
    std::uint64_t change_counter = 0; // one more per pushed entry
    std::size_t max_entries = default_history_entries;
    std::uint64_t max_bytes = default_history_bytes;
};

// 480, the snapshot's bytes, 16 per page marker.
std::uint64_t history_entry_size(const HistoryEntry& entry);

// Drops the redo entries, appends `entry` (its size computed) and enforces
// the limits.
void history_push_entry(History& history, HistoryEntry entry);

// While the entries exceed the count or the byte budget and at least two
// remain, drops the oldest undo entry and the oldest redo entry (each when
// present).
void history_enforce_limits(History& history);

// Merges the undo entries after `from` up to `to` (exclusive) into the entry
// at `from`, which keeps its state from before the first of them; the saved
// marker follows the entries (cleared when it pointed inside the range).
void drain_history_range(History& history, std::uint64_t from, std::uint64_t to);

} // namespace quorvane::app::history
