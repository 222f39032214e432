#include "app/src/catalogue/shortcut_label.hpp"

#include "app/src/i18n/translate.hpp"

#include <array>
#include <utility>

namespace quorvane::app::catalogue {

namespace {

// The toolkit writes the arrow keys "Up", "Down", "Left" and "Right" in its
// shortcut texts; the longer "ArrowUp" forms are accepted as well.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> key_messages{{
    {"End", "key-end"},
    {"Home", "key-home"},
    {"Shift", "key-shift"},
    {"Enter", "key-enter"},
    {"Minus", "key-minus"},
    {"Space", "key-space"},
    {"Comma", "key-comma"},
    {"Slash", "key-slash"},
    {"Equals", "key-equals"},
    {"Delete", "key-delete"},
    {"Escape", "key-escape"},
    {"PageUp", "key-page-up"},
    {"Period", "key-period"},
    {"PageDown", "key-page-down"},
    {"Backspace", "key-backspace"},
    {"Up", "key-arrow-up"},
    {"Down", "key-arrow-down"},
    {"Left", "key-arrow-left"},
    {"Right", "key-arrow-right"},
    {"ArrowUp", "key-arrow-up"},
    {"ArrowDown", "key-arrow-down"},
    {"ArrowLeft", "key-arrow-left"},
    {"ArrowRight", "key-arrow-right"},
}};

} // namespace

std::optional<std::string_view> shortcut_key_message(std::string_view part) {
    for (const auto& [name, id] : key_messages) {
        if (name == part) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<std::string> next_shortcut_part(ShortcutParts& parts) {
    if (parts.done) {
        return std::nullopt;
    }
    const std::size_t plus = parts.text.find('+', parts.pos);
    std::string_view part;
    if (plus == std::string_view::npos) {
        part = parts.text.substr(parts.pos);
        parts.done = true;
    } else {
        part = parts.text.substr(parts.pos, plus - parts.pos);
        parts.pos = plus + 1;
    }
    if (const auto id = shortcut_key_message(part)) {
        return std::string(i18n::tr(*id));
    }
    return std::string(part);
}

} // namespace quorvane::app::catalogue
