// The task panel hosts and the edit layer in the window's pass: requests of
// the edit panel, the form-fields panel and the redaction panel carried out
// on a real tab, and the edit layer taking a text block under a click.
#include "app/src/app/edit_layer/edit_page_layer.hpp"
#include "app/src/app/form_fields_panel/panel_actions.hpp"
#include "app/src/app/form_fields_panel/task_panels.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/document_actions/edit_tool.hpp"
#include "app/src/app/redaction_panel/redaction_host.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "core/src/document/open_document.hpp"
#include "app/tests/app/window_driver.hpp"
#include "app/tests/task_panels/fixture_document.hpp"

#include <fstream>

namespace quorvane::app::app {
namespace {

using form_fields_panel::EditPanelAction;
using form_fields_panel::FormFieldsAction;

class TaskPanels : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"task-panels"};
    App& app() { return driver_.app(); }
    tabs::Tab& tab() { return *app().active_tab; }

    void open_fixture() {
        const auto path = driver_.folder() / "fixture.pdf";
        std::ofstream(path, std::ios::binary) << quorvane::testing::task_panels_fixture_pdf();
        driver_.frame();
        driver_.open(path.string());
        driver_.frame();
    }

    // The screen point at the centre of the first block of page 0, once the
    // edit layer has read the page.
    ui::Vec2 first_block_centre() {
        EXPECT_TRUE(driver_.frames_until([&] { return tab().edit_session.page_data.contains(0); }));
        const auto& pages = tab().view.page_view.visible_pages;
        const auto shown = std::ranges::find(pages, 0u, &viewer::VisiblePage::page);
        const auto& data = tab().edit_session.page_data[0];
        if (shown == pages.end() || data.blocks.empty()) {
            ADD_FAILURE() << "page 0 is not shown with its block";
            return {};
        }
        page_rect_ = shown->rect;
        const auto& bounds = data.blocks[0].bounds;
        const float scale = shown->rect.width() / 300.0f;
        block_bottom_left_ = {shown->rect.min.x + bounds[0] * scale, shown->rect.min.y + bounds[3] * scale};
        return {shown->rect.min.x + (bounds[0] + bounds[2]) * 0.5f * scale,
                shown->rect.min.y + (bounds[1] + bounds[3]) * 0.5f * scale};
    }

    void click_at(ui::Vec2 point) {
        driver_.harness().pointer_move(point);
        driver_.frame();
        driver_.harness().click(point);
        driver_.frame();
    }

    ui::Rect page_rect_{};
    ui::Vec2 block_bottom_left_{};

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
    document_actions::select_edit_tool(app(), 1);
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
    click_at(first_block_centre());
    ASSERT_TRUE(tab().edit_session.taken_block);
    EXPECT_EQ(tab().edit_session.taken_block->page, 0u);
    EXPECT_TRUE(tab().edit_session.text_edit_open);
    EXPECT_EQ(tab().edit_session.announcement.kind, edit::EditAnnouncement::Kind::Took);
    ASSERT_TRUE(tab().edit_session.editing);
    EXPECT_EQ(tab().edit_session.editing->original, "Bonjour tout le monde");

    // A click beside the text lets the block go.
    const float scale = page_rect_.width() / 300.0f;
    click_at({page_rect_.min.x + 5.0f * scale, page_rect_.min.y + 5.0f * scale});
    EXPECT_FALSE(tab().edit_session.taken_block);
}

TEST_F(TaskPanels, WithTheImageToolAClickOnTextHandsTheBlockToTheTextTool) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    document_actions::select_edit_tool(app(), 2);
    EXPECT_EQ(tab().edit_session.tool_target, edit::EditToolTarget::Image);
    click_at(first_block_centre());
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

TEST_F(TaskPanels, TextTypedIntoTheOpenBlockIsWrittenOnEnter) {
    open_fixture();
    switch_app_mode(app(), AppMode::Edit);
    click_at(first_block_centre());
    ASSERT_TRUE(tab().edit_session.editing);
    // The block's field lies just under it.
    click_at(block_bottom_left_ + ui::Vec2{20.0f, 16.0f});
    ASSERT_TRUE(tab().edit_session.text_input);
    driver_.harness().key_press(ui::Key::A, ui::Modifiers{.ctrl = true, .command = true});
    driver_.harness().type_text("Salut");
    driver_.frame();
    EXPECT_TRUE(tab().edit_session.text_edit_changed);
    EXPECT_EQ(tab().edit_session.editing->text, "Salut");
    driver_.harness().key_press(ui::Key::Enter);
    driver_.frame();
    EXPECT_FALSE(tab().edit_session.editing);
    ASSERT_EQ(tab().history.undo.size(), 1u);
    const auto data = edit::read_edit_page_data(*tab().document, 0);
    ASSERT_TRUE(data && !data->blocks.empty());
    auto again = edit::open_block_editing(*tab().document, {.page = 0, .block = 0, .revision = data->revision});
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->original, "Salut");
}

} // namespace
} // namespace quorvane::app::app
