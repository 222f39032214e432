// The input of one pass: the ordered list of events the window received, and
// the state derived from it (pointer, keys held, scrolling, files, window).
//
// Handlers and widgets read the same event list in drawing order. A handler
// that acts on a key removes the presses it used (consume_key, remove_events),
// so no handler or widget that comes later in the pass sees them.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/keys.hpp"
#include "app/src/ui/types.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle, Extra1, Extra2 };
inline constexpr std::size_t pointer_button_count = 5;

enum class WheelUnit : std::uint8_t { Point, Line, Page };

// What an assistive technology asks of a widget.
enum class A11yActionKind : std::uint8_t { Click, Focus, SetValue, ScrollIntoView };

struct Event {
    enum class Kind : std::uint8_t {
        Key,              // key, physical_key, pressed, repeat, modifiers
        Text,             // text typed (never control characters)
        Copy,             // the system's copy request (Ctrl+C, Ctrl+Insert)
        Cut,              // the system's cut request (Ctrl+X, Shift+Delete)
        Paste,            // the system's paste request with the clipboard text
        PointerMoved,     // pos
        PointerButton,    // pos, button, pressed, modifiers
        PointerGone,      // the pointer left the window
        MouseWheel,       // unit, delta (positive: content moves down/right), modifiers
        Zoom,             // zoom factor (pinch)
        ImePreedit,       // text being composed
        ImeCommit,        // composed text
        WindowFocused,    // focused
        ModifiersChanged, // modifiers: the new state of the modifier keys
        A11yAction,       // target, action, text (the value of SetValue)
    };

    Kind kind = Kind::Key;
    Key key = Key::Escape;
    std::optional<Key> physical_key{};
    bool pressed = false;
    bool repeat = false;
    bool focused = false;
    Modifiers modifiers{};
    std::string text{};
    Vec2 pos{};
    PointerButton button = PointerButton::Primary;
    WheelUnit unit = WheelUnit::Point;
    Vec2 delta{};
    float zoom = 1.0f;
    Id target{};
    A11yActionKind action = A11yActionKind::Click;

    [[nodiscard]] static Event key_event(
        Key key,
        bool pressed,
        Modifiers modifiers = {},
        bool repeat = false,
        std::optional<Key> physical = std::nullopt);
    [[nodiscard]] static Event text_event(std::string text);
    [[nodiscard]] static Event copy() { return Event{.kind = Kind::Copy}; }
    [[nodiscard]] static Event cut() { return Event{.kind = Kind::Cut}; }
    [[nodiscard]] static Event paste(std::string text) {
        return Event{.kind = Kind::Paste, .text = std::move(text)};
    }
    [[nodiscard]] static Event pointer_moved(Vec2 pos) {
        return Event{.kind = Kind::PointerMoved, .pos = pos};
    }
    [[nodiscard]] static Event
    pointer_button(Vec2 pos, PointerButton button, bool pressed, Modifiers modifiers = {}) {
        return Event{
            .kind = Kind::PointerButton,
            .pressed = pressed,
            .modifiers = modifiers,
            .pos = pos,
            .button = button};
    }
    [[nodiscard]] static Event pointer_gone() { return Event{.kind = Kind::PointerGone}; }
    [[nodiscard]] static Event
    mouse_wheel(Vec2 delta, WheelUnit unit = WheelUnit::Point, Modifiers modifiers = {}) {
        return Event{
            .kind = Kind::MouseWheel, .modifiers = modifiers, .unit = unit, .delta = delta};
    }
    [[nodiscard]] static Event zoom_event(float factor) {
        return Event{.kind = Kind::Zoom, .zoom = factor};
    }
    [[nodiscard]] static Event window_focused(bool focused) {
        return Event{.kind = Kind::WindowFocused, .focused = focused};
    }
    [[nodiscard]] static Event modifiers_changed(Modifiers modifiers) {
        return Event{.kind = Kind::ModifiersChanged, .modifiers = modifiers};
    }
    [[nodiscard]] static Event
    a11y_action(Id target, A11yActionKind action, std::string value = {}) {
        return Event{
            .kind = Kind::A11yAction, .text = std::move(value), .target = target, .action = action};
    }

    [[nodiscard]] bool is_key_press(Key k) const {
        return kind == Kind::Key && pressed && key == k;
    }
};

