#include "app/src/annotate/letter_key.hpp"

#include "app/src/ui/input.hpp"

#include <algorithm>

namespace quorvane::app::annotate {

std::uint8_t text_event_letter_key(const ui::InputState& input, const ui::Event& event) {
    if (event.kind != ui::Event::Kind::Text || event.text.size() != 1) {
        return no_letter_key;
    }
    char c = event.text[0];
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c < 'A' || c > 'Z') {
        return no_letter_key;
    }
    const ui::Modifiers& m = input.modifiers;
    if (m.alt || m.ctrl || m.mac_cmd || m.command) {
        return no_letter_key;
    }
    const auto key = static_cast<ui::Key>(static_cast<int>(ui::Key::A) + (c - 'A'));
    const bool pressed_too = std::ranges::any_of(input.events, [key](const ui::Event& e) {
        return e.kind == ui::Event::Kind::Key && e.pressed && e.key == key;
    });
    return pressed_too ? no_letter_key : static_cast<std::uint8_t>(key);
}

} // namespace quorvane::app::annotate
