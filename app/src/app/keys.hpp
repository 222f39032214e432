// How the window's own key handlers take key presses out of the pass's input.
// A handler that acts on a key removes its presses, so no handler and no
// widget later in the pass sees them; these rules decide which presses match
// a chord.
#pragma once

#include "app/src/tool_spec/menu_shortcuts.hpp"
#include "app/src/ui/keys.hpp"

#include <cstddef>
#include <span>

namespace quorvane::app::ui {
class InputState;
}

namespace quorvane::app::app {

// Five modifier flags (alt, ctrl, shift, mac_cmd, command) and one key. On
// Linux "Ctrl" is written with both ctrl and command set.
using KeyChord = ui::KeyboardShortcut;

[[nodiscard]] constexpr KeyChord chord(ui::Key key) { return {ui::Modifiers::none(), key}; }
[[nodiscard]] constexpr KeyChord ctrl_chord(ui::Key key) { return {ui::Modifiers::with_ctrl(), key}; }
[[nodiscard]] constexpr KeyChord ctrl_shift_chord(ui::Key key) {
    return {ui::Modifiers{.ctrl = true, .shift = true, .command = true}, key};
}
[[nodiscard]] constexpr KeyChord shift_chord(ui::Key key) { return {ui::Modifiers::with_shift(), key}; }

// Removes every press (auto-repeats included) of the chord's key whose
// modifiers match the chord logically: Alt and Shift of the chord must be
// held, extra Alt or Shift is allowed, Ctrl and Command follow the chord.
// Returns how many were removed.
std::size_t consume_chord(ui::InputState& input, KeyChord chord);

// The digit key `digit` (above 8 counts as 9), compared with the logical and
// the physical key of each press, so that the digit row works on layouts
// where it types other characters; Alt and Shift must be exactly those of
// `modifiers`. Removes every matching press; true when there was one.
bool consume_digit_chord(ui::InputState& input, ui::Modifiers modifiers, unsigned digit);

// consume_chord, except that nothing is taken (and false answered) when the
// menu bar is hidden and the chord belongs to the menus, or when a popup is
// open and the chord is a plain Escape (the popup closes itself).
bool consume_chord_unless_menu(bool hide_menu_bar, bool popup_open, ui::InputState& input, KeyChord chord);

// The presses of `key` in the pass, whatever their modifiers, left in place.
[[nodiscard]] std::size_t peek_presses(const ui::InputState& input, ui::Key key);

// The chords that the menus own (built once, from the menu tree).
using tool_spec::menu_shortcut_list;

} // namespace quorvane::app::app
