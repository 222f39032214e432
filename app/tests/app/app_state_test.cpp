#include "app/src/app/app_state.hpp"

#include "app/src/app/schema_migration.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/memory_storage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quorvane::app::app {
namespace {

using quorvane::testing::MemoryStorage;

App build(MemoryStorage& storage, bool engine = false) {
    AppStart start;
    if (engine) {
        start.engine_status = core::engine::PdfEngine{};
    } else {
        start.engine_status = std::unexpected(
            core::error::CoreError{core::error::PdfiumNotFound{"/nowhere"}});
    }
    return build_app_state(std::move(start), &storage);
}

TEST(AppState, EmptyStorageGivesTheDefaults) {
    MemoryStorage storage;
    const App app = build(storage);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    ASSERT_NE(app.active_tab, nullptr);
    EXPECT_FALSE(app.active_tab->document);
    EXPECT_FALSE(app.active_tab->path);
    EXPECT_EQ(app.active_tab_index, 0u);
    EXPECT_EQ(app.tabs[0], nullptr); // the active tab's own slot
    EXPECT_EQ(app.mode, AppMode::Read);
    EXPECT_TRUE(app.side_panel.open);
    EXPECT_EQ(app.side_panel.width, 200.0f);
    EXPECT_EQ(app.side_panel.selected, SidePanelKind::Thumbnails);
    EXPECT_EQ(app.view_defaults.view_mode, tabs::ViewLayoutMode::Continuous);
    EXPECT_FALSE(app.default_zoom);
    EXPECT_EQ(app.theme_choice, 0);
    EXPECT_EQ(app.language_preference, i18n::follow_system_language);
    EXPECT_EQ(app.thumbnail_width, 320.0f);
    EXPECT_EQ(app.active_tab->organize.thumbnail_size, 160.0f);
    EXPECT_FALSE(app.active_tab->organize.unit_chosen);
    ASSERT_TRUE(app.pending_stored_writes.contains("data-schema"));
    EXPECT_EQ(app.pending_stored_writes.at("data-schema"), std::optional<std::string>("2"));
    EXPECT_TRUE(storage.values().empty()); // nothing written while building
}

TEST(AppState, ANewerSchemaIsReadWithoutMigration) {
    MemoryStorage storage({{"data-schema", "7"}, {"inspector", "1"}, {"theme", "dark"}});
    const App app = build(storage);
    EXPECT_TRUE(app.pending_stored_writes.empty());
    EXPECT_EQ(app.theme_choice, 2);
    // Read as it is: the one-switch form still applies to every mode.
    EXPECT_EQ(app.inspector_visible.set, (std::array<bool, 6>{true, true, true, true, true, true}));
}

TEST(AppState, AnOlderSchemaIsMigratedBeforeItIsRead) {
    MemoryStorage storage({{"inspector", "0"}, {"mode", "edit"}});
    const App app = build(storage);
    // read, annotate, form, edit, organize set hidden; protect left alone.
    EXPECT_EQ(app.inspector_visible.set, (std::array<bool, 6>{true, true, true, true, true, false}));
    EXPECT_EQ(app.inspector_visible.visible, (std::array<bool, 6>{}));
    EXPECT_EQ(app.pending_stored_writes.at("mode"), std::nullopt);
    EXPECT_EQ(
        app.pending_stored_writes.at("inspector"),
        std::optional<std::string>("read=0;annotate=0;edit=0;form=0;organize=0"));
}

TEST(SchemaMigration, SchemaNumbers) {
    const std::pair<std::optional<std::string>, std::uint32_t> cases[] = {
        {std::nullopt, 1}, {"0", 1}, {"x", 1}, {" +2 ", 2}, {"3", 3}, {"99999999999", 1}};
    for (const auto& [text, schema] : cases) {
        MemoryStorage storage;
        if (text) {
            storage.set("data-schema", *text);
        }
        const StoredStateOverlay overlay{.stored = &storage};
        EXPECT_EQ(read_data_schema(overlay), schema) << text.value_or("(absent)");
    }
}

TEST(SchemaMigration, OpenDocumentBecomesAList) {
    const std::pair<std::string, std::string> cases[] = {
        {"  /home/u/a.pdf \n", "0\n0\t/home/u/a.pdf"},
        {"2", "2"},                       // an active index with no document
        {"0\n3\t/a.pdf", "0\n3\t/a.pdf"}, // already a list
        {"/x\ty", "/x\ty"},               // has a TAB
    };
    for (const auto& [stored, expected] : cases) {
        MemoryStorage storage({{"open-document", stored}});
        StoredStateOverlay overlay{.stored = &storage};
        migrate_stored_state_v2(overlay);
        EXPECT_EQ(overlay_get(overlay, "open-document"), std::optional(expected)) << stored;
    }
}

TEST(SchemaMigration, ARemovedKeyReadsAsAbsent) {
    MemoryStorage storage({{"mode", "read"}});
    StoredStateOverlay overlay{.stored = &storage};
    migrate_stored_state(overlay);
    EXPECT_FALSE(overlay_get(overlay, "mode"));
    EXPECT_EQ(storage.get("mode"), std::optional<std::string>("read"));
    EXPECT_EQ(overlay_get(overlay, "data-schema"), std::optional<std::string>("2"));
}

TEST(AppState, SidePanelValues) {
    const std::tuple<std::optional<std::string>, std::optional<std::string>, float, bool> cases[] = {
        {"1 500", std::nullopt, 360.0f, true},
        {"1 wide", std::nullopt, 200.0f, true},
        {"0 100", std::nullopt, 160.0f, true},
        {"1", "bookmarks", 200.0f, true},
        {"1 250", "none", 250.0f, false},
        {std::nullopt, "unknown", 200.0f, true},
    };
    for (const auto& [side, panel, width, open] : cases) {
        MemoryStorage storage;
        if (side) {
            storage.set("panel-pages-sidebar", *side);
        }
        if (panel) {
            storage.set("panel", *panel);
        }
        const App app = build(storage);
        EXPECT_EQ(app.side_panel.width, width) << side.value_or("-") << panel.value_or("-");
        EXPECT_EQ(app.side_panel.open, open) << side.value_or("-") << panel.value_or("-");
        EXPECT_EQ(app.side_panel.selected.has_value(), open);
    }
    MemoryStorage storage({{"panel", "bookmarks"}});
    EXPECT_EQ(build(storage).side_panel.selected, SidePanelKind::Bookmarks);
}

TEST(AppState, ZoomChoices) {
    EXPECT_FALSE(parse_zoom_choice("25"));
    EXPECT_FALSE(parse_zoom_choice("0.01"));
    EXPECT_FALSE(parse_zoom_choice("nan"));
    EXPECT_FALSE(parse_zoom_choice("inf"));
    EXPECT_FALSE(parse_zoom_choice(""));
    EXPECT_EQ(parse_zoom_choice("0.05"), (ZoomChoice{ZoomChoice::Kind::Scale, 0.05f}));
    EXPECT_EQ(parse_zoom_choice(" 20 "), (ZoomChoice{ZoomChoice::Kind::Scale, 20.0f}));
    EXPECT_EQ(parse_zoom_choice("fit-page"), (ZoomChoice{ZoomChoice::Kind::FitPage, 1.0f}));
    EXPECT_EQ(parse_zoom_choice("fit-width\n"), (ZoomChoice{ZoomChoice::Kind::FitWidth, 1.0f}));
}

TEST(AppState, RecentFilesKeepTwentyDistinctPaths) {
    std::string lines = "/docs//a.pdf\n/docs/a.pdf/\n";
    for (int i = 0; i < 25; ++i) {
        lines += "/docs/file" + std::to_string(i) + ".pdf\r\n";
    }
    MemoryStorage storage({{"recent_files", lines}});
    const App app = build(storage);
    ASSERT_EQ(app.recent.paths.size(), 20u);
    EXPECT_EQ(app.recent.paths[0], "/docs//a.pdf");
    EXPECT_EQ(app.recent.paths[1], "/docs/file0.pdf");
    EXPECT_EQ(app.recent.paths[19], "/docs/file18.pdf");
}

TEST(AppState, InspectorEntries) {
    const InspectorVisibility read =
        parse_inspector_visibility("edit=0;protect=1;bogus=1;read=x");
    // Slots: read, annotate, form, edit, organize, protect.
    EXPECT_EQ(read.set, (std::array<bool, 6>{false, false, false, true, false, true}));
    EXPECT_FALSE(read.visible[3]);
    EXPECT_TRUE(read.visible[5]);
}

TEST(AppState, ThumbnailWidths) {
    const std::pair<std::string, float> cases[] = {
        {"1000", 320.0f}, {"10", 60.0f}, {"nan", 320.0f}, {"150", 150.0f}, {"x", 320.0f}};
    for (const auto& [text, width] : cases) {
        MemoryStorage storage({{"thumbnail-width", text}});
        EXPECT_EQ(build(storage).thumbnail_width, width) << text;
    }
}

TEST(AppState, AgreementVersionsAndOrganiser) {
    MemoryStorage storage(
        {{"contrat-licence", " v2 \t accepted "},
         {"update-last-check", "+1700000000"},
         {"app-version", " 0.1.3 "},
         {"view-mode", "two"},
         {"organize-unit-chosen", "pt"},
         {"organize-thumbnails", "500"}});
    const App app = build(storage);
    ASSERT_TRUE(app.user_agreement);
    EXPECT_EQ(app.user_agreement->first, "v2");
    EXPECT_EQ(app.user_agreement->second, "accepted");
    EXPECT_EQ(app.last_update_check, std::optional<std::uint64_t>(1700000000));
    ASSERT_TRUE(app.app_version_seen);
    EXPECT_EQ(app.app_version_seen->minor, 1u);
    EXPECT_EQ(app.app_version_seen->patch, 3u);
    EXPECT_TRUE(app.current_version);
    EXPECT_EQ(app.view_defaults.view_mode, tabs::ViewLayoutMode::TwoPages);
    EXPECT_EQ(app.active_tab->view_mode, tabs::ViewLayoutMode::TwoPages);
    EXPECT_EQ(app.active_tab->organize.unit, tabs::MeasureUnit::Points);
    EXPECT_TRUE(app.active_tab->organize.unit_chosen);
    EXPECT_EQ(app.active_tab->organize.thumbnail_size, 320.0f);
}

TEST(AppState, AMissingEngineOpensNothing) {
    MemoryStorage storage(
        {{"preferences", "reopen=1\n"}, {"open-document", "0\n0\t/tmp/whatever.pdf"}});
    App app = build(storage);
    EXPECT_FALSE(app.engine.loaded);
    const std::string developer(i18n::tr("engine-missing-developer"));
    ASSERT_GE(app.engine.unavailable_text.size(), developer.size());
    EXPECT_EQ(
        app.engine.unavailable_text.substr(app.engine.unavailable_text.size() - developer.size()),
        developer);
    EXPECT_NE(app.engine.unavailable_text.find("\n\n"), std::string::npos);
    EXPECT_EQ(tabs::tab_count(app), 1u);
    EXPECT_FALSE(app.active_tab->open_job);
    tabs::open_path_in_tab(app, "/tmp/whatever.pdf", std::nullopt);
    EXPECT_FALSE(app.active_tab->open_job);
    EXPECT_FALSE(app.active_tab->path);
}

} // namespace
} // namespace quorvane::app::app
