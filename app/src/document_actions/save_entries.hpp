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

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::document_actions {

// The save command: saves the active document over its own file (save as
// when it has none), after the questions a save may need. True when a save
// was started or deferred, a question opened or the request parked; false
// when nothing happens (a saved document with nothing waiting on the save).
bool save_command(app::App& app, AfterSaveAction after);

// Asks for a new path through the save dialog and saves there; a name typed
// without extension gets ".pdf", and an existing file of that name is asked
// about first. False when nothing happens (cancelled included).
bool open_save_as_dialog(app::App& app, AfterSaveAction after);

// Saves a copy of the active document under a path asked through the save
// dialog; the document keeps its own file. False when nothing happens.
bool start_save_copy_dialog(app::App& app);

// Writes the active document to `target`, in order: queued while work on the
// document is in flight (the queue calls this again); nothing when the file
// already holds this state of the document and nothing waits on the save;
// the question about a signed file the save would break; else the save job,
// with `after` run once it has succeeded. True when the request was taken.
bool save_active_document(app::App& app, const std::filesystem::path& target, AfterSaveAction after);

// The active tab shows a document whose file holds exactly what is shown:
// no change, nothing waiting on it, no text edit under way, and the file
// still there.
[[nodiscard]] bool active_document_is_saved(const app::App& app);

// Saving the document (modified, signed with later changes appended) would
// make changes its certification does not permit; a certified file counts
// as permitting none.
[[nodiscard]] bool check_save_respects_certification(const core::document::OpenDocument& document);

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
