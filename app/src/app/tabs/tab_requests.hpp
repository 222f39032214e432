// Tab-level requests of the frame: leaving the tool in use (Escape, the
// close buttons of the task panels), whether a tab's work has run long
// enough to show the busy bar over its document, and the bar itself.
#pragma once

#include "app/src/ui/types.hpp"

#include <chrono>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tabs {

struct Tab;

// Leaves the tool in use, by mode: with the links page open outside the
// organise mode only the tool interaction ends; the edit mode closes find
// and replace, else settles its pending history; the annotate mode drops
// the tool and the selection; the organise mode closes the page tool and
// the crop; the form mode goes back to reading; the protect mode leaves its
// annotation tool as the annotate mode does. Reading has nothing to leave.
void leave_current_tool(App& app);

// Whether one of the tab's running work (open, save, page insertion, other
// document jobs, queued deferred actions) has run for 300 ms or more at
// `now` (the document area's busy test).
[[nodiscard]] bool tab_has_long_running_work(const Tab& tab, std::chrono::steady_clock::time_point now);

// Draws an indeterminate bar over `rect` (2 points narrower) when the tab's
// work runs long; false, and nothing drawn, otherwise.
bool tab_busy_progress(const Tab& tab, ui::Ui& ui, ui::Rect rect);

} // namespace quorvane::app::app::tabs
