// The entries of drop-down, context and tool-group menus: an icon or check
// column, the label, a shortcut label on the right, highlighted on hover and
// focus, reachable by the menu keyboard navigation.
#pragma once

#include "app/src/ui/keys.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// The check mark shown in the icon column of an on/off entry that is on.
inline constexpr std::string_view check_glyph = "\uE182";

struct MenuEntry {
    std::optional<std::string> shortcut_label{}; // already localised
    std::string_view label{};                    // as tr() gave it
    std::optional<std::string_view> icon{};      // one glyph of the icon font
    std::optional<std::string_view> author_id{};
    std::optional<bool> checked{}; // present for on/off entries
};

// Lays the entry out (28 pt high), paints it, publishes it to the
// accessibility tree and the menu navigation; the toolkit response.
ui::Response show_menu_entry(const MenuEntry& entry, ui::Ui& ui);

// The common menu entry: disabled with a reason (its tooltip and
// description), or enabled with an optional hint; true when activated in
// this frame, which also closes the enclosing menu.
bool add_menu_command_entry(
    ui::Ui& ui,
    std::string_view author_id,
    std::optional<std::string_view> icon,
    std::string_view label,
    std::optional<ui::KeyboardShortcut> shortcut,
    std::optional<bool> checked,
    std::optional<std::string_view> disabled_reason,
    std::optional<std::string_view> hint);

// The short entry of context menus: no author id, check state or reason.
bool menu_item_with_shortcut(
    ui::Ui& ui,
    std::string_view label,
    std::optional<std::string_view> icon,
    std::optional<ui::KeyboardShortcut> shortcut,
    bool enabled);

// A menu row with its shortcut right-aligned and a check mark when
// `selected`; true when chosen in this frame, which also closes the
// enclosing menu (outside a menu the toolkit only logs a warning).
bool add_menu_item_with_shortcut(
    ui::Ui& ui,
    std::string_view author_id,
    std::string_view label,
    bool selected,
    std::optional<ui::KeyboardShortcut> shortcut);

// A shortcut text of the toolkit ("Ctrl+Shift+PageDown") with its named keys
// in the interface language ("Ctrl+Maj+Page suiv.").
[[nodiscard]] std::string format_shortcut_label(std::string_view shortcut_text);

// The desired width of an entry: 28 + label + (shortcut + 32) + 10.
[[nodiscard]] float menu_entry_width(float label_width, std::optional<float> shortcut_width);

} // namespace quorvane::app::widgets
