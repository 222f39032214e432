// The find bar of the active document: opened with Ctrl+F (the query of
// its last opening comes back when it opens empty), stepped with F3 and
// Shift+F3, closed with Escape; a small bar at the top right of the window
// holds its query field and the match count while it is open.
#pragma once

namespace quorvane::app::search {
struct TextSearch;
}

namespace quorvane::app::ui {
class Context;
class InputState;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

struct App;

// Ctrl+F, when the active tab has a document: opens the bar and asks for
// its field's focus. True when the chord was taken.
bool find_bar_open_key(App& app, bool hide_menu_bar, bool popup_open, ui::InputState& input);

// While the bar is open: Shift+F3 steps to the previous match, else F3 to
// the next; nothing without matches. True when a chord was taken.
bool find_bar_step_keys(search::TextSearch& search, bool hide_menu_bar, bool popup_open, ui::InputState& input);

// While the bar is open: Escape closes it. True when the chord was taken.
bool find_bar_close_key(search::TextSearch& search, bool hide_menu_bar, bool popup_open, ui::InputState& input);

// Draws the open find bar of the active tab.
void show_find_bar(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
