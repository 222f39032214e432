#include "app/src/history/history.hpp"

#include <algorithm>

namespace quorvane::app::history {

std::uint64_t history_entry_size(const HistoryEntry& entry) {
    std::uint64_t size = 480;
    if (entry.snapshot.bytes) {
        size += entry.snapshot.bytes->size();
    }
    if (entry.page_markers) {
        size += 16 * entry.page_markers->size();
    }
    return size;
}

void history_push_entry(History& history, HistoryEntry entry) {
    for (const HistoryEntry& dropped : history.redo) {
        history.byte_total -= std::min(history.byte_total, dropped.size_estimate);
    }
    history.redo.clear();
    entry.size_estimate = history_entry_size(entry);
    history.byte_total += entry.size_estimate;
    history.undo.push_back(std::move(entry));
    ++history.change_counter;
    history_enforce_limits(history);
}

void history_enforce_limits(History& history) {
    const auto over = [&] {
        return history.undo.size() + history.redo.size() > history.max_entries ||
               history.byte_total > history.max_bytes;
    };
    while (over() && history.undo.size() + history.redo.size() >= 2) {
        if (!history.undo.empty()) {
            history.byte_total -= std::min(history.byte_total, history.undo.front().size_estimate);
            history.undo.pop_front();
        }
        if (!history.redo.empty()) {
            history.byte_total -= std::min(history.byte_total, history.redo.front().size_estimate);
            history.redo.pop_front();
        }
    }
}

void drain_history_range(History& history, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t count = history.undo.size();
    const std::uint64_t end = std::min(to, count);
    if (from + 1 >= end) {
        return;
    }
    HistoryEntry& kept = history.undo[from];
    const auto first_removed = history.undo.begin() + static_cast<std::ptrdiff_t>(from + 1);
    const auto last_removed = history.undo.begin() + static_cast<std::ptrdiff_t>(end);
    const bool same_markers = std::all_of(first_removed, last_removed, [&](const HistoryEntry& e) {
        return e.page_markers == kept.page_markers;
    });
    if (!same_markers) {
        kept.page_markers.reset();
    }
    std::uint64_t removed_bytes = 0;
    for (auto it = first_removed; it != last_removed; ++it) {
        removed_bytes += it->size_estimate;
    }
    const std::uint64_t old_size = kept.size_estimate;
    kept.size_estimate = history_entry_size(kept);
    history.byte_total = history.byte_total + kept.size_estimate - old_size;
    history.byte_total -= std::min(history.byte_total, removed_bytes);
    const std::uint64_t removed = end - from - 1;
    // The saved marker counts in the units of the change counter.
    const std::uint64_t first_position = history.change_counter - count + from + 1;
    if (history.saved_marker && *history.saved_marker >= first_position) {
        if (*history.saved_marker < first_position + removed) {
            history.saved_marker.reset();
        } else {
            *history.saved_marker -= removed;
        }
    }
    history.change_counter -= removed;
    history.undo.erase(first_removed, last_removed);
}

} // namespace quorvane::app::history
