#include "app/src/ui/platform/sdl_events.hpp"

#include "app/src/ui/platform/sdl_keys.hpp"

namespace quorvane::app::ui::platform {

namespace {

std::optional<PointerButton> button_of(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return PointerButton::Primary;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Secondary;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    case SDL_BUTTON_X1:
        return PointerButton::Extra1;
    case SDL_BUTTON_X2:
        return PointerButton::Extra2;
    default:
        return std::nullopt;
    }
}

} // namespace

bool SdlEventTranslator::translate(
    const SDL_Event& e, Uint32 window_id, float zoom, RawInput& raw) {
    const float z = zoom > 0.0f ? zoom : 1.0f;
    const auto point = [z](int x, int y) {
        return Vec2{static_cast<float>(x) / z, static_cast<float>(y) / z};
    };
    const auto sync_modifiers = [&](Uint16 mod) {
        const Modifiers now = modifiers_from_sdl(mod);
        if (now != modifiers_) {
            modifiers_ = now;
            raw.events.push_back(Event::modifiers_changed(now));
        }
        raw.modifiers = now;
    };
    switch (e.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != window_id) {
            return false;
        }
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            raw.events.push_back(Event::pointer_gone());
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            raw.events.push_back(Event::window_focused(true));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            raw.events.push_back(Event::window_focused(false));
            sync_modifiers(0);
            break;
        default:
            break;
        }
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool pressed = e.type == SDL_KEYDOWN;
        // The state this event brought, not SDL_GetModState(): that is the
        // state after every event already fetched, and a quick Alt+2 fetched
        // at once would read as Alt released before the 2 (a lone Alt tap).
        sync_modifiers(e.key.keysym.mod);
        const Modifiers m = modifiers_from_sdl(e.key.keysym.mod);
        const auto key = key_from_sdl_keycode(e.key.keysym.sym);
        const auto physical = key_from_sdl_scancode(e.key.keysym.scancode);
        const auto logical = key ? key : physical;
        if (logical) {
            raw.events.push_back(
                Event::key_event(*logical, pressed, m, e.key.repeat != 0, physical));
        }
        if (pressed) {
            // The system's clipboard chords also arrive as requests.
            const bool plain_ctrl = m.ctrl && !m.alt && !m.shift;
            if ((plain_ctrl && physical == Key::C) ||
                (m.ctrl && !m.shift && logical == Key::Insert) || logical == Key::Copy) {
                raw.events.push_back(Event::copy());
            } else if (
                (plain_ctrl && physical == Key::X) ||
                (m.shift && !m.ctrl && logical == Key::Delete) || logical == Key::Cut) {
                raw.events.push_back(Event::cut());
            } else if (
                (plain_ctrl && physical == Key::V) ||
                (m.shift && !m.ctrl && logical == Key::Insert) || logical == Key::Paste) {
                if (auto text = clipboard_ ? clipboard_() : std::nullopt; text && !text->empty()) {
                    raw.events.push_back(Event::paste(std::move(*text)));
                }
            }
        }
        return false;
    }
    case SDL_TEXTINPUT:
        raw.events.push_back(Event::text_event(e.text.text));
        return false;
    case SDL_TEXTEDITING: {
        Event ime;
        ime.kind = Event::Kind::ImePreedit;
        ime.text = e.edit.text;
        raw.events.push_back(std::move(ime));
        return false;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.windowID == window_id) {
            raw.events.push_back(Event::pointer_moved(point(e.motion.x, e.motion.y)));
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const auto b = button_of(e.button.button); b && e.button.windowID == window_id) {
            raw.events.push_back(Event::pointer_button(
                point(e.button.x, e.button.y), *b, e.type == SDL_MOUSEBUTTONDOWN, modifiers_));
        }
        return false;
    case SDL_MOUSEWHEEL: {
        float x = e.wheel.preciseX;
        float y = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            x = -x;
            y = -y;
        }
        // Up moves the content down; right moves it left.
        // The modifiers of the key events before it, in the order they came.
        raw.events.push_back(Event::mouse_wheel({-x, y}, WheelUnit::Line, modifiers_));
        return false;
    }
    case SDL_DROPBEGIN:
        in_drop_ = true;
        return false;
    case SDL_DROPFILE:
        if (e.drop.file != nullptr) {
            raw.dropped_files.push_back({e.drop.file});
            SDL_free(e.drop.file);
        }
        return false;
    case SDL_DROPCOMPLETE:
        in_drop_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace quorvane::app::ui::platform
