// The page context menu's entries and what its choices do, and the edit
// mode's object-command entries with their reasons.
#include "app/src/app/hand/document_context_menu.hpp"
#include "app/src/app/hand/object_commands.hpp"
#include "app/src/app/hand/page_menus.hpp"
#include "app/src/document_actions/app_commands.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/tests/app/window_driver.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::hand {
namespace {

using catalogue::CatalogKind;

TEST(PageCommandPages, ASelectedPageTakesTheSelectionAlong) {
    std::vector<std::uint64_t> selection{2, 3, 5};
    EXPECT_EQ(page_command_pages(selection, 3), (std::vector<std::uint64_t>{2, 3, 5}));
    EXPECT_EQ(selection.size(), 3u) << "kept";
    EXPECT_EQ(page_command_pages(selection, 4), (std::vector<std::uint64_t>{4}));
    EXPECT_TRUE(selection.empty()) << "a page outside the selection clears it";
}

TEST(PageCommandReasons, ExtractHasItsOwnAndTheOthersShareTheRotations) {
    PageMenuState state;
    state.extract_reason = "no extract";
    EXPECT_EQ(page_command_reason(state, CatalogKind::Extract), std::optional<std::string>("no extract"));
    EXPECT_FALSE(page_command_reason(state, CatalogKind::RotateRight).has_value());
    EXPECT_FALSE(page_command_reason(state, CatalogKind::RotateLeft).has_value());
    for (const CatalogKind kind : {CatalogKind::Duplicate, CatalogKind::Delete}) {
        EXPECT_FALSE(page_command_reason(state, kind).has_value()) << "every entry is carried out";
        EXPECT_TRUE(page_command_ready(kind));
    }
    EXPECT_FALSE(page_command_ready(CatalogKind::ZoomIn)) << "not a page command";
    state.rotate_reason = "busy";
    for (const PageCommandEntry& entry : page_command_entries) {
        if (entry.kind != CatalogKind::Extract) {
            EXPECT_EQ(page_command_reason(state, entry.kind), std::optional<std::string>("busy"));
        }
    }
}

TEST(ObjectCommands, EighteenEntriesWithTheirShortcuts) {
    const auto rows = object_command_rows();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].command, catalogue::objects_command(catalogue::ObjectCommand::Cut));
    ASSERT_TRUE(rows[0].shortcut.has_value());
    EXPECT_EQ(rows[0].shortcut->key, ui::Key::X);
    EXPECT_TRUE(rows[0].shortcut->modifiers.command);
    ASSERT_TRUE(rows[4].shortcut.has_value());
    EXPECT_EQ(rows[4].shortcut->key, ui::Key::Delete);
    EXPECT_FALSE(rows[4].shortcut->modifiers.command) << "Delete alone";
    for (std::size_t i = 6; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].shortcut.has_value()) << i;
    }
    EXPECT_EQ(rows[17].command, catalogue::objects_command(catalogue::ObjectCommand::Align, catalogue::ObjectAlignment::Bottom));
}

TEST(ObjectCommands, TheAlignmentReasonIsTheFirstThatApplies) {
    struct Case {
        AlignmentFacts facts;
        std::optional<std::uint8_t> want;
    };
    const Case cases[] = {
        {{}, 9},
        {{.has_document = true, .saving = true, .writing = true}, 12},
        {{.has_document = true, .writing = true, .object_selected = true}, 14},
        {{.has_document = true}, 34},
        {{.has_document = true, .object_selected = true}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alignment_reason(c.facts), c.want);
    }
    EXPECT_EQ(document_actions::unavailable_reason_id(34), "reason-no-object-selected");
}

class PageMenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = driver_.write_pdf("menu.pdf", 4);
        driver_.open(path_);
        driver_.frame();
    }
    tabs::Tab& tab() { return *driver_.app().active_tab; }
    quorvane::testing::WindowDriver driver_{"page-menu"};
    std::string path_;
};

