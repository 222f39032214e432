// What the user asks of documents as files: open, close a tab, quit, save,
// and the errors of those reported to the user. Closing and quitting never
// lose a change: a tab whose document has unsaved changes is asked about
// first, and a tab with work in flight is waited for. Interface thread only.
#pragma once

#include "app/src/app/toasts.hpp"
#include "app/src/document_actions/error_report.hpp"
#include "app/src/document_actions/save_entries.hpp"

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
    std::optional<std::string> path{}; // Open: none asks for one through the open dialog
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

// Starts the save job of the active document to `target` (a copy under
// another name when `copy`), unless one runs already.
bool start_save_job(app::App& app, const std::filesystem::path& target, bool copy);

} // namespace quorvane::app::document_actions
