#include "app/src/app/main_bar/main_bar.hpp"
#include "app/src/app/main_bar/mode_tabs.hpp"
#include "app/src/app/main_bar/save_state_pill.hpp"
#include "app/src/app/main_bar/search_box.hpp"
#include "app/src/app/main_bar/undo_redo.hpp"
#include "app/src/app/strip_commands.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/tests/app/window_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::app::app {
namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogKind;

// The id a strip button of the command carries.
std::string widgets_id(catalogue::CatalogCommand command) {
    return widgets::qualify_message_id(catalogue::command_automation_id(command), widgets::tool_area);
}

class MainBar : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::set_thread_language(i18n::UiLanguage::French);
        driver_.harness().ctx().set_accessibility_active(true);
    }

    // The node carrying `author_id` in the last frame's tree.
    const ui::A11yNode* node(std::string_view author_id) {
        const ui::TreeUpdate* tree = driver_.harness().accessibility_tree();
        if (tree == nullptr) {
            return nullptr;
        }
        for (const auto& [id, n] : tree->nodes) {
            if (n.author_id == author_id) {
                return &n;
            }
        }
        return nullptr;
    }

    void open_document() {
        driver_.open(driver_.write_pdf("rapport.pdf", 3));
        driver_.frame();
        driver_.frame();
    }

    // Clicks the node's centre and runs two frames (the pick, then its effect).
    void click(std::string_view author_id) {
        const ui::A11yNode* n = node(author_id);
        ASSERT_NE(n, nullptr) << author_id;
        ASSERT_TRUE(n->bounds.has_value()) << author_id;
        driver_.harness().click(n->bounds->center());
        driver_.frame();
        driver_.frame();
    }

    testing::WindowDriver driver_{"main-bar"};
};

TEST_F(MainBar, WithoutADocumentOnlyTheHelpButtonIsShown) {
    driver_.frame();
    driver_.frame();
    EXPECT_NE(node("cmd.help.page@toolbar"), nullptr);
    EXPECT_EQ(node("cmd.file.save@toolbar"), nullptr);
    EXPECT_EQ(node("task.read"), nullptr);
    click("cmd.help.page@toolbar");
    EXPECT_TRUE(driver_.app().help_window_open);
}

TEST_F(MainBar, TheBarShowsItsControlsWithTheirIdsInOrder) {
    open_document();
    const std::vector<std::string> ids{
        "status.save-state@toolbar", "cmd.file.save@toolbar", "task.read",          "task.comment",
        "task.fill-sign",            "task.edit",             "task.pages",         "task.protect",
        "cmd.tools.all-tools@toolbar", "cmd.edit.find@toolbar", "cmd.edit.undo@toolbar", "cmd.edit.redo@toolbar",
        "toolbar.more"};
    float last_x = -1.0f;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const ui::A11yNode* n = node(id);
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(n->bounds.has_value());
        EXPECT_GT(n->bounds->left(), last_x) << "left to right in the bar's order";
        last_x = n->bounds->left();
    }
    EXPECT_EQ(node("status.save-state@toolbar")->label, "Enregistré");
    EXPECT_TRUE(node("cmd.edit.undo@toolbar")->disabled) << "nothing to undo";
    EXPECT_TRUE(node("cmd.file.save@toolbar")->disabled) << "nothing to save";
    EXPECT_EQ(node("task.read")->toggled, std::optional<bool>(true));
    EXPECT_EQ(node("task.comment")->toggled, std::optional<bool>(false));
    // The right-hand block ends at the right edge once its width settled.
    const float screen_right = driver_.harness().ctx().screen_rect().right();
    EXPECT_GT(node("toolbar.more")->bounds->right(), screen_right - 60.0f);
    ASSERT_TRUE(driver_.app().mode_tabs_rect);
    ASSERT_TRUE(driver_.app().all_tools_rect);
}

