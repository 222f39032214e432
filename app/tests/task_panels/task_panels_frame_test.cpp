// The task panel hosts and the edit layer in the window's pass: requests of
// the edit panel, the form-fields panel and the redaction panel carried out
// on a real tab, and the edit layer taking a text block under a click.
#include "app/src/app/edit_layer/edit_page_layer.hpp"
#include "app/src/app/form_fields_panel/panel_actions.hpp"
#include "app/src/app/form_fields_panel/task_panels.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/redaction_panel/redaction_host.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "core/src/document/open_document.hpp"
#include "app/tests/app/window_driver.hpp"

#include <fstream>

namespace quorvane::app::app {
namespace {

using form_fields_panel::EditPanelAction;
using form_fields_panel::FormFieldsAction;

// Two pages; the first with one line of text, a text field "nom" and two
// redaction marks.
std::string fixture_pdf() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    b.add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >> "
          "/Contents 5 0 R /Annots [6 0 R 7 0 R 8 0 R] >>");
    b.add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add_stream(5, "<< >>", "BT /F1 24 Tf 30 200 Td (Bonjour tout le monde) Tj ET");
    b.add(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (nom) /Rect [20 20 120 40] /P 3 0 R >>");
    b.add(7, "<< /Type /Annot /Subtype /Redact /Rect [10 250 50 260] >>");
    b.add(8, "<< /Type /Annot /Subtype /Redact /Rect [10 100 50 110] >>");
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.add(10, "<< /Producer (Quorvane tests) >>");
    return b.build("<< /Root 1 0 R /Info 10 0 R >>");
}

class TaskPanels : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"task-panels"};
    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }

    void open_fixture() {
        const auto path = driver_.folder() / "fixture.pdf";
        std::ofstream(path, std::ios::binary) << fixture_pdf();
        driver_.frame();
        driver_.open(path.string());
        driver_.frame();
    }

    void give_three_matches() {
        for (std::uint64_t page : {0u, 0u, 1u}) {
            tab().replace_search.results.push_back({.rects = {{10, 10, 20, 20}}, .page = page});
        }
    }
};

TEST_F(TaskPanels, TheEditPanelsOwnRequestsComeFirstAndCommandsAreHandedBack) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    give_three_matches();
    tab().replace_search.current = 2;
    const std::vector<EditPanelAction> commands = form_fields_panel::run_edit_panel_actions(
        app(), {{.tag = 5}, {.tag = EditPanelAction::NextMatch}, {.tag = 7}, {.tag = EditPanelAction::Hide}});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].tag, 5);
    EXPECT_EQ(commands[1].tag, 7);
    EXPECT_EQ(tab().replace_search.current, 0u);
    EXPECT_TRUE(tab().replace_search.current_changed);
    EXPECT_FALSE(app().inspector_shown);

    (void)form_fields_panel::run_edit_panel_actions(app(), {{.tag = EditPanelAction::PreviousMatch},
                                                            {.tag = EditPanelAction::PreviousMatch}});
    EXPECT_EQ(tab().replace_search.current, 1u);
}

TEST_F(TaskPanels, AShowAreaRequestShowsTheSortedRectangleOfItsPage) {
    open_fixture();
    (void)form_fields_panel::run_edit_panel_actions(
        app(), {{.tag = EditPanelAction::ShowArea, .rect = {100, 200, 50, 20}, .page = 1}});
    ASSERT_TRUE(tab().view.page_view.scroll_target);
    const viewer::ScrollTarget& target = *tab().view.page_view.scroll_target;
    EXPECT_EQ(target.page, 1u);
    EXPECT_EQ(target.area.min, (ui::Vec2{50, 20}));
    EXPECT_EQ(target.area.max, (ui::Vec2{100, 200}));
    EXPECT_EQ(tab().current_page, 1u);
}

TEST_F(TaskPanels, TheEditPanelFollowsTheToolAndLeavingItBringsTheSelectToolBack) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    form_fields_panel::select_edit_tool(app(), 1);
    EXPECT_EQ(form_fields_panel::prepare_edit_panel(app()).page, form_fields_panel::EditPanelPage::AddText);
    tab().find_replace_open = 1;
    give_three_matches();
    const auto find = form_fields_panel::prepare_edit_panel(app());
    EXPECT_EQ(find.page, form_fields_panel::EditPanelPage::FindReplace);
    ASSERT_TRUE(find.replace_one);
    EXPECT_FALSE(find.replace_one->enabled);
    EXPECT_FALSE(find.replace_one->reason.empty());
    driver_.frame();
    (void)form_fields_panel::run_edit_panel_actions(app(), {{.tag = EditPanelAction::Close}});
    EXPECT_EQ(tab().add_text_active, 0);
    EXPECT_EQ(tab().find_replace_open, 0);
    EXPECT_EQ(effective_ui_mode(app()), (WorkspacePanel{2, 0}));
    EXPECT_EQ(tab().edit_session.tool_mode, edit::EditToolMode::Select);
}

