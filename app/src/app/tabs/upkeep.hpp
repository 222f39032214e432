// The tabs' share of each pass: the active tab's waiting actions, a turn of
// the per-tab steps for every other tab with work in flight (so results of
// background tabs land in the same frame, by the same code), the tabs to
// close at once, and the sequences that save or close several tabs or quit,
// one question at a time. The tab the user sees never changes here except
// where a sequence brings a tab forward to ask about it.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::tabs {

struct Tab;

// A job of any kind runs on the tab, actions wait in it, or its save has
// not been applied.
[[nodiscard]] bool tab_has_work_in_flight(const Tab& tab);

// Work on the tab's document is in flight: annotation operations not
// handed over or not answered, or document jobs running.
[[nodiscard]] bool tab_document_work_pending(const Tab& tab);

// A signature is being placed: until it lands, the active tab counts as
// having unsaved changes.
[[nodiscard]] bool placement_pending(const App& app);

// Some tab's document is still being worked on (a save, waiting actions,
// running document jobs), or a job of the window holds a document.
[[nodiscard]] bool any_document_work_running(const App& app);

// Abandons the close and save sequences and the pending quit; the tab that
// was active when a list of tabs was asked to close becomes active again.
void activate_tab_by_id(App& app);

// The whole upkeep, in order: the active tab's waiting actions, the
// background tabs' turn, the tabs closed at once, save-all, the close
// sequence, a quit that waited for idle tabs, save-all-then-quit.
void run_tab_upkeep(App& app, ui::Context& ctx);

// A check still running, or a reload after new font packs, waits for the
// tab's turn of the per-tab steps.
bool tab_awaits_background_results(const Tab& tab);

// Each tab of the list with work in flight stands in the active position,
// with `polling_background_tab` set, for the per-tab steps.
void run_background_tabs(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::tabs
