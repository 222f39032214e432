#include "app/src/tool_spec/menu_shortcuts.hpp"
#include "app/src/tool_spec/menu_tree.hpp"

#include "app/src/app/app_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::app::tool_spec {
namespace {

using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using document_actions::AppCommandOp;
using ui::Key;
using ui::KeyboardShortcut;
using ui::Modifiers;

constexpr Modifiers tree_ctrl = Modifiers::with_ctrl();
constexpr Modifiers tree_ctrl_shift{.ctrl = true, .shift = true, .command = true};

const MenuBarMenu& menu_titled(const std::vector<MenuBarMenu>& menus, std::string_view title) {
    const auto it = std::ranges::find(menus, title, [](const MenuBarMenu& m) { return m.title.id; });
    EXPECT_NE(it, menus.end()) << title;
    return *it;
}

const MenuItem& submenu_of(std::span<const MenuItem> entries, std::string_view label) {
    const auto it = std::ranges::find_if(
        entries, [&](const MenuItem& e) { return e.kind == MenuItem::Kind::Submenu && e.label.id == label; });
    EXPECT_NE(it, entries.end()) << label;
    return *it;
}

const MenuItem* entry_labelled(const std::vector<MenuBarMenu>& menus, std::string_view label) {
    for (const MenuBarMenu& menu : menus) {
        for (const MenuItem* item : collect_leaf_items(menu.entries)) {
            if (item->label.id == label) {
                return item;
            }
        }
    }
    return nullptr;
}

std::vector<std::string> catalog_texts(std::span<const MenuItem> entries) {
    std::vector<std::string> out;
    for (const MenuItem& e : entries) {
        if (e.kind == MenuItem::Kind::Command && e.command.op == AppCommandOp::Catalog) {
            out.push_back(catalogue::command_text(e.command.catalog));
        }
    }
    return out;
}

TEST(MenuBar, StandardAndMacLayoutsListTheirMenusInOrder) {
    struct Case {
        bool mac;
        std::vector<std::string_view> titles;
        std::vector<std::uint8_t> roles;
    };
    const Case cases[] = {
        {false,
         {"menu-file", "menu-edit", "menu-view", "menu-tools", "menu-window", "menu-help"},
         {1, 1, 1, 1, 1, 3}},
        {true,
         {"", "menu-file", "menu-edit", "menu-view", "menu-tools", "menu-window", "menu-help"},
         {0, 1, 1, 1, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<MenuBarMenu>& menus = c.mac ? menu_bar_mac() : menu_bar();
        std::vector<std::string_view> titles;
        std::vector<std::uint8_t> roles;
        for (const MenuBarMenu& m : menus) {
            titles.push_back(m.title.id);
            roles.push_back(m.role);
        }
        EXPECT_EQ(titles, c.titles) << c.mac;
        EXPECT_EQ(roles, c.roles) << c.mac;
    }
    EXPECT_EQ(menu_bar_mac().front().title.tag, MenuId::Tag::AppMenu);
    // Each layout is built once.
    EXPECT_EQ(&menu_bar(), &menu_bar());
    EXPECT_EQ(build_tool_table(false).menus, &menu_bar());
    EXPECT_EQ(build_tool_table(true).menus, &menu_bar_mac());
    EXPECT_EQ(build_tool_table(true).tools.size(), 74u);
}

TEST(MenuBar, ToolSubmenusComeFromTheModeToolLists) {
    const MenuBarMenu& tools = menu_titled(menu_bar(), "menu-tools");
    const MenuItem& annotate = submenu_of(tools.entries, "mode-annotate");
    EXPECT_EQ(
        catalog_texts(annotate.entries),
        (std::vector<std::string>{"Annotate(Highlight)", "Annotate(Underline)", "Annotate(StrikeOut)",
                                  "Annotate(Note)", "Annotate(FreeText)", "Annotate(Callout)",
                                  "Annotate(Rectangle)", "Annotate(Ellipse)", "Annotate(Line)", "Annotate(Arrow)",
                                  "Annotate(Ink)", "Annotate(Stamp)", "Annotate(Measure)"}));
    EXPECT_EQ(annotate.entries.front().shortcut, (KeyboardShortcut{{}, Key::H}));
    EXPECT_EQ(annotate.entries.front().icon, U'\uEC76');
    const MenuItem& protect = submenu_of(tools.entries, "mode-protect");
    EXPECT_EQ(
        catalog_texts(protect.entries),
        (std::vector<std::string>{"Annotate(Redact)", "RedactSearch", "File(Protect)", "File(Sanitize)",
                                  "RedactApply"}));
    EXPECT_EQ(protect.entries.back().label.id, "menu-redact-apply");
    EXPECT_EQ(protect.entries.back().icon, 0u);
    EXPECT_FALSE(protect.entries.back().shortcut);
}

TEST(MenuBar, ModeSubmenuListsTheModesWithCtrlShiftDigits) {
    const MenuItem& modes = submenu_of(menu_titled(menu_bar(), "menu-view").entries, "menu-mode");
    ASSERT_EQ(modes.entries.size(), 6u);
    const app::AppMode order[] = {app::AppMode::Read, app::AppMode::Annotate, app::AppMode::Form,
                                  app::AppMode::Edit, app::AppMode::Organize, app::AppMode::Protect};
    for (std::size_t i = 0; i < 6; ++i) {
        const MenuItem& e = modes.entries[i];
        EXPECT_EQ(e.label.tag, MenuId::Tag::Mode);
        EXPECT_EQ(e.label.value, static_cast<std::uint8_t>(order[i]));
        EXPECT_EQ(e.command.op, AppCommandOp::SwitchMode);
        EXPECT_EQ(e.command.parameter, static_cast<std::uint8_t>(order[i]));
        EXPECT_EQ(e.shortcut, (KeyboardShortcut{tree_ctrl_shift, static_cast<Key>(static_cast<int>(Key::Num1) + int(i))}));
    }
}

TEST(MenuBar, ShortcutsThatDifferBetweenLayouts) {
    struct Case {
        std::string_view label;
        std::optional<KeyboardShortcut> standard;
        std::optional<KeyboardShortcut> mac;
    };
    const Modifiers control{.ctrl = true};
    const Case cases[] = {
        {"menu-next-tab", KeyboardShortcut{control, Key::Tab}, KeyboardShortcut{control, Key::Tab}},
        {"menu-previous-tab", KeyboardShortcut{{.ctrl = true, .shift = true}, Key::Tab},
         KeyboardShortcut{{.ctrl = true, .shift = true}, Key::Tab}},
        {"menu-fullscreen", KeyboardShortcut{{}, Key::F11}, KeyboardShortcut{{.ctrl = true, .mac_cmd = true}, Key::F}},
        {"menu-redo", KeyboardShortcut{tree_ctrl, Key::Y}, KeyboardShortcut{tree_ctrl_shift, Key::Z}},
        {"menu-cut", KeyboardShortcut{tree_ctrl, Key::X}, std::nullopt},
        {"menu-back", KeyboardShortcut{Modifiers::with_alt(), Key::ArrowLeft}, KeyboardShortcut{tree_ctrl, Key::OpenBracket}},
        {"menu-highlight-fields", std::nullopt, std::nullopt},
        {"menu-field-names", std::nullopt, std::nullopt},
        {"menu-print", KeyboardShortcut{tree_ctrl, Key::P}, KeyboardShortcut{tree_ctrl, Key::P}},
        {"menu-find-previous", KeyboardShortcut{Modifiers::with_shift(), Key::F3},
         KeyboardShortcut{Modifiers::with_shift(), Key::F3}},
    };
    for (const Case& c : cases) {
        const MenuItem* standard = entry_labelled(menu_bar(), c.label);
        const MenuItem* mac = entry_labelled(menu_bar_mac(), c.label);
        ASSERT_NE(standard, nullptr) << c.label;
        ASSERT_NE(mac, nullptr) << c.label;
        EXPECT_EQ(standard->shortcut, c.standard) << c.label;
        EXPECT_EQ(mac->shortcut, c.mac) << c.label;
    }
}

TEST(MenuBar, MacLayoutMovesTheApplicationEntries) {
    EXPECT_NE(entry_labelled(menu_bar(), "menu-quit"), nullptr);
    EXPECT_EQ(entry_labelled(menu_bar_mac(), "menu-quit"), nullptr);
    const MenuItem* quit = entry_labelled(menu_bar_mac(), "menu-quit-app");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->label.tag, MenuId::Tag::MessageWithApp);
    EXPECT_EQ(quit->shortcut, (KeyboardShortcut{tree_ctrl, Key::Q}));
    // About and preferences live in the application menu only.
    const auto count = [](const std::vector<MenuBarMenu>& menus, std::string_view label) {
        std::size_t n = 0;
        for (const MenuBarMenu& m : menus) {
            for (const MenuItem* item : collect_leaf_items(m.entries)) {
                n += item->label.id == label;
            }
        }
        return n;
    };
    EXPECT_EQ(count(menu_bar(), "menu-about"), 1u);
    EXPECT_EQ(count(menu_bar_mac(), "menu-about"), 1u);
    EXPECT_EQ(menu_titled(menu_bar(), "menu-help").entries.back().label.id, "menu-about");
    EXPECT_EQ(menu_titled(menu_bar_mac(), "menu-help").entries.back().label.id, "menu-whats-new");
    const auto& window = menu_titled(menu_bar_mac(), "menu-window").entries;
    EXPECT_EQ(window.front().kind, MenuItem::Kind::PlatformEntry);
    EXPECT_EQ(window.back().kind, MenuItem::Kind::PlatformEntry);
    EXPECT_EQ(window.back().platform_entry, 6);
}

TEST(MenuCatalogCommands, CollectsTheStandardMenusCatalogueCommands) {
    const auto& commands = menu_catalog_commands();
    ASSERT_EQ(commands.size(), 87u);
    std::vector<std::string> texts;
    for (const CatalogCommand c : commands) {
        texts.push_back(catalogue::command_text(c));
    }
    EXPECT_EQ(
        std::vector<std::string>(texts.begin(), texts.begin() + 9),
        (std::vector<std::string>{"Combine", "Compare", "File(Convert)", "Convert", "File(Print)", "File(Document)",
                                  "Copy", "Duplicate", "Delete"}));
    EXPECT_EQ(
        std::vector<std::string>(texts.end() - 3, texts.end()),
        (std::vector<std::string>{"SignCertified", "FlattenAnnotations", "File(Accessibility)"}));
    EXPECT_EQ(std::ranges::count(texts, "Duplicate"), 1);
    EXPECT_EQ(std::ranges::count(texts, "Delete"), 1);
}

TEST(MenuAutomationId, NamesEveryKindOfLabel) {
    struct Case {
        MenuId id;
        std::string expected;
    };
    const Case cases[] = {
        {{MenuId::Tag::Message, "menu-objects", 0}, "menu.objects"},
        {{MenuId::Tag::Message, "menu-go-to", 0}, "menu.go-to"},
        {{MenuId::Tag::Message, "menu", 0}, "menu.menu"},
        {{MenuId::Tag::Message, "mode-annotate", 0}, "menu.mode-annotate"},
        {{MenuId::Tag::MessageWithApp, "menu-about", 0}, "menu.about"},
        {{MenuId::Tag::Mode, {}, 3}, "task.pages"},
        {{MenuId::Tag::Language, {}, 1}, "menu.language-en"},
        {{MenuId::Tag::AppMenu, {}, 0}, "menu.app"},
        {{MenuId::Tag::ScaleStep, {}, 2}, "menu.ui-scale-150"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu_automation_id(c.id), c.expected) << c.id.id;
    }
}

TEST(MenuShortcutList, HoldsTheMenuChordsInTreeOrderThenTwoMore) {
    const auto list = menu_shortcut_list();
    std::vector<KeyboardShortcut> expected;
    for (const MenuBarMenu& menu : menu_bar()) {
        for (const MenuItem* item : collect_leaf_items(menu.entries)) {
            if (item->shortcut) {
                expected.push_back(*item->shortcut);
            }
        }
    }
    ASSERT_EQ(list.size(), expected.size() + 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), list.begin()));
    EXPECT_EQ(list.front(), (KeyboardShortcut{tree_ctrl, Key::N}));
    EXPECT_EQ(list[list.size() - 2], (KeyboardShortcut{tree_ctrl, Key::Equals}));
    EXPECT_EQ(list.back(), (KeyboardShortcut{tree_ctrl, Key::Y}));
    // The reading mode's chord and a single-letter tool are in it; a chord
    // of no menu is not.
    EXPECT_NE(std::ranges::find(list, KeyboardShortcut{tree_ctrl_shift, Key::H}), list.end());
    EXPECT_NE(std::ranges::find(list, KeyboardShortcut{{}, Key::M}), list.end());
    EXPECT_EQ(std::ranges::find(list, KeyboardShortcut{tree_ctrl, Key::J}), list.end());
    EXPECT_EQ(menu_shortcut_list().data(), list.data());
}

TEST(CollectLeafItems, EntersSubmenusAndSkipsTheRest) {
    MenuItem sub;
    sub.kind = MenuItem::Kind::Submenu;
    MenuItem a;
    a.kind = MenuItem::Kind::Command;
    a.label.id = "a";
    MenuItem b = a;
    b.label.id = "b";
    MenuItem c = a;
    c.label.id = "c";
    sub.entries = {b, MenuItem{}, c};
    MenuItem recent;
    recent.kind = MenuItem::Kind::RecentFiles;
    const std::vector<MenuItem> items{a, MenuItem{}, sub, recent};
    std::vector<std::string_view> labels;
    for (const MenuItem* item : collect_leaf_items(items)) {
        labels.push_back(item->label.id);
    }
    EXPECT_EQ(labels, (std::vector<std::string_view>{"a", "b", "c"}));
}

} // namespace
} // namespace quorvane::app::tool_spec
