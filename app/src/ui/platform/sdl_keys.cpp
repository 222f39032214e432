#include "app/src/ui/platform/sdl_keys.hpp"

#include <SDL.h>

namespace quorvane::app::ui::platform {

std::optional<Key> key_from_sdl_keycode(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
    }
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (keycode - SDLK_KP_1));
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    }
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) {
        return static_cast<Key>(static_cast<int>(Key::F13) + (keycode - SDLK_F13));
    }
    switch (keycode) {
    case SDLK_DOWN:
        return Key::ArrowDown;
    case SDLK_LEFT:
        return Key::ArrowLeft;
    case SDLK_RIGHT:
        return Key::ArrowRight;
    case SDLK_UP:
        return Key::ArrowUp;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_COPY:
        return Key::Copy;
    case SDLK_CUT:
        return Key::Cut;
    case SDLK_PASTE:
        return Key::Paste;
    case SDLK_COLON:
        return Key::Colon;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_BACKSLASH:
        return Key::Backslash;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE:
        return Key::Slash;
    case '|':
        return Key::Pipe;
    case SDLK_QUESTION:
        return Key::Questionmark;
    case SDLK_EXCLAIM:
        return Key::Exclamationmark;
    case SDLK_LEFTBRACKET:
        return Key::OpenBracket;
    case SDLK_RIGHTBRACKET:
        return Key::CloseBracket;
    case '{':
        return Key::OpenCurlyBracket;
    case '}':
        return Key::CloseCurlyBracket;
    case SDLK_BACKQUOTE:
        return Key::Backtick;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
        return Key::Period;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
        return Key::Plus;
    case SDLK_EQUALS:
    case SDLK_KP_EQUALS:
        return Key::Equals;
    case SDLK_SEMICOLON:
        return Key::Semicolon;
    case SDLK_QUOTE:
        return Key::Quote;
    case SDLK_KP_0:
        return Key::Num0;
    case SDLK_AC_BACK:
        return Key::BrowserBack;
    case SDLK_LSHIFT:
        return Key::ShiftLeft;
    case SDLK_RSHIFT:
        return Key::ShiftRight;
    case SDLK_LCTRL:
        return Key::CtrlLeft;
    case SDLK_RCTRL:
        return Key::CtrlRight;
    case SDLK_LALT:
        return Key::AltLeft;
    case SDLK_RALT:
        return Key::AltRight;
    case SDLK_LGUI:
        return Key::SuperLeft;
    case SDLK_RGUI:
        return Key::SuperRight;
    default:
        return std::nullopt;
    }
}

std::optional<Key> key_from_sdl_scancode(std::int32_t scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_DOWN:
        return Key::ArrowDown;
    case SDL_SCANCODE_LEFT:
        return Key::ArrowLeft;
    case SDL_SCANCODE_RIGHT:
        return Key::ArrowRight;
    case SDL_SCANCODE_UP:
        return Key::ArrowUp;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::OpenBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::CloseBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_GRAVE:
        return Key::Backtick;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_LSHIFT:
        return Key::ShiftLeft;
    case SDL_SCANCODE_RSHIFT:
        return Key::ShiftRight;
    case SDL_SCANCODE_LCTRL:
        return Key::CtrlLeft;
    case SDL_SCANCODE_RCTRL:
        return Key::CtrlRight;
    case SDL_SCANCODE_LALT:
        return Key::AltLeft;
    case SDL_SCANCODE_RALT:
        return Key::AltRight;
    case SDL_SCANCODE_LGUI:
        return Key::SuperLeft;
    case SDL_SCANCODE_RGUI:
        return Key::SuperRight;
    default:
        return std::nullopt;
    }
}

Modifiers modifiers_from_sdl(std::uint16_t mod) {
    Modifiers m;
    m.alt = (mod & KMOD_ALT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.command = m.ctrl;
    return m;
}

} // namespace quorvane::app::ui::platform
