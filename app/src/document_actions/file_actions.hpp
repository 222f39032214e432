// What the user asks of documents as files: open, close a tab, quit, save,
// and the errors of those reported to the user. Closing and quitting never
// lose a change: a tab whose document has unsaved changes is asked about
// first, and a tab with work in flight is waited for. Interface thread only.
#pragma once

#include "app/src/app/toasts.hpp"
#include "app/src/document_actions/error_report.hpp"
#include "app/src/document_actions/file_action.hpp"
#include "app/src/document_actions/save_entries.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::core::document {
class OpenDocument;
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

// Work is in flight on the tab that a close must wait for: its file job
// (running or not applied yet), waiting actions, or work on its document.
bool tab_busy_with_work(const app::tabs::Tab& tab);

// Some tab (the active one at its index) is busy with work.
bool any_tab_busy(const app::App& app);

// Closing would lose or interrupt nothing: no tab is busy or holds unsaved
// changes.
bool all_tabs_idle(const app::App& app);

// Closing the tab would drop redaction marks that were never applied.
bool needs_redaction_guard(const app::tabs::Tab& tab);

// The file name shown for a document: the last component of its path, else
// its stored name (a new document, a restored copy), else "untitled".
std::string resolve_document_file_name(const core::document::OpenDocument& document);

// The one entry of file actions: writes "action : {name}" in the journal,
// opens and creates at once, and puts closing the active tab and quitting
// through their checks, in order: a file job running (the close waits for
// it), work in flight on the document (the close is queued), redaction
// marks never applied, unsaved changes (each of the last two opens its
// question, which carries the action).
void run_file_action(app::App& app, const FileAction& action, ui::Context& ctx);

// Carries the action out with no check: opens (asking for a file when no
// path is given), creates a one-page A4 document, closes the active tab, or
// lets the window close.
void new_document_or_open_dialog(app::App& app, const FileAction& action, ui::Context& ctx);

// The checks of quitting: waits (quit_pending) while a tab is busy; asks
// about redaction marks never applied in the first tab that has them; then
// asks about unsaved changes (one tab: its own question, made active; more:
// one question for all of them); else lets the window close.
void quit_application(app::App& app, ui::Context& ctx);

// A new empty tab right after the active one, made active; none when the
// active tab is already empty.
void open_new_tab_command(app::App& app);

// Makes the tab `step` places away active, going round at either end;
// nothing with fewer than two tabs.
void step_active_tab(app::App& app, std::int64_t step);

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
