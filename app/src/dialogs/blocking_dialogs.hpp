// Draws the blocking dialog pending in the App, if any, and carries out the
// user's answer: the question about unsaved changes before a tab closes or
// the program quits (save, discard, cancel), the path to save a document
// that has no file yet, the path of a document to open, the password of a
// document, and plain messages.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::dialogs {

void show_blocking_dialogs(app::App& app, ui::Context& ctx);

// The answers, as the dialog's buttons give them; also used by tests and
// by keyboard handlers.
enum class UnsavedAnswer : unsigned char { Save, Discard, Cancel };
void answer_unsaved_changes(app::App& app, UnsavedAnswer answer, ui::Context& ctx);

// The typed path of a SavePath dialog: an absolute path saves there; any
// other text keeps the dialog open with an error.
void answer_save_path(app::App& app, ui::Context& ctx);

// The question about closing several modified documents: going on queues
// the tabs to close, each asked about on its own; cancelling closes none.
void answer_close_several(app::App& app, bool go_on);

} // namespace quorvane::app::dialogs
