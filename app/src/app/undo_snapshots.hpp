// The undo snapshot a tab prepares in the background after each change, so
// that the next change finds the state it must keep already written out.
#pragma once

#include "core/src/document/edit_snapshot.hpp"

#include <optional>

namespace quorvane::app::app {

struct App;

namespace tabs {
struct Tab;
}

// Drops the tab's prepared snapshot and any earlier job (its thread goes to
// the window's reaper, its message is released unread) and starts a new job
// on the tab's document as it is now. A tab without a document gets none.
// Started after every change and when a document is installed from a file,
// so that the first change too finds its state written out.
void start_undo_snapshot_job(App& app, tabs::Tab& tab);

// Takes a finished job's result into the tab: a snapshot replaces the
// prepared one under the job's key, an error is dropped, and so is a
// snapshot of a document the tab no longer holds. Nothing while the job
// runs; a job that posted nothing stays until replaced.
void receive_undo_snapshot(tabs::Tab& tab);

// Receives a finished job's result, then takes the prepared snapshot out of
// the tab: returned when it was taken of the document the tab holds at its
// current edit counter, else dropped. None without a document.
std::optional<core::document::EditSnapshot> take_prepared_undo_snapshot(tabs::Tab& tab);

// Receives a finished job's result and returns a copy of the prepared
// snapshot (its bytes shared, not copied) when it matches as above, leaving
// it in the tab for the change that follows: for work that starts from the
// document as it is now without changing it yet.
std::optional<core::document::EditSnapshot> peek_prepared_undo_snapshot(tabs::Tab& tab);

} // namespace quorvane::app::app
