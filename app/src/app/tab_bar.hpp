// The tab strip of the document window: the frame's tab entries made from
// the application state, the strip shown in its top panel "tab-bar", and
// its actions carried out right after it.
//
// Reduced for now (the pieces these actions call come with later work).
// Left out:
// - Compare and show-in-folder do nothing yet (comparison window, desktop
//   opening);
// - DwellSwitch and DropPages do nothing, and no page drag is reported (the
//   thumbnails' page drags come later);
// - a tab counts as modified when its annotations are unsaved.
#pragma once

#include "app/src/widgets/tab_strip/tab_strip.hpp"

#include <cstdint>
#include <span>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

void show_tab_bar(ui::Context& ctx, App& app);

// Carries out the strip's actions in order; indexes refer to the tab list
// the strip was shown with.
void apply_tab_strip_actions(
    ui::Context& ctx, App& app, std::span<const widgets::TabStripAction> actions);

// Moves the tab at `from` to position `to`; the active tab stays active.
// Nothing when either index is out of range or both are equal.
void move_tab(App& app, std::uint64_t from, std::uint64_t to);

} // namespace quorvane::app::app
