// Logical keys and modifiers of the toolkit. The key numbering is fixed: the
// program stores keyboard chords by these numbers, so a key never moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {

enum class Key : std::uint8_t {
    ArrowDown = 0,
    ArrowLeft = 1,
    ArrowRight = 2,
    ArrowUp = 3,
    Escape = 4,
    Tab = 5,
    Backspace = 6,
    Enter = 7,
    Space = 8,
    Insert = 9,
    Delete = 10,
    Home = 11,
    End = 12,
    PageUp = 13,
    PageDown = 14,
    Copy = 15,
    Cut = 16,
    Paste = 17,
    Colon = 18,
    Comma = 19,
    Backslash = 20,
    Slash = 21,
    Pipe = 22,
    Questionmark = 23,
    Exclamationmark = 24,
    OpenBracket = 25,
    CloseBracket = 26,
    OpenCurlyBracket = 27,
    CloseCurlyBracket = 28,
    Backtick = 29,
    Minus = 30,
    Period = 31,
    Plus = 32,
    Equals = 33,
    Semicolon = 34,
    Quote = 35,
    Num0 = 36,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9 = 45,
    A = 46,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z = 71,
    F1 = 72,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    F25,
    F26,
    F27,
    F28,
    F29,
    F30,
    F31,
    F32,
    F33,
    F34,
    F35 = 106,
    BrowserBack = 107,
    ShiftLeft = 108,
    ShiftRight = 109,
    CtrlLeft = 110,
    CtrlRight = 111,
    AltLeft = 112,
    AltRight = 113,
    SuperLeft = 114,
    SuperRight = 115,
};

inline constexpr std::uint8_t key_count = 116;

// "Down", "PageDown", "A", "0", "F10", "Escape"...: the key's name, also the
// name shown in shortcut texts.
[[nodiscard]] std::string_view key_name(Key key);
// The key of a name written by key_name, or none.
[[nodiscard]] std::optional<Key> key_from_name(std::string_view name);
// The key of a number (0..115), or none.
[[nodiscard]] std::optional<Key> key_from_number(unsigned number);
// One of the eight modifier keys (108..115).
[[nodiscard]] constexpr bool is_modifier_key(Key key) {
    return static_cast<std::uint8_t>(key) >= static_cast<std::uint8_t>(Key::ShiftLeft);
}
[[nodiscard]] constexpr bool is_letter_key(Key key) {
    return key >= Key::A && key <= Key::Z;
}
[[nodiscard]] constexpr bool is_digit_key(Key key) {
    return key >= Key::Num0 && key <= Key::Num9;
}

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false; // never set on Linux
    bool command = false; // the platform's command modifier: Ctrl on Linux

    [[nodiscard]] static constexpr Modifiers none() { return {}; }
    [[nodiscard]] static constexpr Modifiers with_ctrl() { return {.ctrl = true, .command = true}; }
    [[nodiscard]] static constexpr Modifiers with_shift() { return {.shift = true}; }
    [[nodiscard]] static constexpr Modifiers with_alt() { return {.alt = true}; }

    [[nodiscard]] constexpr bool is_none() const {
        return !alt && !ctrl && !shift && !mac_cmd && !command;
    }
    [[nodiscard]] constexpr bool any() const { return !is_none(); }

    // Whether an event carrying these modifiers matches a chord asking for
    // `pattern`: Alt and Shift of the pattern must be held, and extra Alt or
    // Shift is allowed; with mac_cmd in the pattern the event needs mac_cmd
    // and the same ctrl; a pattern without ctrl and command allows neither;
    // otherwise each of ctrl and command that the pattern asks for is needed.
    [[nodiscard]] bool matches_logically(Modifiers pattern) const;
    // As matches_logically, but Alt and Shift must be exactly those of the
    // pattern.
    [[nodiscard]] bool matches_exact(Modifiers pattern) const;

    friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

struct KeyboardShortcut {
    Modifiers modifiers{};
    Key key = Key::Escape;
    friend constexpr bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

// "Ctrl+Alt+Shift+S": the modifiers in that order, then the key's name.
[[nodiscard]] std::string format_shortcut(const KeyboardShortcut& shortcut);

} // namespace quorvane::app::ui
