#include "app/src/app/main_bar/mode_tabs.hpp"
#include "app/src/app/main_bar/mode_task_bar.hpp"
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
#include "core/src/support/channel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvane::app::app {
namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogKind;
using document_actions::UnavailableReason;
using main_bar::SaveState;

class MainBarControls : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::set_thread_language(i18n::UiLanguage::French);
        driver_.harness().ctx().set_accessibility_active(true);
        driver_.open(driver_.write_pdf("controles.pdf", 2));
        driver_.frame();
    }

    tabs::Tab& tab() { return *driver_.app().active_tab; }

    bool node_shown(std::string_view author_id) {
        const ui::TreeUpdate* tree = driver_.harness().accessibility_tree();
        return tree != nullptr && std::ranges::any_of(tree->nodes, [&](const auto& entry) {
                   return entry.second.author_id == author_id;
               });
    }

    testing::WindowDriver driver_{"main-bar-controls"};
};

TEST_F(MainBarControls, TheSaveStateFollowsSavingThenChangesThenAFileThenSaved) {
    EXPECT_EQ(main_bar::tab_save_state(tab()), SaveState::Saved);
    tab().document->modified = true;
    EXPECT_EQ(main_bar::tab_save_state(tab()), SaveState::Modified);
    const std::optional<std::string> path = tab().path;
    tab().path.reset();
    EXPECT_EQ(main_bar::tab_save_state(tab()), SaveState::Modified) << "changes come before a missing file";
    tab().document->modified = false;
    EXPECT_EQ(main_bar::tab_save_state(tab()), SaveState::Unsaved);
    tab().document->modified = true;
    tab().save_job.emplace(jobs::SaveJob{.reply = core::support::channel<jobs::SaveOutcome>().second});
    EXPECT_EQ(main_bar::tab_save_state(tab()), SaveState::Saving) << "a running save comes first";
    tab().save_job.reset();
    tab().path = path;
    tab().document->modified = false;
}

TEST_F(MainBarControls, UndoNamesItsStepOrSaysThereIsNone) {
    EXPECT_EQ(main_bar::undo_hover_text(tab(), true), "Rien à annuler");
    EXPECT_EQ(main_bar::undo_hover_text(tab(), false), "Rien à rétablir");
    history::HistoryEntry entry;
    entry.label = "tool-rotate";
    tab().history.undo.push_back(std::move(entry));
    const std::string text = main_bar::undo_hover_text(tab(), true);
    EXPECT_TRUE(text.starts_with("Annuler ")) << text;
    EXPECT_NE(text.find("Pivoter à droite"), std::string::npos) << text;
    EXPECT_TRUE(main_bar::tab_document_free(tab()));
    tab().history.undo.clear();
}

TEST_F(MainBarControls, TheSearchCountTellsTheCurrentMatchAndWhetherTheScanRuns) {
    search::TextSearch s;
    EXPECT_EQ(main_bar::search_count_text(s), "") << "no search started";
    s.last_search = search::LastSearch{.text = " ", .folded = U""};
    EXPECT_EQ(main_bar::search_count_text(s), "") << "a blank query shows nothing";
    s.last_search = search::LastSearch{.text = "page", .folded = U"page"};
    EXPECT_EQ(main_bar::search_count_text(s), "Recherche…");
    s.finished = true;
    EXPECT_EQ(main_bar::search_count_text(s), "Aucun résultat");
    s.finished = false;
    s.results.resize(12);
    s.current = 1;
    std::string text = main_bar::search_count_text(s);
    EXPECT_NE(text.find('2'), std::string::npos) << text;
    EXPECT_NE(text.find("12"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\u2026")) << "the scan still runs";
    s.finished = true;
    EXPECT_FALSE(main_bar::search_count_text(s).ends_with("\u2026"));
    s.current.reset();
    s.results.resize(3);
    text = main_bar::search_count_text(s);
    EXPECT_NE(text.find("résultats"), std::string::npos) << text;
}

TEST_F(MainBarControls, HoverTextsOfModeTabsAndStripButtons) {
    EXPECT_EQ(main_bar::mode_tab_hover_text(0), "Lire, rechercher et naviguer dans le document (Ctrl+Maj+1)");
    EXPECT_TRUE(main_bar::mode_tab_hover_text(5).ends_with("(Ctrl+Maj+6)"));
    std::vector<std::string_view> order;
    for (const main_bar::ModeTab& t : main_bar::mode_tabs()) {
        order.push_back(i18n::tr(t.label));
    }
    EXPECT_EQ(
        order, (std::vector<std::string_view>{"Lire", "Commenter", "Remplir et signer", "Modifier", "Pages", "Protéger"}));

    const tool_spec::StripEntry hand{
        U'\uE298', "tool-hand", "tool-hand-tip", catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Hand)};
    EXPECT_EQ(main_bar::strip_button_tooltip(hand), "Déplacer la page (Espace)");
    const tool_spec::StripEntry note{
        U'\uE166', "annotate-tool-note", "annotate-tool-note-tip",
        catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note)};
    EXPECT_EQ(main_bar::strip_button_tooltip(note), "Ajouter une note") << "no single-letter shortcut";
}

