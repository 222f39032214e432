#include "app/src/history/history.hpp"

#include "core/src/document/open_document.hpp"

#include <algorithm>

namespace quorvane::app::history {

namespace {

void forget(History& history, const HistoryEntry& entry) {
    history.bytes -= std::min(history.bytes, entry.size);
}

std::expected<std::optional<std::string>, core::error::CoreError> history_step(
    History& history,
    bool undo,
    HistoryEntry current,
    core::document::OpenDocument& document,
    ViewContext& context) {
    std::deque<HistoryEntry>& from = undo ? history.undo : history.redo;
    std::deque<HistoryEntry>& to = undo ? history.redo : history.undo;
    if (from.empty()) {
        return std::nullopt;
    }
    // The entry stays in place until its state is installed, so that a
    // failure leaves the history as it was and a retry finds the same entry.
    const HistoryEntry& stepped = from.back();
    if (auto restored = history_restore_entry(stepped, document, context); !restored) {
        return std::unexpected(std::move(restored.error()));
    }
    std::string label = stepped.label;
    forget(history, stepped);
    from.pop_back();
    if (undo) {
        --history.counter;
    } else {
        ++history.counter;
    }
    current.label = label;
    current.size = history_entry_size(current);
    history.bytes += current.size;
    to.push_back(std::move(current));
    history_enforce_limits(history);
    return label;
}

} // namespace

std::uint64_t history_entry_size(const HistoryEntry& entry) {
    std::uint64_t size = 480;
    if (entry.snapshot.bytes) {
        size += entry.snapshot.bytes->size();
    }
    size += 8 * entry.context.page_selection.size();
    if (entry.page_marks) {
        size += 16 * entry.page_marks->size();
    }
    return size;
}

bool history_modified(const History& history) {
    return history.saved_marker != history.counter;
}

void history_reset(History& history) {
    history.undo.clear();
    history.redo.clear();
    history.saved_marker = 0;
    history.bytes = 0;
    history.counter = 0;
}

void history_push_entry(History& history, HistoryEntry entry) {
    for (const HistoryEntry& dropped : history.redo) {
        forget(history, dropped);
    }
    history.redo.clear();
    if (history.saved_marker && *history.saved_marker > history.counter) {
        history.saved_marker.reset();
    }
    ++history.counter;
    entry.size = history_entry_size(entry);
    history.bytes += entry.size;
    history.undo.push_back(std::move(entry));
    history_enforce_limits(history);
}

std::size_t history_enforce_limits(History& history) {
    const auto held = [&] { return history.undo.size() + history.redo.size(); };
    while (held() > 1 && (held() > history.max_entries || history.bytes > history.max_bytes)) {
        std::deque<HistoryEntry>& side = history.undo.empty() ? history.redo : history.undo;
        forget(history, side.front());
        side.pop_front();
    }
    return held();
}

std::expected<void, core::error::CoreError>
history_restore_entry(const HistoryEntry& entry, core::document::OpenDocument& document, ViewContext& context) {
    if (auto installed = core::document::commit_document_edit(document, entry.snapshot); !installed) {
        return std::unexpected(std::move(installed.error()));
    }
    context = entry.context;
    return {};
}

std::expected<std::optional<std::string>, core::error::CoreError> history_undo(
    History& history, HistoryEntry current, core::document::OpenDocument& document, ViewContext& context) {
    return history_step(history, true, std::move(current), document, context);
}

std::expected<std::optional<std::string>, core::error::CoreError> history_redo(
    History& history, HistoryEntry current, core::document::OpenDocument& document, ViewContext& context) {
    return history_step(history, false, std::move(current), document, context);
}

PageMarks invert_page_map(std::uint64_t count, const PageMarks& map) {
    PageMarks inverted(count);
    for (std::uint64_t n = 0; n < map.size(); ++n) {
        if (map[n] && *map[n] < count) {
            inverted[*map[n]] = n;
        }
    }
    return inverted;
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
    const bool same_marks = std::all_of(first_removed, last_removed, [&](const HistoryEntry& e) {
        return e.page_marks == kept.page_marks;
    });
    if (!same_marks) {
        kept.page_marks.reset();
    }
    std::uint64_t removed_bytes = 0;
    for (auto it = first_removed; it != last_removed; ++it) {
        removed_bytes += it->size;
    }
    const std::uint64_t old_size = kept.size;
    kept.size = history_entry_size(kept);
    history.bytes = history.bytes + kept.size - old_size;
    history.bytes -= std::min(history.bytes, removed_bytes);
    const std::uint64_t removed = end - from - 1;
    // The saved marker counts in the units of the counter.
    const std::uint64_t first_position = history.counter - count + from + 1;
    if (history.saved_marker && *history.saved_marker >= first_position) {
        if (*history.saved_marker < first_position + removed) {
            history.saved_marker.reset();
        } else {
            *history.saved_marker -= removed;
        }
    }
    history.counter -= removed;
    history.undo.erase(first_removed, last_removed);
}

void history_truncate(History& history, std::uint64_t position) {
    std::uint64_t removed = 0;
    while (history.undo.size() > position) {
        forget(history, history.undo.back());
        history.undo.pop_back();
        ++removed;
    }
    for (const HistoryEntry& dropped : history.redo) {
        forget(history, dropped);
    }
    history.redo.clear();
    history.counter -= std::min(history.counter, removed);
    if (history.saved_marker && *history.saved_marker > history.counter) {
        history.saved_marker.reset();
    }
}

} // namespace quorvane::app::history
