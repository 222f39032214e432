#include "app/src/ui/keys.hpp"

#include <array>

namespace quorvane::app::ui {

namespace {

constexpr std::array<std::string_view, key_count> key_names = {
    "Down",
    "Left",
    "Right",
    "Up",
    "Escape",
    "Tab",
    "Backspace",
    "Enter",
    "Space",
    "Insert",
    "Delete",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Copy",
    "Cut",
    "Paste",
    "Colon",
    "Comma",
    "Backslash",
    "Slash",
    "Pipe",
    "Questionmark",
    "Exclamationmark",
    "OpenBracket",
    "CloseBracket",
    "OpenCurlyBracket",
    "CloseCurlyBracket",
    "Backtick",
    "Minus",
    "Period",
    "Plus",
    "Equals",
    "Semicolon",
    "Quote",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "F13",
    "F14",
    "F15",
    "F16",
    "F17",
    "F18",
    "F19",
    "F20",
    "F21",
    "F22",
    "F23",
    "F24",
    "F25",
    "F26",
    "F27",
    "F28",
    "F29",
    "F30",
    "F31",
    "F32",
    "F33",
    "F34",
    "F35",
    "BrowserBack",
    "ShiftLeft",
    "ShiftRight",
    "CtrlLeft",
    "CtrlRight",
    "AltLeft",
    "AltRight",
    "SuperLeft",
    "SuperRight",
};

// The ctrl/command part of the chord rule, shared by both matchings.
bool ctrl_matches(Modifiers event, Modifiers pattern) {
    if (pattern.mac_cmd) {
        return event.mac_cmd && event.ctrl == pattern.ctrl;
    }
    if (!pattern.ctrl && !pattern.command) {
        return !event.ctrl && !event.command;
    }
    return (!pattern.ctrl || event.ctrl) && (!pattern.command || event.command);
}

} // namespace

std::string_view key_name(Key key) {
    return key_names.at(static_cast<std::uint8_t>(key));
}

std::optional<Key> key_from_name(std::string_view name) {
    for (std::size_t i = 0; i < key_names.size(); ++i) {
        if (key_names[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

std::optional<Key> key_from_number(unsigned number) {
    if (number >= key_count) {
        return std::nullopt;
    }
    return static_cast<Key>(number);
}

bool Modifiers::matches_logically(Modifiers pattern) const {
    if (pattern.alt && !alt) {
        return false;
    }
    if (pattern.shift && !shift) {
        return false;
    }
    return ctrl_matches(*this, pattern);
}

bool Modifiers::matches_exact(Modifiers pattern) const {
    return alt == pattern.alt && shift == pattern.shift && ctrl_matches(*this, pattern);
}

std::string format_shortcut(const KeyboardShortcut& shortcut) {
    std::string out;
    const Modifiers& m = shortcut.modifiers;
    if (m.ctrl || m.command) {
        out += "Ctrl+";
    }
    if (m.alt) {
        out += "Alt+";
    }
    if (m.shift) {
        out += "Shift+";
    }
    if (m.mac_cmd) {
        out += "Cmd+";
    }
    out += key_name(shortcut.key);
    return out;
}

} // namespace quorvane::app::ui
