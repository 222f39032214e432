#include "app/src/app/app_menus.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/widgets/menu_nav/menu_nav.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::app::app {
namespace {

using document_actions::AppCommandOp;
using tool_spec::MenuItem;

class AppMenus : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_ = std::make_unique<App>(build_app_state(AppStart{.engine_status = *engine}, &storage_));
        // File dialogs are recorded and cancelled, never shown.
        app_->file_dialog_host.runner = [this](const file_dialogs::DialogRequest& request) {
            dialog_requests_.push_back(request);
            return std::vector<std::filesystem::path>{};
        };
    }

    std::vector<file_dialogs::DialogRequest> dialog_requests_;

    void frame() {
        harness_.run([&](ui::Context& ctx) { show_app_menu_bar(*app_, ctx); });
    }

    widgets::MenuNavState nav() { return widgets::menu_nav_state(harness_.ctx()); }

    ui::Vec2 center_of(std::uint64_t id) {
        const ui::WidgetRect* w = harness_.widget(ui::Id::from_value(id));
        EXPECT_NE(w, nullptr);
        return w ? w->rect.center() : ui::Vec2{};
    }

    // Opens the drop-down of title `index` and lets it record its entries.
    std::vector<widgets::MenuEntryRecord> open_menu(std::size_t index) {
        frame();
        const widgets::MenuTitleRecord title = nav().titles.at(index);
        if (!harness_.ctx().memory().is_popup_open(ui::Id::from_value(title.popup_id))) {
            harness_.click(title.rect.center());
            frame();
        }
        frame();
        std::vector<widgets::MenuEntryRecord> entries;
        for (const widgets::MenuEntryRecord& e : nav().entries) {
            if (e.parent_popup == title.popup_id) {
                entries.push_back(e);
            }
        }
        return entries;
    }

    MenuItem entry(AppCommandOp op, std::uint8_t parameter = 0) {
        MenuItem item;
        item.kind = MenuItem::Kind::Command;
        item.label = tool_spec::MenuId{tool_spec::MenuId::Tag::Message, "menu-save", 0};
        item.command = document_actions::app_command(op, parameter);
        return item;
    }

    quorvane::testing::MemoryStorage storage_;
    ui::testing::Harness harness_{{1200.0f, 800.0f}};
    std::unique_ptr<App> app_;
};

TEST_F(AppMenus, RowsSayWhyTheyCannotRunNow) {
    struct Case {
        AppCommandOp op;
        std::string_view reason_id; // empty: enabled
    };
    const Case cases[] = {
        {AppCommandOp::Quit, ""},
        {AppCommandOp::Open, ""},
        {AppCommandOp::Save, "reason-no-document"},
        {AppCommandOp::Undo, "reason-nothing-to-undo"},
        {AppCommandOp::Redo, "reason-nothing-to-redo"},
        {AppCommandOp::NextTab, "reason-one-tab"},
        {AppCommandOp::CloseTab, "reason-no-document"},
        {AppCommandOp::SwitchMode, "reason-no-document"},
        {AppCommandOp::FindNext, document_actions::command_not_ready_id},
        {AppCommandOp::ShowAbout, document_actions::command_not_ready_id},
    };
    for (const Case& c : cases) {
        const MenuRowState state = menu_row_state(*app_, entry(c.op));
        if (c.reason_id.empty()) {
            EXPECT_FALSE(state.disabled_reason) << static_cast<int>(c.op);
        } else {
            EXPECT_EQ(state.disabled_reason, std::string(i18n::tr(c.reason_id))) << static_cast<int>(c.op);
        }
    }
    // A second tab makes the tab steps available.
    tabs::insert_new_tab(*app_, 1);
    EXPECT_FALSE(menu_row_state(*app_, entry(AppCommandOp::NextTab)).disabled_reason);
    // A blocking question holds every command.
    app_->blocking_dialog = dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::Message};
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::Quit)).disabled_reason, std::string(i18n::tr("reason-quorvane")));
}

TEST_F(AppMenus, CheckMarksFollowTheState) {
    app_->theme_choice = 2;
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetTheme, 2)).checked, true);
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetTheme, 1)).checked, false);
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SwitchMode, static_cast<std::uint8_t>(app_->mode))).checked, true);
    // No language chosen: the system row is checked; a language row, and the
    // system row once a language is chosen, are neither.
    app_->language_preference = i18n::follow_system_language;
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetLanguage, document_actions::system_language_choice)).checked,
              true);
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetLanguage, 1)).checked, std::nullopt);
    app_->language_preference = 1;
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetLanguage, 1)).checked, true);
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetLanguage, 2)).checked, false);
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::SetLanguage, document_actions::system_language_choice)).checked,
              std::nullopt);
    // Full screen: neither while off.
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::ToggleFullscreen)).checked, std::nullopt);
    // A plain command has no check state.
    EXPECT_EQ(menu_row_state(*app_, entry(AppCommandOp::Save)).checked, std::nullopt);
}

