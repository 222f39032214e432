// Copying the selected text of the active document. A copy may have to read
// many pages, so the copy command only starts it: text already at hand goes
// to the clipboard at once, the rest is read by the tab's copy job, whose
// result a later pass puts on the clipboard. The outcome of an image copy
// made by the document area is reported here too.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The copy command of the window's keys (Ctrl+C or the system's copy
// request). In the read mode, a selection whose text is not loaded yet (and
// not the whole document) leaves `copy_requested` for the copy step of the
// pass; otherwise the copy starts now.
void copy_selection_command(App& app, ui::Context& ctx);

// Copies the active tab's selection: text at hand goes to the clipboard at
// once with its toast; a document that forbids copying gets the restriction
// toast; otherwise, unless a copy job runs already, the tab's copy job starts.
void copy_selected_text(App& app, ui::Context& ctx);

// The copy steps of the pass, in this order: the result of a finished copy
// job, the copy request left by the command, and the outcome of an image
// copy.
void run_copy_steps(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
