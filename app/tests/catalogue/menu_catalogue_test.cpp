#include "app/src/catalogue/menu_catalogue.hpp"

#include "app/src/catalogue/catalogue_search.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>

namespace quorvane::app::catalogue {
namespace {

using document_actions::AppCommandOp;
using i18n::UiLanguage;

const CatalogEntry* menu_entry(std::string_view key) {
    for (const CatalogEntry& e : menu_catalogue()) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

TEST(MenuCatalogue, HoldsTheMenuCommandsThatAreNotTools) {
    const auto catalogue = menu_catalogue();
    ASSERT_FALSE(catalogue.empty());
    std::set<std::string_view> keys;
    for (const CatalogEntry& e : catalogue) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        EXPECT_TRUE(e.from_menu) << e.key;
        EXPECT_TRUE(e.menu_action) << e.key;
        EXPECT_EQ(e.task_group, 11) << e.key;
        EXPECT_EQ(e.description_id, "catalog-menu-desc") << e.key;
        EXPECT_FALSE(e.gallery) << e.key;
        EXPECT_NE(e.icon, 0u) << e.key;
        // A tool of the command catalogue is never listed twice; an entry
        // that runs a menu command of its own carries the all-tools command.
        if (e.menu_action->op == AppCommandOp::Catalog) {
            for (const CatalogEntry& tool : command_catalogue()) {
                EXPECT_FALSE(e.command == tool.command) << e.key << " repeats " << tool.key;
            }
        } else {
            EXPECT_EQ(e.command, command(CatalogKind::AllTools)) << e.key;
        }
    }
    EXPECT_EQ(menu_catalogue().data(), catalogue.data());
}

TEST(MenuCatalogue, EntriesTakeTheirTextsFromTheMenuTree) {
    struct Case {
        std::string_view key;
        std::string_view label;
        std::string_view path;
        char32_t icon;
        std::string_view synonyms;
    };
    const Case cases[] = {
        {"menu-cmd-edit-undo", "menu-undo", "menu-edit", U'\uE08A', ""},
        {"menu-cmd-app-quit", "menu-quit", "menu-file", U'\uE464', ""},
        {"menu-cmd-help-about", "catalog-about-name", "menu-help", U'\uE2CE', ""},
        {"menu-task-read", "mode-read", "menu-view", U'\uE464', ""},
        {"menu-task-protect", "mode-protect", "menu-view", U'\uE464', ""},
        {"menu-cmd-view-language-fr", "catalog-language-fr", "menu-view", U'\uE464', ""},
        {"menu-cmd-view-ui-scale-175", "catalog-scale-175", "menu-view", U'\uE464', ""},
        {"menu-cmd-view-theme-light", "theme-light", "menu-view", U'\uE464', "catalog-theme-light-syn"},
        {"menu-cmd-view-theme-dark", "theme-dark", "menu-view", U'\uE464', "catalog-theme-dark-syn"},
        {"menu-cmd-file-clear-recent", "menu-clear-recent", "menu-file", U'\uE464', ""},
    };
    for (const Case& c : cases) {
        const CatalogEntry* e = menu_entry(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->label_id, c.label) << c.key;
        EXPECT_EQ(e->path_id, c.path) << c.key;
        EXPECT_EQ(e->icon, c.icon) << c.key;
        EXPECT_EQ(e->synonyms_id, c.synonyms) << c.key;
        EXPECT_EQ(e->command, command(CatalogKind::AllTools)) << c.key;
    }
    EXPECT_EQ(menu_catalogue().back().key, "menu-cmd-file-clear-recent");
    EXPECT_EQ(menu_catalogue().back().menu_action->op, AppCommandOp::ClearRecent);
    // The command catalogue is searched first.
    EXPECT_EQ(find_catalogue_entry("menu-cmd-edit-undo"), menu_entry("menu-cmd-edit-undo"));
    EXPECT_EQ(find_catalogue_entry("reduce"), &command_catalogue().front());
}

TEST(MenuCatalogue, EveryTextExistsInTheFiveLanguages) {
    for (const CatalogEntry& e : menu_catalogue()) {
        std::vector<std::string_view> ids{e.label_id, e.description_id, e.path_id};
        if (!e.synonyms_id.empty()) {
            ids.push_back(e.synonyms_id);
        }
        for (const auto id : ids) {
            for (const UiLanguage language : i18n::all_ui_languages) {
                const auto text = i18n::format_message_in_language(language, id, {});
                EXPECT_TRUE(text.has_value() && !text->empty()) << id << " in " << i18n::language_code(language);
            }
        }
    }
}

TEST(AddMenuCatalogueEntry, LeavesOutToolsAndRepeatedActions) {
    std::vector<CatalogEntry> entries;
    std::deque<std::string> keys;
    const auto undo = document_actions::app_command(AppCommandOp::Undo);
    add_menu_catalogue_entry(entries, keys, "menu-edit", undo, "menu-undo", U'\uE08A');
    add_menu_catalogue_entry(entries, keys, "menu-edit", undo, "menu-redo", 0);
    // The same tool as a catalogue entry, under another label.
    add_menu_catalogue_entry(
        entries, keys, "menu-tools",
        document_actions::catalog_app_command(command(CatalogKind::Annotate, AnnotateToolKind::Ink)), "menu-undo", 0);
    // A label equal to a tool's in every language.
    add_menu_catalogue_entry(
        entries, keys, "menu-file", document_actions::app_command(AppCommandOp::Open), "menu-combine", 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "menu-cmd-edit-undo");
    EXPECT_EQ(entries[0].label_id, "menu-undo");
}

TEST(MenuCatalogueKey, TurnsTheAutomationIdIntoAKey) {
    EXPECT_EQ(menu_catalogue_key(document_actions::app_command(AppCommandOp::SaveAs)), "menu-cmd-file-save-as");
    EXPECT_EQ(menu_catalogue_key(document_actions::AppCommand{AppCommandOp::SwitchToTab, 0, {}, 4}),
              "menu-cmd-window-tab-5");
    EXPECT_EQ(menu_catalogue_key(document_actions::catalog_app_command(command(CatalogKind::FitPage))),
              "menu-" + [] {
                  std::string id = command_automation_id(command(CatalogKind::FitPage));
                  std::ranges::replace(id, '.', '-');
                  return id;
              }());
}

TEST(FinderCatalogues, FindMenuCommandsAfterTheTools) {
    const auto results = search_finder_catalogues("undo", UiLanguage::English);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().entry->key, "menu-cmd-edit-undo");
    EXPECT_EQ(results.front().score, 70);
    // The French label while the interface speaks English.
    const auto french = search_finder_catalogues("rétablir", UiLanguage::English);
    ASSERT_FALSE(french.empty());
    EXPECT_EQ(french.front().entry->key, "menu-cmd-edit-redo");
    EXPECT_EQ(french.front().score, 65);
    // Positions run on across both catalogues.
    for (const FinderResult& r : search_finder_catalogues("page", UiLanguage::English)) {
        const bool from_menu = r.entry->from_menu;
        EXPECT_EQ(from_menu, r.position >= command_catalogue().size()) << r.entry->key;
    }
    EXPECT_TRUE(std::ranges::none_of(search_command_catalogue("undo", UiLanguage::English),
                                     [](const FinderResult& r) { return r.entry->from_menu; }));
}

} // namespace
} // namespace quorvane::app::catalogue
