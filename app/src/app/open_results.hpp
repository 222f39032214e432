// The frame's handling of finished open jobs: an opened document goes into
// the tab whose job it was; a failure is kept by the tab for display, or
// closes a tab that was made only to receive that document.
#pragma once

namespace quorvane::app::app {

struct App;

// Applies every finished open job of every tab; switching tabs is held
// meanwhile. Returns whether anything changed.
bool apply_open_results(App& app);

} // namespace quorvane::app::app
