// Requests that wait in a tab while background work still holds its
// document, replayed in order once it is free, and the history group that
// gathers the undo entries of one piece of work.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::history {

struct UndoAction {};
struct RedoAction {};
// Any other postponed request: called once with the application state; it
// may queue itself again.
struct RunAction {
    std::function<void(app::App&)> operation{};
    // A save waiting for the document (a later save asks whether one does).
    bool save = false;
};

// The kinds, by their number: 2 Undo, 3 Redo, 4 Run.
using DeferredAction = std::variant<UndoAction, RedoAction, RunAction>;

inline constexpr std::uint8_t deferred_kind(const DeferredAction& action) {
    return static_cast<std::uint8_t>(2 + action.index());
}

struct DeferredEntry {
    DeferredAction action{};
    std::chrono::steady_clock::time_point queued{};
};

enum class HistoryStepState : std::uint64_t { Open = 0, Collapsible = 1, None = 2 };

// What is being edited; -1 nothing.
enum class EditTargetKind : std::int64_t {
    None = -1,
    TextBlock = 0,
    NewTextBlock = 1,
    Image = 2,
    Objects = 3,
};

struct HistoryStep {
    HistoryStepState state = HistoryStepState::None;
    std::uint64_t start = 0; // undo entries when the group was armed
    std::optional<std::uint64_t> document{}; // the document serial when it began
    EditTargetKind target = EditTargetKind::None;
    std::uint64_t target_block = 0;
};

} // namespace quorvane::app::history
