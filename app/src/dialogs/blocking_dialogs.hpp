// Draws the blocking dialog pending in the App, if any, and carries out the
// user's answer: the question about unsaved changes before a tab closes or
// the program quits (save, discard, cancel), the password of a document,
// the questions before a save, and plain messages.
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

// The answer to the question about replacing an existing file: replace
// saves (or writes the copy) there; otherwise nothing is written and a
// close or quit waiting on the save stops.
void answer_save_replace(app::App& app, bool replace);

// The question about closing several modified documents: going on queues
// the tabs to close, each asked about on its own; cancelling closes none.
void answer_close_several(app::App& app, bool go_on);

// The redaction guard of a close or a quit: keeping the marks runs the
// action again with its remaining checks; otherwise nothing goes on.
void answer_redaction_guard(app::App& app, bool keep, ui::Context& ctx);

// A save that found its file changed or gone: write over it anyway, save
// under another name, or leave it.
enum class DiskAnswer : unsigned char { SaveAnyway, SaveAs, Cancel };
void answer_disk_verdict(app::App& app, DiskAnswer answer);

// Quitting with several modified documents: save them all then quit, quit
// without saving them, or stay.
void answer_quit_several(app::App& app, UnsavedAnswer answer, ui::Context& ctx);

// Saving over a signed file: save over it (the question is not asked again
// in this tab), or not.
void answer_signed_save(app::App& app, bool save_over);

} // namespace quorvane::app::dialogs