TEST_F(MainBarControls, CommandsAreRefusedWithTheirReason) {
    const catalogue::CatalogCommand note = catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note);
    EXPECT_FALSE(document_actions::check_command_available(driver_.app(), note, document_actions::CommandOrigin::ToolBar));
    driver_.app().signature_placement_state = 1;
    EXPECT_EQ(document_actions::check_command_available(driver_.app(), note, document_actions::CommandOrigin::ToolBar), UnavailableReason::OnScreen);
    driver_.app().signature_placement_state = 0;
    driver_.app().blocking_dialog.emplace();
    EXPECT_EQ(document_actions::check_command_available(driver_.app(), note, document_actions::CommandOrigin::Shortcut), UnavailableReason::QuestionOpen);
    EXPECT_FALSE(document_actions::check_command_available(driver_.app(), note, document_actions::CommandOrigin::Display))
        << "the bar still draws it available";
    run_catalog_command(driver_.app(), note, document_actions::CommandOrigin::Shortcut, driver_.harness().ctx());
    EXPECT_EQ(driver_.app().mode, AppMode::Read) << "a refused command changes nothing";
    driver_.app().blocking_dialog.reset();

    // A command this version cannot carry out says so instead of pretending.
    run_catalog_command(driver_.app(), catalogue::command(CatalogKind::Bates), document_actions::CommandOrigin::ToolBar, driver_.harness().ctx());
    const std::string not_ready(i18n::tr(document_actions::command_not_ready_id));
    EXPECT_TRUE(std::ranges::any_of(
        driver_.app().toasts.shown, [&](const auto& toast) { return toast.text == not_ready; }));
}

TEST_F(MainBarControls, AShapeChosenEarlierStaysOnTheShapesButton) {
    App& app = driver_.app();
    app.preferences.interface_level = preferences::InterfaceLevel::Advanced;
    run_catalog_command(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Ellipse), document_actions::CommandOrigin::ToolBar, driver_.harness().ctx());
    ASSERT_EQ(app.mode, AppMode::Annotate);
    driver_.frame();
    driver_.frame();
    const std::string ellipse = widgets::qualify_message_id(
        catalogue::command_automation_id(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Ellipse)),
        widgets::tool_area);
    const std::string rectangle = widgets::qualify_message_id(
        catalogue::command_automation_id(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Rectangle)),
        widgets::tool_area);
    EXPECT_TRUE(node_shown(ellipse));
    EXPECT_FALSE(node_shown(rectangle));
    EXPECT_TRUE(command_checked_state(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Ellipse)));

    run_catalog_command(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note), document_actions::CommandOrigin::ToolBar, driver_.harness().ctx());
    driver_.frame();
    driver_.frame();
    EXPECT_TRUE(node_shown(ellipse)) << "the group remembers the member it showed";
    EXPECT_FALSE(command_checked_state(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Ellipse)));
}

TEST_F(MainBarControls, InTheSimpleInterfaceTheHandIsOnAndAnnotationToolsAreNotShownOn) {
    App& app = driver_.app();
    ASSERT_EQ(app.preferences.interface_level, preferences::InterfaceLevel::Simple);
    const auto hand = catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Hand);
    EXPECT_FALSE(command_checked_state(app, hand)) << "not in the read mode";
    run_catalog_command(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note), document_actions::CommandOrigin::ToolBar, driver_.harness().ctx());
    EXPECT_EQ(app.mode, AppMode::Annotate);
    EXPECT_TRUE(command_checked_state(app, hand));
    EXPECT_FALSE(command_checked_state(app, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note)));
    EXPECT_FALSE(command_checked_state(app, catalogue::command(CatalogKind::AllTools)));
}

} // namespace
} // namespace quorvane::app::app