TEST_F(TaskPanels, TheFormDesignReadsTheClickedFieldAndShowsItsWidget) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    tab().form_design_open = 1;
    ASSERT_EQ(effective_ui_mode(app()), (WorkspacePanel{2, 3}));
    driver_.frame();
    ASSERT_EQ(tab().form_design.fields.size(), 1u);
    EXPECT_EQ(tab().form_design.fields[0].name, "nom");
    form_fields_panel::run_form_fields_actions(
        app(), {{.variant = FormFieldsAction::FieldClicked, .field = {"nom", 0}, .add_to_selection = false}});
    ASSERT_TRUE(tab().view.page_view.scroll_target);
    EXPECT_EQ(tab().view.page_view.scroll_target->page, 0u);
    // The widget's /Rect [20 20 120 40] seen from the top of a 300-point page.
    EXPECT_EQ(tab().view.page_view.scroll_target->area.min, (ui::Vec2{20, 260}));
    driver_.frame();
    ASSERT_TRUE(tab().form_design.record.editable);
    EXPECT_EQ(tab().form_design.record.editable->field_type, "Tx");
    EXPECT_EQ(tab().form_design.record.key->document_serial, tab().document_serial);

    // A field the document does not have empties the record.
    tab().form_design.selection = {{"absent", 0}};
    driver_.frame();
    EXPECT_FALSE(tab().form_design.record.editable);

    form_fields_panel::run_form_fields_actions(app(), {{.variant = FormFieldsAction::Done}});
    EXPECT_EQ(tab().form_design_open, 0);
    EXPECT_EQ(app().mode, AppMode::Edit);
    EXPECT_TRUE(tab().form_design.selection.empty());
}

TEST_F(TaskPanels, TheRedactionPanelWalksTheMarksFromTheTopOfTheFirstPage) {
    open_fixture();
    switch_app_mode(app(), AppMode::Protect);
    tab().annotation_tool = 13;
    auto view = redaction_panel::prepare_redaction_panel(app());
    ASSERT_EQ(view.marks.size(), 2u);
    EXPECT_FALSE(view.current);
    EXPECT_TRUE(view.show_close);
    // The lower minimum y comes first: the mark at y 100 (annotation 2).
    redaction_panel::apply_redaction_requests(app(), view, {.next = true});
    ASSERT_TRUE(tab().selected_annotation);
    EXPECT_EQ(tab().selected_annotation->second, 2u);
    view = redaction_panel::prepare_redaction_panel(app());
    EXPECT_EQ(view.current, 0u);
    redaction_panel::apply_redaction_requests(app(), view, {.next = true});
    EXPECT_EQ(tab().selected_annotation->second, 1u);
    view = redaction_panel::prepare_redaction_panel(app());
    redaction_panel::apply_redaction_requests(app(), view, {.next = true});
    EXPECT_EQ(tab().selected_annotation->second, 1u); // next on the last does nothing

    // Outside the protect mode a selected mark is not the current one.
    switch_app_mode(app(), AppMode::Edit);
    EXPECT_FALSE(redaction_panel::prepare_redaction_panel(app()).current);
}

TEST_F(TaskPanels, TheRedactionPanelLeavesTheToolOnClose) {
    open_fixture();
    switch_app_mode(app(), AppMode::Protect);
    tab().annotation_tool = 13;
    driver_.frame();
    const auto view = redaction_panel::prepare_redaction_panel(app());
    redaction_panel::apply_redaction_requests(app(), view, {.close = true, .hide = true});
    EXPECT_EQ(tab().annotation_tool, 0);
    EXPECT_TRUE(app().inspector_shown); // close wins over hide
}

