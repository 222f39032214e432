#include "app/src/ui/input.hpp"

#include <algorithm>

namespace quorvane::app::ui {

Event Event::key_event(
    Key key, bool pressed, Modifiers modifiers, bool repeat, std::optional<Key> physical) {
    Event e;
    e.kind = Kind::Key;
    e.key = key;
    e.physical_key = physical;
    e.pressed = pressed;
    e.repeat = repeat;
    e.modifiers = modifiers;
    return e;
}

Event Event::text_event(std::string text) {
    Event e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
}

bool PointerState::any_down() const {
    return std::ranges::any_of(down, [](bool d) { return d; });
}

std::size_t InputState::count_presses(Key key) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(events, [key](const Event& e) { return e.is_key_press(key); }));
}

bool InputState::key_released(Key key) const {
    return std::ranges::any_of(events, [key](const Event& e) {
        return e.kind == Event::Kind::Key && !e.pressed && e.key == key;
    });
}

std::size_t InputState::consume_key(Modifiers wanted, Key key) {
    return remove_events([&](const Event& e) {
        return e.is_key_press(key) && e.modifiers.matches_logically(wanted);
    });
}

bool InputState::consume_shortcut(const KeyboardShortcut& shortcut) {
    return consume_key(shortcut.modifiers, shortcut.key) > 0;
}

std::size_t InputState::remove_events(const std::function<bool(const Event&)>& predicate) {
    const auto removed = std::ranges::remove_if(events, predicate);
    const auto count = static_cast<std::size_t>(removed.size());
    events.erase(removed.begin(), removed.end());
    return count;
}

bool InputState::pointer_pressed(PointerButton b) const {
    return std::ranges::any_of(events, [b](const Event& e) {
        return e.kind == Event::Kind::PointerButton && e.pressed && e.button == b;
    });
}

bool InputState::pointer_released(PointerButton b) const {
    return std::ranges::any_of(events, [b](const Event& e) {
        return e.kind == Event::Kind::PointerButton && !e.pressed && e.button == b;
    });
}

bool InputState::any_pointer_pressed() const {
    return std::ranges::any_of(
        events, [](const Event& e) { return e.kind == Event::Kind::PointerButton && e.pressed; });
}

} // namespace quorvane::app::ui
