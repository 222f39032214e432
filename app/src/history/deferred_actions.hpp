// Whether the active document is held by background work, the queue of the
// requests that wait for it, the history groups that make one undo entry of
// one piece of work, and undo and redo. Interface thread only.
#pragma once

#include "app/src/history/deferred_action.hpp"
#include "app/src/history/history.hpp"

#include <cstdint>

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
}

namespace quorvane::app::history {

// The active tab's document is held: a job on it has not finished (the tab's
// own jobs, its save until its outcome is applied, the window's jobs).
bool active_document_busy(const app::App& app);

// The active document may be changed now: nothing holds it and the tab's
// reference is the only one. Logs at debug level "document encore partagé :
// modification différée" when it is still shared.
bool document_exclusive_for_edit(const app::App& app);

// Postpones `action` on the active tab. A newer Undo or Redo replaces every
// waiting one of its kind; a Run queued while the tab replays goes to the
// front (it keeps its turn), otherwise to the back.
void queue_deferred_action(app::App& app, DeferredAction action);

// Once a frame: runs the active tab's waiting actions oldest first while the
// document is free, at most as many as were queued when it began. A Run
// that queues itself again ends the replay. While entries wait, a repaint
// is asked 0.3 s after the oldest was queued.
void replay_deferred_actions(app::App& app);

// Performs the history step now, or postpones it while the document is held.
void request_history_step(app::App& app, HistoryStep step, bool revert);

// Counts the step as done; when it belongs to the tab's current document and
// is collapsible, collapses its entries (or, with `revert`, goes back to its
// start); an open group waiting for the steps in flight is then armed.
void perform_history_step(app::App& app, const HistoryStep& step, bool revert);

// Once a frame: closes the open group when the edit target changed and opens
// one for the new target.
void apply_pending_history_step(app::App& app);

// Closes the open group now.
void flush_pending_history(app::App& app);

// What the tab's view shows now, as an undo entry keeps it; and giving it
// back.
ViewContext current_view_context(const app::tabs::Tab& tab);
void restore_view_context(app::tabs::Tab& tab, ViewContext context);

// Takes the active document back to the state kept in undo entry
// `position` and drops that entry, the later ones and the redo side. False
// when it does not start (no such entry, the document held or shared); a
// failed restore is reported with "error-undo", changes nothing and still
// answers true.
bool undo_to_history_entry(app::App& app, std::uint64_t position);

// One undo (true) or redo (false) of the active document, postponed while
// the document is held. The state before the step goes to the other side
// with the page marks turned round; the view follows the stepped entry. A
// failure is reported with "error-undo" or "error-redo" and leaves the
// history as it was.
void undo_redo_document(app::App& app, bool undo);

// The undo and redo command as every control issues it: in the edit mode
// the open text edit's own steps go first; the document's history only once
// the session has none.
void run_undo_command(app::App& app, bool undo);

} // namespace quorvane::app::history
