// Transient notifications of the window and the history of those that are
// not transient. A toast may carry buttons; the undo button names the tab
// and the document revision it takes back.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app {

enum class ToastKind : std::uint8_t { Info = 0, Success = 1, Error = 2 };

// What a toast's button does.
struct ToastAction {
    // Undo: take the tab's document back; ErrorDetails: show the report;
    // SaveCopy: save the tab's document under another name; RetrySave:
    // save the tab's document in place again; OpenSalvaged: open what can
    // be read of a damaged file. The update buttons: check again, download,
    // restart to install, open the release notes (the address in `path`).
    enum class Kind : std::uint8_t {
        Undo,
        ErrorDetails,
        SaveCopy,
        RetrySave,
        OpenSalvaged,
        CheckUpdates,
        InstallUpdate,
        RestartToUpdate,
        OpenUrl,
    };
    Kind kind = Kind::Undo;
    std::uint64_t tab_id = 0;       // Undo, SaveCopy, RetrySave: the tab it belongs to
    std::uint64_t edit_counter = 0; // Undo: valid while the document still has it
    std::string details{};          // ErrorDetails: the report's text
    std::string path{};             // OpenSalvaged: the file; OpenUrl: the address
};

struct ToastButton {
    std::string label{};
    ToastAction action{};
};

struct Toast {
    std::string text{};
    ToastKind kind = ToastKind::Info;
    std::optional<ToastButton> buttons[3]{};
    bool transient = false;
    // Stays until the user closes it.
    bool sticky = false;
    // When the toast's display time runs out; none until the stack shows it
    // (a long frame clears it, so the time starts again).
    std::optional<std::chrono::steady_clock::time_point> deadline{};
};

struct NotificationEntry {
    std::string time_of_day{}; // "HH:MM"
    Toast toast{};
};

inline constexpr std::size_t max_notifications = 50;

struct Toasts {
    std::vector<Toast> shown{};
    std::vector<NotificationEntry> history{}; // oldest first
};

// Records a toast that is not transient in the notification history (an
// entry of the same kind and text replaced, 50 kept) and shows it, replacing
// a shown toast of the same kind and text.
void push_toast(Toasts& toasts, Toast toast);

// Whether a toast with this text is shown.
bool toast_shown(const Toasts& toasts, const std::string& text);

} // namespace quorvane::app::app
