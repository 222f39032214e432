// The two ways the user saves the active document, in place and under a new
// name, and the writing they end in. Before anything is written both pass
// the same guards: a save already running, a save parked while a text edit
// is still being applied, an unchanged document. Save as asks the desktop's
// chooser for the path (it blocks the frame until the user answers). The
// after-save action is carried unchanged to the save, and dropped when the
// flow ends without saving. Interface thread only.
#pragma once

#include "app/src/document_actions/save_kinds.hpp"

#include <filesystem>
#include <optional>

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::document_actions {

// Saves the active document over its own file (save as when it has none).
// True when a save was started or deferred, a question opened or the
// request parked; false when nothing happens.
bool save_active_document(app::App& app, AfterSaveAction after);

// Asks for a new path through the save dialog and saves there; a name typed
// without extension gets ".pdf", and an existing file of that name is asked
// about first. False when nothing happens (cancelled included).
bool open_save_as_dialog(app::App& app, AfterSaveAction after);

// Saves a copy of the active document under a path asked through the save
// dialog; the document keeps its own file. False when nothing happens.
bool start_save_copy_dialog(app::App& app);

// Starts the save job of the active document to `path` with `after`, or
// queues it as a deferred save while the document is held by other work.
// False when the tab has no document or saves already.
bool save_document_to_path(app::App& app, const std::filesystem::path& path, AfterSaveAction after);

// The document is saved and unchanged: it has a file that exists, no
// change, nothing waiting on it and no text edit under way.
[[nodiscard]] bool document_saved_and_unchanged(const app::App& app, const app::tabs::Tab& tab);

// The tab's queue of deferred actions holds a save.
[[nodiscard]] bool deferred_save_queued(const app::tabs::Tab& tab);

// Puts a request into the pending-save slot (a newer one replaces it).
void park_save_request(app::App& app, SaveKind kind, AfterSaveAction after);

// Once no pointer interaction is active: empties the pending-save slot and
// replays its request. A plain save with no action runs only when the
// document is modified.
void replay_pending_save(app::App& app);

// `path` with ".pdf" added when its file name has no extension.
[[nodiscard]] std::filesystem::path with_pdf_extension(const std::filesystem::path& path);

} // namespace quorvane::app::document_actions
