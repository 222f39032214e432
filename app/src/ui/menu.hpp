// Menus: a menu bar of titles, drop-down menus under them, submenus beside
// their entries (marked "⏵"). Each drop-down keeps a small state under its id
// (which submenu is open, when it was last shown), and the context keeps the
// last menu shown, so "is any menu open" can be asked from anywhere.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/response.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::ui {

class Context;
class Ui;
struct LayoutJob;

struct MenuState {
    std::optional<Id> open_submenu{};
    std::uint64_t last_shown_pass = 0;
    Id root{};                  // the top-level drop-down of this menu
    bool entry_hovered = false; // the open submenu's entry was hovered this pass
    bool on_left = false;       // a submenu shown left of its entry (no room on the right)
};

struct MenuResponse {
    Response response{}; // of the title or entry
    Id popup{};          // the drop-down's id
    bool open = false;   // shown in this pass
};

// A row of menu titles.
void menu_bar(Ui& ui, FunctionRef<void(Ui&)> content);
// A title (in a bar or anywhere) or, inside a menu, a submenu entry; a
// title job, when given, is drawn in place of the title text (which stays
// the accessible label).
MenuResponse menu_button(
    Ui& ui,
    std::string_view title,
    FunctionRef<void(Ui&)> content,
    std::optional<Id> popup = std::nullopt,
    const LayoutJob* title_job = nullptr);
// Closes the drop-down menu `ui` is in, with its submenus; outside a menu it
// only logs a warning.
void close_menu(Ui& ui);
// A menu was shown in this pass or the previous one.
[[nodiscard]] bool any_menu_open(const Context& ctx);
// The state of a drop-down (a copy; none when it was never shown).
[[nodiscard]] std::optional<MenuState> menu_state(const Context& ctx, Id popup);
// Records which submenu of `parent` is open (none closes it), as hovering
// an entry does; only for a drop-down shown in this pass or the previous one.
void set_open_submenu(Context& ctx, Id parent, std::optional<Id> submenu);

} // namespace quorvane::app::ui
