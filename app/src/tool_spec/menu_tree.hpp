// The window's menu bar as a fixed tree of menus and entries, built once per
// layout (the standard one, and the Mac one with its application menu) and
// then only read: by the menu bar, the preferences' shortcut page, the tool
// finder and the window's key routing.
#pragma once

#include "app/src/document_actions/app_command.hpp"
#include "app/src/tool_spec/tool_table.hpp"
#include "app/src/ui/keys.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::tool_spec {

// The identity of a menu entry or menu, which gives its label and its
// automation identifier.
struct MenuId {
    enum class Tag : std::uint8_t {
        Message = 0,        // a message id
        MessageWithApp = 1, // a message id taking the application's name as "app"
        Mode = 2,           // a work mode (value: the AppMode)
        Language = 3,       // an interface language (value: 0 to 4)
        AppMenu = 4,        // the application menu
        ScaleStep = 5,      // an interface scale step (value: 0 to 4)
    };
    Tag tag = Tag::Message;
    std::string_view id{};
    std::uint8_t value = 0;
    friend bool operator==(const MenuId&, const MenuId&) = default;
};

struct MenuItem {
    enum class Kind : std::uint8_t {
        Command = 0,
        Separator = 1,
        Submenu = 2,
        RecentFiles = 3,
        OpenDocuments = 4,
        PlatformEntry = 5, // a standard entry of the system's own menu (Mac only)
    };
    Kind kind = Kind::Separator;
    MenuId label{};
    document_actions::AppCommand command{};
    char32_t icon = 0; // 0: none
    std::optional<ui::KeyboardShortcut> shortcut{};
    std::vector<MenuItem> entries{}; // a submenu's
    std::uint8_t platform_entry = 0;
};

struct MenuBarMenu {
    std::vector<MenuItem> entries{};
    MenuId title{};
    std::uint8_t role = 1; // 0 application, 1 ordinary, 2 window, 3 help
};

[[nodiscard]] std::vector<MenuBarMenu> build_menu_bar(bool mac);

// Each built on first use, once per process, never changed afterwards.
[[nodiscard]] const std::vector<MenuBarMenu>& menu_bar();
[[nodiscard]] const std::vector<MenuBarMenu>& menu_bar_mac();

// The command entries of a tree, depth first in display order (submenus
// entered where they stand; separators and the dynamic lists left out).
[[nodiscard]] std::vector<const MenuItem*> collect_leaf_items(std::span<const MenuItem> items);

// The catalogue commands the standard menus offer, in menu order: every
// catalogue-command entry's, and Duplicate and Delete for the edit menu's
// duplicate and delete entries.
[[nodiscard]] const std::vector<catalogue::CatalogCommand>& menu_catalog_commands();

// "menu." and the id without "menu-", as a slug; "task.<name>" for a mode;
// "menu.language-<code>", "menu.app", "menu.ui-scale-<percent>".
[[nodiscard]] std::string menu_automation_id(const MenuId& id);

// The tools and the menus of one flavour (the Mac one when `mac`), each
// built once per process.
struct ToolTable {
    std::span<const ToolSpec> tools{};
    const std::vector<MenuBarMenu>* menus = nullptr;
};
[[nodiscard]] ToolTable build_tool_table(bool mac);

} // namespace quorvane::app::tool_spec