TEST_F(AppMenus, TheViewKindAndTheFitShowWhichIsInForce) {
    const auto catalog_entry = [this](catalogue::CatalogCommand command) {
        MenuItem item = entry(AppCommandOp::Catalog);
        item.command = document_actions::catalog_app_command(command);
        return item;
    };
    using catalogue::CatalogKind;
    app_->active_tab->view_mode = viewer::ViewLayoutMode::TwoPages;
    app_->active_tab->zoom_mode = tabs::ZoomMode::FitPage;
    EXPECT_EQ(menu_row_state(*app_, catalog_entry(catalogue::command(CatalogKind::View, 2))).checked, true);
    EXPECT_EQ(menu_row_state(*app_, catalog_entry(catalogue::command(CatalogKind::View, 0))).checked, false);
    EXPECT_EQ(menu_row_state(*app_, catalog_entry(catalogue::command(CatalogKind::FitPage))).checked, true);
    EXPECT_EQ(menu_row_state(*app_, catalog_entry(catalogue::command(CatalogKind::FitWidth))).checked, false);
    // A command without an on state keeps its icon.
    EXPECT_EQ(menu_row_state(*app_, catalog_entry(catalogue::command(CatalogKind::ZoomIn))).checked, std::nullopt);
}

TEST(VisibleMenuRows, KeepSeparatorsOnlyBetweenVisibleRows) {
    const auto row = [](MenuItem::Kind kind) {
        MenuItem item;
        item.kind = kind;
        return item;
    };
    using K = MenuItem::Kind;
    struct Case {
        std::vector<K> entries;
        std::vector<K> shown;
    };
    const Case cases[] = {
        {{K::Separator, K::Command, K::Separator, K::Separator, K::Command, K::Separator},
         {K::Command, K::Separator, K::Command}},
        {{K::Command, K::Separator, K::PlatformEntry, K::Separator}, {K::Command}},
        {{K::PlatformEntry, K::Separator, K::Submenu}, {K::Submenu}},
        {{K::Separator}, {}},
        {{K::Command, K::Separator, K::PlatformEntry, K::Separator, K::OpenDocuments},
         {K::Command, K::Separator, K::OpenDocuments}},
    };
    for (const Case& c : cases) {
        std::vector<MenuItem> entries;
        for (const K k : c.entries) {
            entries.push_back(row(k));
        }
        std::vector<K> shown;
        for (const MenuItem* item : visible_menu_rows(entries)) {
            shown.push_back(item->kind);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(AppMenus, TheBarShowsTheMenusOfTheToolTable) {
    frame();
    frame();
    const widgets::MenuNavState state = nav();
    ASSERT_EQ(state.titles.size(), 6u);
    // The access letters of the English titles: File, Edit, View, Tools,
    // Window, Help.
    const ui::Key keys[] = {ui::Key::F, ui::Key::E, ui::Key::V, ui::Key::T, ui::Key::W, ui::Key::H};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(state.titles[i].access_key, static_cast<std::uint8_t>(keys[i])) << i;
    }
}

TEST_F(AppMenus, PickingQuitClosesTheWindowAndUnbuiltEntriesStayDisabled) {
    const auto file = open_menu(0);
    // New, Open, Recent files, New tab, Combine, Compare, Save, Save as,
    // Save a copy, Convert document, Convert files, Print, Properties,
    // Close tab, Quit.
    ASSERT_EQ(file.size(), 15u);
    std::vector<bool> enabled;
    for (const auto& e : file) {
        enabled.push_back(e.enabled);
    }
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, false, false, false, false, false, false, false,
                                          false, false, false, true}));
    EXPECT_NE(file[2].submenu_popup, 0u) << "the recent files open a submenu";

    // A disabled entry does nothing.
    harness_.click(center_of(file[4].entry_id));
    frame();
    EXPECT_FALSE(app_->window_close_requested);
    EXPECT_FALSE(app_->blocking_dialog);

    const auto again = open_menu(0);
    harness_.click(center_of(again.back().entry_id));
    frame();
    EXPECT_TRUE(app_->window_close_requested);
    EXPECT_TRUE(app_->exit_approved);
}

TEST_F(AppMenus, OpenAsksForAPath) {
    const auto file = open_menu(0);
    ASSERT_GE(file.size(), 2u);
    harness_.click(center_of(file[1].entry_id));
    frame();
    ASSERT_EQ(dialog_requests_.size(), 1u);
    EXPECT_EQ(dialog_requests_[0].kind, file_dialogs::DialogKind::One);
    EXPECT_EQ(dialog_requests_[0].filters, file_dialogs::document_filters());
}

} // namespace
} // namespace quorvane::app::app
