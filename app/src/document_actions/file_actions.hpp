// What the user asks of documents as files: open, close a tab, quit, save,
// and the errors of those reported to the user. Closing and quitting never
// lose a change: a tab whose document has unsaved changes is asked about
// first, and a tab with work in flight is waited for. Interface thread only.
#pragma once

#include "app/src/app/toasts.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::document_actions {

struct ErrorReport {
    std::string title{};
    std::string cause{};
    std::optional<std::string> details{};
};

// An error is shown 8 s (the toast stack gives a toast with a button 10 s).
inline constexpr double error_toast_seconds = 8.0;

// Logs the report at error level and shows it as an error toast with the
// title and the cause, shown 8 s, and, when there are details, a button
// that shows them.
void report_error(app::App& app, const ErrorReport& report);

// As report_error, with `button` first and the details button after it.
void report_error_with_button(app::App& app, const ErrorReport& report, app::ToastButton button);

// As report_error, with `front` (at most two buttons) before the details
// button; a sticky toast stays until closed.
void report_error_with_buttons(
    app::App& app, const ErrorReport& report, std::vector<app::ToastButton> front, bool sticky);

// The file name of `path` (a trailing separator ignored), else "untitled".
std::string document_display_name(const std::optional<std::filesystem::path>& path);

// The tab's document differs from its file: the document is modified or
// the tab holds annotation changes not saved yet. A choice to discard the
// changes for the quit under way counts as none.
bool tab_has_unsaved_changes(const app::tabs::Tab& tab);

// Work is in flight on the tab that a close must wait for: a save (running
// or not applied yet), waiting actions, annotation operations not handed
// over or not answered, or history work on its document.
bool tab_busy_with_work(const app::tabs::Tab& tab);

// The active tab or a tab of the list is busy.
bool any_tab_busy(const app::App& app);

// Closing would lose or interrupt nothing: no tab is busy or holds unsaved
// changes.
bool all_tabs_idle(const app::App& app);

struct FileAction {
    enum class Kind : std::uint8_t { Open, NewDocument, CloseTab, Quit };
    Kind kind = Kind::Open;
    std::optional<std::string> path{}; // Open: none asks for one
};

// Journal line "action : {name}", then: open the path (or ask for one);
// close the active tab, waiting while it is busy and asking when its
// document has unsaved changes; quit through request_quit.
void run_file_action(app::App& app, const FileAction& action, ui::Context& ctx);

// The quit: waits (quit_pending) while a tab is busy; else asks about the
// first tab with unsaved changes, made active; else closes the window.
void request_quit(app::App& app, ui::Context& ctx);

// Closes tab `index` from a tab's own close control: a tab that has
// unsaved changes or work in flight, or the active tab, goes through the
// close-tab action (made active first); any other closes at once.
void close_tab_request(app::App& app, std::uint64_t index, ui::Context& ctx);

// Closes the listed tabs one after the other (the close sequence of the
// tab upkeep, which asks about each one with unsaved changes); the active
// tab comes back when the sequence is abandoned. When two or more of them
// hold modified documents, the user is first asked whether to go through
// them, and nothing closes yet.
void handle_tab_list_request(app::App& app, const std::vector<std::uint64_t>& ids);

enum class SaveStart : std::uint8_t {
    Started,       // the save job runs
    Asking,        // a dialog asks for the path first
    NothingToSave, // no document
    Deferred,      // queued until the document is free
};

// Saves the active document: over its own file, or to `target`; a document
// without a file asks for a path first. While the document is busy the save
// waits as a deferred action.
SaveStart save_active_document(
    app::App& app, const std::optional<std::filesystem::path>& target, ui::Context& ctx);

// Asks where to save the active document (the path prompt, `target`
// proposed); while a signature is being placed the request waits until the
// placement ends. Nothing without a document.
void open_save_as_dialog(app::App& app, const std::optional<std::filesystem::path>& target);

// Starts the save job of the active document to `target` (a copy under
// another name when `copy`), unless one runs already.
bool start_save_job(app::App& app, const std::filesystem::path& target, bool copy);

} // namespace quorvane::app::document_actions
