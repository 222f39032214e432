// The window's own keys, taken out of the pass's input before the bars, the
// panels and the document area are drawn. The handlers run in a fixed order,
// each behind the state that gates it; a handler that acts removes the
// presses it used, so no later handler and no widget sees them.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// What gates the key handlers in this pass.
struct KeyGates {
    bool dialog_open = false;        // a blocking dialog is shown
    bool window_blocked = false;     // the main window takes no input
    bool menu_navigation = false;    // the menu bar's keyboard navigation runs
    bool text_field_focused = false; // a text field has the keyboard focus
    bool popup_open = false;         // a popup or drop-down is open
    bool text_block_open = false;    // a text block of a page is open for typing
    bool placement = false;          // a signature is being placed
    bool hide_menu_bar = false;      // the menu bar is hidden; its chords stay for the menus
    bool presentation = false;       // full screen or the reading mode
};

[[nodiscard]] KeyGates read_key_gates(const App& app, const ui::Context& ctx);

// The three variants of the main key group, of which at most one runs.
enum class MainKeyGroup : std::uint8_t {
    None,      // a dialog, a blocked window or the menu navigation takes the keys
    TextBlock, // a text block is open: its save, undo and mode keys
    Page,      // nothing has the keyboard: copy, find, presentation, Escape, page keys
    TextField, // a text field has the focus or a placement runs: modes, save, close
};

[[nodiscard]] MainKeyGroup main_key_group(const KeyGates& gates);

// All the window's key handlers of one pass, in their order.
void handle_window_keys(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
