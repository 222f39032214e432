#include "app/src/tool_spec/menu_shortcuts.hpp"

#include "app/src/tool_spec/menu_tree.hpp"

#include <vector>

namespace quorvane::app::tool_spec {

namespace {

std::vector<ui::KeyboardShortcut> build_shortcut_list() {
    std::vector<ui::KeyboardShortcut> chords;
    for (const MenuBarMenu& menu : *build_tool_table(false).menus) {
        for (const MenuItem* item : collect_leaf_items(menu.entries)) {
            if (item->shortcut) {
                chords.push_back(*item->shortcut);
            }
        }
    }
    chords.push_back(ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::Equals});
    chords.push_back(ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::Y});
    return chords;
}

} // namespace

std::span<const ui::KeyboardShortcut> menu_shortcut_list() {
    static const std::vector<ui::KeyboardShortcut> chords = build_shortcut_list();
    return chords;
}

} // namespace quorvane::app::tool_spec