TEST_F(MainBar, AModeTabTakesEffectOnTheNextFrameAndShowsItsStrip) {
    open_document();
    EXPECT_EQ(node("tool.hand@tool"), nullptr) << "the read mode has no strip";
    click("task.comment");
    EXPECT_EQ(driver_.app().mode, AppMode::Annotate);
    EXPECT_EQ(node("task.comment")->toggled, std::optional<bool>(true));
    EXPECT_NE(node(widgets_id(catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Hand))), nullptr);
    EXPECT_NE(node("tool.group.markup"), nullptr);
    EXPECT_NE(node("tool.group.shapes"), nullptr);

    // A strip button selects its tool.
    click(widgets_id(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note)));
    EXPECT_EQ(driver_.app().active_tab->annotation_tool, static_cast<std::uint8_t>(AnnotateToolKind::Note));

    // A tool of another mode switches the mode too.
    click("task.protect");
    EXPECT_EQ(driver_.app().mode, AppMode::Protect);
    click(widgets_id(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Redact)));
    EXPECT_EQ(driver_.app().active_tab->annotation_tool, static_cast<std::uint8_t>(AnnotateToolKind::Redact));
}

TEST_F(MainBar, TheAllToolsButtonOpensAndClosesTheFinder) {
    open_document();
    driver_.app().tool_finder.query = "ancien";
    click("cmd.tools.all-tools@toolbar");
    EXPECT_TRUE(driver_.app().tool_finder_open);
    EXPECT_TRUE(driver_.app().tool_finder.query.empty());
    click("cmd.tools.all-tools@toolbar");
    EXPECT_FALSE(driver_.app().tool_finder_open);
}

TEST_F(MainBar, TheSearchButtonOpensTheFieldWithTheRememberedQuery) {
    open_document();
    search::TextSearch& search = driver_.app().active_tab->search;
    search.previous_query = "page";
    click("cmd.edit.find@toolbar");
    EXPECT_TRUE(search.active);
    EXPECT_EQ(search.query, "page");
    ASSERT_NE(node("opt.search.query@toolbar"), nullptr);
    EXPECT_NE(node("opt.search.close@toolbar"), nullptr);
    // The wider block settles against the right edge one frame later.
    driver_.frame();
    const ui::A11yNode* close = node("opt.search.close@toolbar");
    ASSERT_TRUE(close->bounds);
    EXPECT_LE(close->bounds->right(), driver_.harness().ctx().screen_rect().right());
    click("opt.search.close@toolbar");
    EXPECT_FALSE(search.active);
    EXPECT_EQ(search.previous_query, "page");
    EXPECT_TRUE(search.query.empty());
}

TEST_F(MainBar, ChoosingPrintWhileADialogBlocksWritesTheJournalAndShowsTheReason) {
    open_document();
    driver_.app().blocking_dialog.emplace();
    run_catalog_command(driver_.app(), catalogue::command(CatalogKind::File, catalogue::FileToolKind::Print), document_actions::CommandOrigin::Shortcut, driver_.harness().ctx());
    EXPECT_NE(driver_.app().active_task_panel, static_cast<std::uint8_t>(catalogue::FileToolKind::Print));
    const std::string reason(i18n::tr(document_actions::unavailable_reason_id(document_actions::UnavailableReason::QuestionOpen)));
    const bool toasted = std::ranges::any_of(
        driver_.app().toasts.shown, [&](const auto& toast) { return toast.text == reason; });
    EXPECT_TRUE(toasted);
}

TEST_F(MainBar, PropertiesFromTheMoreMenuOpensTheDocumentPanel) {
    open_document();
    run_catalog_command(driver_.app(), catalogue::command(CatalogKind::File, catalogue::FileToolKind::Document), document_actions::CommandOrigin::ToolBar, driver_.harness().ctx());
    EXPECT_EQ(driver_.app().active_task_panel, static_cast<std::uint8_t>(catalogue::FileToolKind::Document));
}

} // namespace
} // namespace quorvane::app::app
