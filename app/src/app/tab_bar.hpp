// The tab strip of the document window, drawn while the window holds at
// least two tabs: the tabs' labels kept up to date, the entries made from
// the application state, the strip shown in its top panel "tab-bar", and
// its actions carried out right after it. A switch of the active tab during
// the pass discards the pass, so no frame shows the old tab's content under
// the new tab's strip.
//
// Reduced for now (the pieces these actions call come with later work).
// Left out:
// - Compare does nothing yet (the comparison screen);
// - the App's pending page transfer is the page drag: a strip shown while
//   it is pending and the primary button is held lets it rest on a tab
//   (DwellSwitch makes that tab active) or be released on one (DropPages
//   appends the pages to that tab's document through
//   insert_pages_from_tab_job); released elsewhere, it is dropped. Filling
//   the transfer from the organiser's thumbnails comes with later work;
// - a tab counts as modified when its document is modified or its
//   annotations are unsaved (the editing tools' drafts come later).
#pragma once

#include "app/src/widgets/tab_strip/tab_strip.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;
namespace tabs {
struct Tab;
}

// Shows the strip and applies its actions; nothing with a single tab.
void show_tab_bar(ui::Context& ctx, App& app);

// Rebuilds the tab's label when the name it shows has changed.
void refresh_tab_label(tabs::Tab& tab);

// Carries out the strip's actions in order; indexes refer to the tab list
// the strip was shown with.
void apply_tab_strip_actions(
    ui::Context& ctx, App& app, std::span<const widgets::TabStripAction> actions);

// Moves the tab at `from` to position `to`; the active tab stays active.
// Nothing when either index is out of range or both are equal.
void move_tab(App& app, std::uint64_t from, std::uint64_t to);

} // namespace quorvane::app::app