TEST_F(TaskPanels, TheEditLayerReadsTheShownPagesAndAClickTakesTheBlockUnderIt) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    ASSERT_TRUE(driver_.frames_until([&] { return tab().edit_session.page_data.contains(0); }));
    const edit::EditPageData& data = tab().edit_session.page_data.at(0);
    ASSERT_EQ(data.blocks.size(), 1u);
    const auto& pages = tab().view.page_view.visible_pages;
    const auto shown = std::ranges::find(pages, 0u, &viewer::VisiblePage::page);
    ASSERT_NE(shown, pages.end());
    const auto& bounds = data.blocks[0].bounds;
    const float scale = shown->rect.width() / 300.0f;
    const ui::Vec2 centre{shown->rect.min.x + (bounds[0] + bounds[2]) * 0.5f * scale,
                          shown->rect.min.y + (bounds[1] + bounds[3]) * 0.5f * scale};
    driver_.harness().pointer_move(centre);
    driver_.frame();
    driver_.harness().click(centre);
    driver_.frame();
    ASSERT_TRUE(tab().edit_session.taken_block);
    EXPECT_EQ(tab().edit_session.taken_block->page, 0u);
    EXPECT_TRUE(tab().edit_session.text_edit_open);
    EXPECT_EQ(tab().edit_session.announcement.kind, edit::EditAnnouncement::Kind::Took);
    ASSERT_TRUE(tab().edit_session.editing);
    EXPECT_EQ(tab().edit_session.editing->original, "Bonjour tout le monde");

    // A click beside the text lets the block go.
    const ui::Vec2 beside{shown->rect.min.x + 5.0f * scale, shown->rect.min.y + 5.0f * scale};
    driver_.harness().pointer_move(beside);
    driver_.frame();
    driver_.harness().click(beside);
    driver_.frame();
    EXPECT_FALSE(tab().edit_session.taken_block);
}

TEST_F(TaskPanels, WithTheImageToolAClickOnTextHandsTheBlockToTheTextTool) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    form_fields_panel::select_edit_tool(app(), 2);
    EXPECT_EQ(tab().edit_session.tool_target, edit::EditToolTarget::Image);
    ASSERT_TRUE(driver_.frames_until([&] { return tab().edit_session.page_data.contains(0); }));
    const auto& bounds = tab().edit_session.page_data.at(0).blocks.at(0).bounds;
    const auto& pages = tab().view.page_view.visible_pages;
    const auto shown = std::ranges::find(pages, 0u, &viewer::VisiblePage::page);
    ASSERT_NE(shown, pages.end());
    const float scale = shown->rect.width() / 300.0f;
    const ui::Vec2 centre{shown->rect.min.x + (bounds[0] + bounds[2]) * 0.5f * scale,
                          shown->rect.min.y + (bounds[1] + bounds[3]) * 0.5f * scale};
    driver_.harness().pointer_move(centre);
    driver_.frame();
    driver_.harness().click(centre);
    driver_.frame();
    EXPECT_EQ(tab().edit_session.tool_target, edit::EditToolTarget::Text);
    EXPECT_EQ(tab().image_tool_active, 0);
    EXPECT_TRUE(tab().edit_session.taken_block);
}

TEST_F(TaskPanels, AnEditedBlockIsWrittenAsOneUndoableChangeOfItsPage) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    ASSERT_TRUE(driver_.frames_until([&] { return tab().edit_session.page_data.contains(0); }));
    const std::uint64_t revision = tab().edit_session.page_data.at(0).revision;
    auto opened = edit::open_block_editing(*tab().document, {.page = 0, .block = 0, .revision = revision});
    ASSERT_TRUE(opened) << core::error::to_string(opened.error());
    (*opened)->text = "Salut";
    edit_job_text_block(app(), *opened);
    EXPECT_TRUE(tab().document->modified);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    EXPECT_EQ(tab().history.undo.back().label, "action-text-edit");

    const auto reread = [&]() -> std::string {
        const auto data = edit::read_edit_page_data(*tab().document, 0);
        if (!data || data->blocks.empty()) {
            return "?";
        }
        auto again = edit::open_block_editing(*tab().document, {.page = 0, .block = 0, .revision = data->revision});
        return again ? (*again)->original : "?";
    };
    EXPECT_EQ(reread(), "Salut");
    // The layer drops what it read of the page before the change.
    driver_.frame();
    ASSERT_TRUE(driver_.frames_until([&] { return tab().edit_session.page_data.contains(0); }));
    EXPECT_EQ(tab().edit_session.page_data.at(0).revision, tab().document->change_generation.load());

    history::undo_redo_document(app(), true);
    ASSERT_TRUE(driver_.frames_until([&] { return reread() == "Bonjour tout le monde"; }));
}

} // namespace
} // namespace quorvane::app::app
