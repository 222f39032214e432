#include "app/src/catalogue/menu_catalogue.hpp"

#include "app/src/app/modes/work_modes.hpp"
#include "app/src/catalogue/catalogue_search.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/tool_spec/menu_tree.hpp"

#include <algorithm>
#include <array>

namespace quorvane::app::catalogue {

namespace {

using document_actions::AppCommand;
using document_actions::AppCommandOp;
using tool_spec::MenuId;

constexpr char32_t default_menu_icon = U'\uE464';

// By AppMode value.
constexpr std::array<std::string_view, 6> mode_labels{
    "mode-read", "mode-edit", "mode-annotate", "mode-organize", "mode-form", "mode-protect"};
constexpr std::array<std::string_view, 5> language_labels{
    "catalog-language-fr", "catalog-language-en", "catalog-language-de", "catalog-language-es", "catalog-language-it"};
constexpr std::array<std::string_view, 5> scale_labels{
    "catalog-scale-100", "catalog-scale-125", "catalog-scale-150", "catalog-scale-175", "catalog-scale-200"};

std::string_view pick(std::span<const std::string_view> ids, std::uint8_t i) {
    return i < ids.size() ? ids[i] : std::string_view{};
}

// The label a leaf is searched by.
std::string_view leaf_label_id(const MenuId& label) {
    switch (label.tag) {
    case MenuId::Tag::Message:
        return label.id;
    case MenuId::Tag::MessageWithApp:
        return label.id == "menu-about" ? std::string_view{"catalog-about-name"} : label.id;
    case MenuId::Tag::Mode:
        return pick(mode_labels, label.value);
    case MenuId::Tag::Language:
        return pick(language_labels, label.value);
    case MenuId::Tag::ScaleStep:
        return pick(scale_labels, label.value);
    case MenuId::Tag::AppMenu:
        return {};
    }
    return {};
}

std::string folded_in(i18n::UiLanguage language, std::string_view id) {
    return normalize_search_text(i18n::format_message_in_language(language, id, {}).value_or(std::string{}));
}

bool same_label_everywhere(std::string_view a, std::string_view b) {
    return std::ranges::all_of(i18n::all_ui_languages, [&](i18n::UiLanguage language) {
        return folded_in(language, a) == folded_in(language, b);
    });
}

bool stands_for_a_tool(const AppCommand& action, std::string_view label_id) {
    for (const CatalogEntry& tool : command_catalogue()) {
        if (same_label_everywhere(tool.label_id, label_id)) {
            return true;
        }
        if (action.op == AppCommandOp::Catalog && app::same_tool_kind(action.catalog, tool.command)) {
            return true;
        }
    }
    return false;
}

struct MenuCatalogue {
    std::deque<std::string> keys{}; // stays in place while entries point into it
    std::vector<CatalogEntry> entries{};
};

MenuCatalogue build_menu_catalogue() {
    MenuCatalogue out;
    for (const tool_spec::MenuBarMenu& menu : tool_spec::menu_bar()) {
        for (const tool_spec::MenuItem* item : tool_spec::collect_leaf_items(menu.entries)) {
            const std::string_view label = leaf_label_id(item->label);
            if (label.empty()) {
                continue;
            }
            add_menu_catalogue_entry(
                out.entries,
                out.keys,
                menu.title.id,
                item->command,
                label,
                item->icon);
        }
    }
    add_menu_catalogue_entry(
        out.entries,
        out.keys,
        "menu-file",
        document_actions::app_command(AppCommandOp::ClearRecent),
        "menu-clear-recent",
        0);
    return out;
}

} // namespace

std::string menu_catalogue_key(const AppCommand& action) {
    std::string name = document_actions::app_command_automation_id(action);
    if (name.size() > 4 && name.ends_with("@menu")) {
        name.resize(name.size() - 5);
    }
    std::ranges::replace(name, '.', '-');
    return "menu-" + name;
}

void add_menu_catalogue_entry(
    std::vector<CatalogEntry>& catalogue,
    std::deque<std::string>& keys,
    std::string_view path_id,
    const AppCommand& action,
    std::string_view label_id,
    char32_t icon) {
    if (stands_for_a_tool(action, label_id)) {
        return;
    }
    const bool repeated = std::ranges::any_of(catalogue, [&](const CatalogEntry& e) {
        return e.menu_action && document_actions::app_commands_equal(*e.menu_action, action);
    });
    if (repeated) {
        return;
    }
    keys.push_back(menu_catalogue_key(action));
    CatalogEntry entry;
    entry.path_id = path_id;
    entry.key = keys.back();
    entry.icon = icon != 0 ? icon : default_menu_icon;
    entry.label_id = label_id;
    entry.description_id = "catalog-menu-desc";
    if (label_id == "theme-light") {
        entry.synonyms_id = "catalog-theme-light-syn";
    } else if (label_id == "theme-dark") {
        entry.synonyms_id = "catalog-theme-dark-syn";
    }
    entry.menu_action = action;
    entry.command = action.op == AppCommandOp::Catalog ? action.catalog : command(CatalogKind::AllTools);
    entry.task_group = 11;
    entry.from_menu = true;
    catalogue.push_back(entry);
}

std::span<const CatalogEntry> menu_catalogue() {
    static const MenuCatalogue catalogue = build_menu_catalogue();
    return catalogue.entries;
}

} // namespace quorvane::app::catalogue
