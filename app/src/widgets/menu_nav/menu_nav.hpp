// Keyboard navigation of the application menu bar: Alt or F10 enters it,
// Alt plus an access letter opens a menu, the arrow keys walk titles and
// entries, Home and End jump, Enter and Space open, Escape closes, and focus
// goes back afterwards to the widget that had it.
//
// The state lives in the toolkit's temporary memory under one fixed id; the
// menu bar records its titles and entries there during its pass, and the key
// step of the next frame works on those records.
#pragma once

#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

inline constexpr std::uint8_t no_access_key = 255;

struct PendingMenuFocus {
    std::uint64_t which = 2; // 0 first enabled entry, 1 last, 2 none
    std::uint64_t popup = 0;
    std::uint8_t retries = 0;
    friend bool operator==(const PendingMenuFocus&, const PendingMenuFocus&) = default;
};

struct MenuTitleRecord {
    std::uint64_t title_id = 0;
    std::uint64_t popup_id = 0;
    ui::Rect rect{};
    std::uint8_t access_key = no_access_key;
};

struct MenuEntryRecord {
    std::uint64_t entry_id = 0;
    std::uint64_t parent_popup = 0;
    std::uint64_t submenu_popup = 0; // 0: opens no submenu
    bool enabled = true;
};

struct MenuNavState {
    PendingMenuFocus pending{};
    std::vector<MenuTitleRecord> titles{};
    std::vector<MenuEntryRecord> entries{};
    std::uint64_t saved_focus = 0;
    std::uint64_t last_focus = 0;
    bool active = false;
    bool alt_held = false;
    bool alt_tap_pending = false;
    bool blocked = false;
    bool collecting = false;
};

namespace menu_nav {
struct Activate {};
struct Deactivate {};
struct OpenMenu {
    std::uint64_t title = 0;
    bool focus_last = false;
};
struct MoveMenu {
    std::int64_t delta = 1;
};
struct MoveEntry {
    std::int64_t delta = 1;
    std::uint64_t entry = 0;
    std::uint64_t parent_popup = 0;
    bool enabled = true;
};
struct FocusEdgeEntry {
    std::uint64_t popup = 0;
    bool last = false;
};
struct OpenSubmenu {
    std::uint64_t entry = 0;
    std::uint64_t parent_popup = 0;
    std::uint64_t submenu_popup = 0;
    bool enabled = true;
};
struct CloseSubmenu {
    std::uint64_t parent_popup = 0;
};
struct Swallow {};
struct DeactivateKeepKey {};
} // namespace menu_nav

using MenuNavCommand = std::variant<
    menu_nav::Activate,
    menu_nav::Deactivate,
    menu_nav::OpenMenu,
    menu_nav::MoveMenu,
    menu_nav::MoveEntry,
    menu_nav::FocusEdgeEntry,
    menu_nav::OpenSubmenu,
    menu_nav::CloseSubmenu,
    menu_nav::Swallow,
    menu_nav::DeactivateKeepKey>;

// What the key step needs to know of the application this frame.
struct MenuKeyGate {
    // Full-screen presentation, shortcuts suspended, a file dialog open, or
    // a dialog, drag, prompt or job holding the window: no menu keys.
    bool suspended = false;
    // In the edit mode (or the form mode with text editing on), the page
    // text editor has focus or a text edit is in progress.
    bool page_text_editing = false;
};

// The per-frame key step: turns this frame's keys into navigation commands,
// removes the keys it used from the input and applies the commands.
void handle_menu_keys(ui::Context& ctx, const MenuKeyGate& gate);

void apply_menu_nav_command(ui::Context& ctx, MenuNavState& state, const MenuNavCommand& command);

// Called by a drop-down entry right after it was added; records it while the
// menu bar collects.
void register_menu_nav_entry(
    ui::Context& ctx, const ui::Ui& ui, const ui::Response& response, std::uint64_t submenu_popup);

[[nodiscard]] bool any_menu_open(const ui::Context& ctx);
[[nodiscard]] std::optional<std::uint64_t> focused_widget_id(const ui::Context& ctx);

// The stored state (a copy; the default when none is stored).
[[nodiscard]] MenuNavState menu_nav_state(const ui::Context& ctx);
[[nodiscard]] MenuNavState& menu_nav_state_mut(ui::Context& ctx);
[[nodiscard]] std::optional<MenuNavState> take_menu_nav_state(ui::Context& ctx);
void store_menu_nav_state(ui::Context& ctx, MenuNavState state);

} // namespace quorvane::app::widgets
