#include "app/src/app/keys.hpp"

#include "app/src/ui/input.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::app::app {

std::size_t consume_chord(ui::InputState& input, KeyChord chord) {
    return input.consume_key(chord.modifiers, chord.key);
}

bool consume_digit_chord(ui::InputState& input, ui::Modifiers modifiers, unsigned digit) {
    const auto key = static_cast<ui::Key>(static_cast<unsigned>(ui::Key::Num0) + std::min(digit, 9u));
    return input.remove_events([&](const ui::Event& e) {
               return e.kind == ui::Event::Kind::Key && e.pressed &&
                      (e.key == key || e.physical_key == key) && e.modifiers.matches_exact(modifiers);
           }) > 0;
}

bool consume_chord_unless_menu(bool hide_menu_bar, bool popup_open, ui::InputState& input, KeyChord chord) {
    if (hide_menu_bar && std::ranges::find(menu_shortcut_list(), chord) != menu_shortcut_list().end()) {
        return false;
    }
    if (popup_open && chord == KeyChord{ui::Modifiers::none(), ui::Key::Escape}) {
        return false;
    }
    return consume_chord(input, chord) > 0;
}

std::size_t peek_presses(const ui::InputState& input, ui::Key key) {
    return input.count_presses(key);
}

} // namespace quorvane::app::app
