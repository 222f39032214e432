// The keyboard chords that belong to the menus: while the menu bar is
// hidden, a key press matching one of them is left to the menus.
#pragma once

#include "app/src/ui/keys.hpp"

#include <span>

namespace quorvane::app::tool_spec {

// The chords of every menu entry that has one (the menu tree of the tool
// table, walked through its submenus, in tree order), then Ctrl+Equals and
// Ctrl+Y. Built once per process, on first use.
[[nodiscard]] std::span<const ui::KeyboardShortcut> menu_shortcut_list();

} // namespace quorvane::app::tool_spec