struct HoveredFile {
    std::optional<std::filesystem::path> path{}; // unknown while hovering on some systems
    std::string mime{};
};

struct DroppedFile {
    std::filesystem::path path{};
};

// The window as the platform reports it for this frame.
struct ViewportInfo {
    bool fullscreen = false;
    bool minimized = false;
    bool focused = true;
    // The user or the window manager asked to close the window in this frame;
    // the application may cancel it with ViewportCommand::cancel_close().
    bool close_requested = false;
    // The system asked the program to end (SIGTERM); close_requested is set too.
    bool system_close_requested = false;
    Rect inner_rect{};
    float native_pixels_per_point = 1.0f;
};

// Everything the platform hands to one frame.
struct RawInput {
    Rect screen_rect{{0, 0}, {800, 600}}; // the window's content in points
    double time = 0.0;                    // seconds on the input clock
    Modifiers modifiers{};                // modifiers held at the end of the batch
    std::vector<Event> events{};
    std::vector<HoveredFile> hovered_files{};
    std::vector<DroppedFile> dropped_files{};
    ViewportInfo viewport{};
};

// Pointer state carried from pass to pass.
struct PointerState {
    std::optional<Vec2> latest_pos{};   // last known position, none when outside
    std::optional<Vec2> press_origin{}; // where the current press started
    std::optional<Vec2> interact_pos{}; // press origin while a button is down, else latest
    Vec2 delta{};                       // motion during this pass
    std::array<bool, pointer_button_count> down{};
    double press_start_time = 0.0;
    std::uint16_t click_count = 0; // 1, 2, 3 for single, double, triple presses
    double last_press_time = -1.0e9;
    Vec2 last_press_pos{};

    [[nodiscard]] bool button_down(PointerButton b) const {
        return down.at(static_cast<std::size_t>(b));
    }
    [[nodiscard]] bool any_down() const;
    [[nodiscard]] bool has_pointer() const { return latest_pos.has_value(); }
    [[nodiscard]] std::optional<Vec2> hover_pos() const { return latest_pos; }
};

class InputState {
public:
    double time = 0.0;
    float unstable_dt = 0.0f; // raw step since the previous pass's input time
    float stable_dt = 1.0f / 60.0f;
    float pixels_per_point = 1.0f;
    Rect screen_rect{};
    std::vector<Event> events{};
    Modifiers modifiers{};
    PointerState pointer{};
    Vec2 raw_scroll_delta{};    // points, this pass
    Vec2 smooth_scroll_delta{}; // what scroll areas apply this pass
    float zoom_delta = 1.0f;    // pinch or Ctrl + wheel: 1 when nothing
    std::vector<HoveredFile> hovered_files{};
    std::vector<DroppedFile> dropped_files{};
    ViewportInfo viewport{};
    std::bitset<key_count> keys_down{};

    // Presses (auto-repeats included) of `key` still in the event list,
    // whatever their modifiers.
    [[nodiscard]] std::size_t count_presses(Key key) const;
    [[nodiscard]] bool key_pressed(Key key) const { return count_presses(key) > 0; }
    [[nodiscard]] bool key_released(Key key) const;
    [[nodiscard]] bool key_down(Key key) const {
        return keys_down.test(static_cast<std::size_t>(key));
    }

    // Removes every press (auto-repeats included) of `key` whose modifiers
    // match `modifiers` logically; returns how many were removed.
    std::size_t consume_key(Modifiers modifiers, Key key);
    // consume_key for a shortcut; true when a press was taken.
    bool consume_shortcut(const KeyboardShortcut& shortcut);
    // Removes the events for which `predicate` holds, keeping the order of the
    // others; returns how many were removed.
    std::size_t remove_events(const std::function<bool(const Event&)>& predicate);

    // Pointer presses and releases still in the event list.
    [[nodiscard]] bool pointer_pressed(PointerButton b) const;
    [[nodiscard]] bool pointer_released(PointerButton b) const;
    [[nodiscard]] bool primary_pressed() const { return pointer_pressed(PointerButton::Primary); }
    [[nodiscard]] bool primary_released() const { return pointer_released(PointerButton::Primary); }
    [[nodiscard]] bool any_pointer_pressed() const;

    // Nothing scrolls with this pass's wheel any more.
    void clear_scroll_delta() {
        raw_scroll_delta = {};
        smooth_scroll_delta = {};
    }
};

} // namespace quorvane::app::ui