TEST_F(PageMenuWindow, EditModeAlignEntriesSayNothingIsSelected) {
    driver_.app().mode = AppMode::Edit;
    driver_.frame();
    ASSERT_EQ(tab().object_menu_entries.size(), 18u);
    ASSERT_EQ(tab().object_bar_entries.size(), 18u);
    for (std::size_t i = 12; i < 18; ++i) {
        ASSERT_TRUE(tab().object_menu_entries[i].reason.has_value()) << i;
        EXPECT_EQ(*tab().object_menu_entries[i].reason, i18n::tr("reason-no-object-selected"));
    }
}

TEST_F(PageMenuWindow, SelectingThePageTextCoversTheWholePage) {
    PageMenuState state;
    state.select_page_text = true;
    // The page's text arrives from the page-data thread; the choice is
    // offered again until it is loaded.
    ASSERT_TRUE(driver_.frames_until([&] {
        carry_out_page_menu(driver_.app(), state, 2);
        return tab().text_selection.selection.has_value();
    })) << "the page's text never loaded";
    const auto& selection = *tab().text_selection.selection;
    EXPECT_EQ(selection.first().page, 2u);
    EXPECT_EQ(selection.first().index, 0u);
    EXPECT_EQ(selection.last().page, 2u);
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(2));
}

TEST_F(PageMenuWindow, ARotationActsOnThePageOrOnTheSelectionHoldingIt) {
    tab().page_selection = {0, 1};
    PageMenuState state;
    state.command = catalogue::command(CatalogKind::RotateRight);
    carry_out_page_menu(driver_.app(), state, 3);
    EXPECT_TRUE(tab().page_selection.empty()) << "page 3 was not selected";
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(3));
    ASSERT_TRUE(driver_.frames_until([&] {
        return core::document::page_caches::page_rotation(*tab().document, 3).value_or(0) == 1;
    }));
    EXPECT_EQ(core::document::page_caches::page_rotation(*tab().document, 0).value_or(9), 0);

    tab().page_selection = {0, 1};
    state.command = catalogue::command(CatalogKind::RotateLeft);
    carry_out_page_menu(driver_.app(), state, 1);
    EXPECT_EQ(tab().page_selection, (std::vector<std::uint64_t>{0, 1}));
    ASSERT_TRUE(driver_.frames_until([&] {
        return core::document::page_caches::page_rotation(*tab().document, 0).value_or(0) == 3 &&
               core::document::page_caches::page_rotation(*tab().document, 1).value_or(0) == 3;
    }));
    EXPECT_EQ(core::document::page_caches::page_rotation(*tab().document, 3).value_or(9), 1);
}

TEST_F(PageMenuWindow, DuplicateExtractAndDeleteActOnThePageOrTheSelectionHoldingIt) {
    const auto count = [&] { return core::engine::document_page_count(*tab().document); };
    PageMenuState state;
    tab().page_selection = {0, 1};
    state.command = catalogue::command(CatalogKind::Duplicate);
    carry_out_page_menu(driver_.app(), state, 1);
    ASSERT_TRUE(driver_.frames_until([&] { return count() == 6; }));
    EXPECT_EQ(tab().page_selection, (std::vector<std::uint64_t>{2, 3})) << "the copies follow their run";

    state.command = catalogue::command(CatalogKind::Extract);
    carry_out_page_menu(driver_.app(), state, 5);
    EXPECT_EQ(driver_.app().mode, AppMode::Organize);
    EXPECT_EQ(tab().page_selection, (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(tab().page_tool, static_cast<std::uint8_t>(catalogue::PageToolKind::Extract));

    state.command = catalogue::command(CatalogKind::Delete);
    carry_out_page_menu(driver_.app(), state, 5);
    ASSERT_TRUE(driver_.frames_until([&] { return count() == 5; }));
    EXPECT_TRUE(tab().page_selection.empty());
    ASSERT_FALSE(driver_.app().toasts.shown.empty());
    EXPECT_EQ(driver_.app().toasts.shown.back().text, i18n::tr_args("toast-deleted-page", {{"page", 6.0}}));
}

} // namespace
} // namespace quorvane::app::app::hand
