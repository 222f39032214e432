// The window's transient notifications: the toast record, its buttons and
// what they do, the queue that every part of the program pushes onto, the
// history of notifications, and how long a toast stays on screen.
//
// The queue keeps at most six toasts; the first three are on screen, the
// others wait for a place. A toast pushed again with the same kind and text
// takes the place of the queued one and starts its time again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::widgets {

// Stored by number: 0 information, 1 success, 2 warning, 3 error.
enum class ToastKind : std::uint8_t { Info = 0, Success = 1, Warning = 2, Error = 3 };

// What a toast's button does.
struct ToastAction {
    // Undo: take the tab's document back; ErrorDetails: show the report;
    // SaveCopy: save the tab's document under another name; RetrySave:
    // save the tab's document in place again; OpenSalvaged: open what can
    // be read of a damaged file; ShowFolder: open a folder in the desktop's
    // file manager. The update buttons: check again, download, restart to
    // install, open the release notes (the address in `path`).
    enum class Kind : std::uint8_t {
        Undo,
        ErrorDetails,
        SaveCopy,
        RetrySave,
        OpenSalvaged,
        ShowFolder,
        CheckUpdates,
        InstallUpdate,
        RestartToUpdate,
        OpenUrl,
        // Ask for the owner password that lifts the document's restrictions.
        AskOwnerPassword,
        // Run the catalogue command `command` (its 16-bit identifier).
        Command,
    };
    Kind kind = Kind::Undo;
    std::uint64_t tab_id = 0;       // Undo, SaveCopy, RetrySave: the tab it belongs to
    std::uint64_t edit_counter = 0; // Undo: valid while the document still has it
    std::string details{};          // ErrorDetails: the report's text
    std::string path{};             // OpenSalvaged: the file; ShowFolder: the folder; OpenUrl: the address
    std::uint16_t command = 0;      // Command: the catalogue command's identifier
    std::uint64_t document_serial = 0; // Undo: the document it takes back
};

struct ToastButton {
    std::string label{};
    ToastAction action{};
};

struct Toast {
    std::string text{};
    ToastKind kind = ToastKind::Info;
    std::optional<ToastButton> buttons[3]{};
    // Kept out of the notification history.
    bool transient = false;
    // Stays until the user closes it.
    bool sticky = false;
    // The toolkit's input time (seconds) at which the toast leaves; none
    // until the stack first shows it (a long frame clears it, so the time
    // starts again).
    std::optional<double> deadline{};
    // Display time in seconds; when absent it follows from the text.
    std::optional<double> duration{};
    // Given by the queue when the toast is pushed.
    std::uint64_t id = 0;
};

struct NotificationEntry {
    std::string time_of_day{}; // "HH:MM"
    Toast toast{};
};

inline constexpr std::size_t max_notifications = 50;
inline constexpr std::size_t max_queued_toasts = 6;
inline constexpr std::size_t max_visible_toasts = 3;

struct Toasts {
    // The queue, front first; the first three are on screen.
    std::vector<Toast> shown{};
    std::vector<NotificationEntry> history{}; // oldest first
    // The id the next pushed toast gets.
    std::uint64_t next_id = 1;
};

// Records the toast in the notification history (unless it is transient)
// and queues it: a queued toast of the same kind and text takes its
// contents and starts its time again in its place; otherwise the toast is
// appended with a new id, an error first making room among the visible
// toasts, and the queue is cut back to six, errors and the newest kept.
void push_toast(Toasts& toasts, Toast toast);

// Removes every queued toast with that id.
void remove_toast(Toasts& toasts, std::uint64_t id);

// The toast with that button in its first place.
[[nodiscard]] Toast toast_with_action(Toast toast, std::string label, ToastAction action);

// Whether a queued toast has this text.
[[nodiscard]] bool toast_shown(const Toasts& toasts, std::string_view text);

// Display time in seconds: infinite for a sticky toast; else the explicit
// duration, or 4 s for up to 50 characters growing by 1 s per 15 more, 2 s
// more with a button, at least 8 s for an error, at most 12 s; a toast with
// a button shows at least 10 s, whatever its explicit duration.
[[nodiscard]] double toast_duration(const Toast& toast);

// The timers of one pass at input time `now`, `hovered` being the toast
// under the pointer or holding keyboard focus in the previous frame: the
// hovered visible toast starts its time again, expired toasts leave, the
// visible toasts without a deadline get one. Returns the delay, in seconds,
// until the earliest finite deadline of the visible toasts (none when there
// is none).
std::optional<double> run_toast_timers(Toasts& toasts, double now, std::optional<std::uint64_t> hovered);

} // namespace quorvane::app::widgets
