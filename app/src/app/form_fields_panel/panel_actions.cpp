#include "app/src/app/form_fields_panel/panel_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/field_design/field_arrangement.hpp"
#include "app/src/app/field_design/field_design_actions.hpp"
#include "app/src/app/form_fields_panel/edit_host.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/app/redaction_panel/redaction_host.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/app/modes/finish_edit_session.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app::form_fields_panel {

namespace {

constexpr std::uint8_t first_own_request = 37;
constexpr auto ocr_page = static_cast<std::uint8_t>(catalogue::FileToolKind::Ocr);

auto actions_log() {
    return core::support::logger("quorvane_app::app::form_fields_panel");
}

void walk_matches(tabs::Tab& tab, bool forward) {
    search::TextSearch& search = tab.replace_search;
    const std::optional<std::uint64_t> target = step_match(search.current, search.results.size(), forward);
    if (!target) {
        return;
    }
    search.current = static_cast<std::size_t>(*target);
    search.current_changed = true;
}

void show_area(tabs::Tab& tab, std::uint64_t page, const std::array<float, 4>& rect) {
    tab.view.page_view.scroll_target = viewer::ScrollTarget{
        .page = page, .kind = viewer::ScrollTarget::Kind::PageRect, .area = ui::Rect{{rect[0], rect[1]}, {rect[2], rect[3]}}};
    tab.current_page = page;
}

void commit_and_log(FieldPropertiesRecord& record) {
    if (const auto committed = commit_field_properties(record); !committed) {
        actions_log()->error("propriétés du champ non écrites : {}", committed.error());
    }
}

// A widget's rectangle, given in page points from the bottom-left corner,
// as the page view places it (from the top-left corner).
std::array<float, 4> widget_view_rect(const tabs::Tab& tab, std::uint64_t page, const std::array<float, 4>& rect) {
    const auto& sizes = tab.view.page_sizes;
    const float height = page < sizes.size() ? sizes[page].height : 0.0f;
    return {rect[0], height - rect[3], rect[2], height - rect[1]};
}

void field_clicked(tabs::Tab& tab, const FormFieldsAction& action) {
    FormDesignState& design = tab.form_design;
    click_field(design.selection, action.field, action.add_to_selection);
    design.tool = 255;
    const auto field = std::ranges::find(design.fields, action.field.name, &FormFieldInfo::name);
    if (field == design.fields.end() || action.field.widget >= field->widgets.size()) {
        return;
    }
    const FormFieldInfo::Widget& widget = field->widgets[action.field.widget];
    if (widget.page) {
        show_area(tab, *widget.page, widget_view_rect(tab, *widget.page, widget.rect));
    }
}

} // namespace

std::vector<EditPanelAction> run_edit_panel_actions(App& app, const std::vector<EditPanelAction>& actions) {
    std::vector<EditPanelAction> commands;
    for (const EditPanelAction& action : actions) {
        tabs::Tab& tab = *app.active_tab;
        if (action.tag < first_own_request) {
            commands.push_back(action);
            continue;
        }
        switch (action.tag) {
        case EditPanelAction::TextRecognition:
            if (!action.flag && tab.document) {
                // The size estimate of the reduce page has nothing kept to
                // reset yet; the recognition page takes its place.
                app.active_task_panel = ocr_page;
            } else if (action.flag) {
                actions_log()->warn("demande du panneau non prise en charge : {}", action.tag);
            }
            break;
        case EditPanelAction::ShowDetails:
            app.inspector_shown = true;
            app.edit_inspector_details = true;
            break;
        case EditPanelAction::PreviousMatch:
            walk_matches(tab, false);
            break;
        case EditPanelAction::NextMatch:
            walk_matches(tab, true);
            break;
        case EditPanelAction::ShowArea:
            show_area(tab, action.page, normalized_area(action.rect));
            break;
        case EditPanelAction::ReplaceAll:
            commands.push_back(action);
            break;
        case EditPanelAction::LeaveFindReplace:
            tab.find_replace_open = 0;
            break;
        case EditPanelAction::SaveAs:
            (void)document_actions::open_save_as_dialog(app, document_actions::AfterSaveAction::None);
            break;
        case EditPanelAction::Close:
            redaction_panel::close_task_tool(app);
            break;
        case EditPanelAction::Hide:
            app.inspector_shown = false;
            break;
        default:
            actions_log()->warn("demande du panneau non prise en charge : {}", action.tag);
            break;
        }
    }
    return commands;
}

void run_form_fields_actions(App& app, const std::vector<FormFieldsAction>& actions) {
    for (const FormFieldsAction& action : actions) {
        tabs::Tab& tab = *app.active_tab;
        switch (action.variant) {
        case FormFieldsAction::Done:
            finish_edit_session(app, static_cast<std::uint8_t>(AppMode::Edit));
            break;
        case FormFieldsAction::FinishDesign:
            finish_edit_session(
                app, static_cast<std::uint8_t>(tab.form_design_from_form != 0 ? AppMode::Form : AppMode::Edit));
            break;
        case FormFieldsAction::ChooseTool:
            commit_and_log(tab.form_design.record);
            tab.form_design.tool = action.byte;
            tab.form_design.selection.clear();
            tab.form_design.drawing_started.reset();
            break;
        case FormFieldsAction::FieldClicked:
            field_clicked(tab, action);
            break;
        case FormFieldsAction::Duplicate:
            field_design::apply_field_design_command(
                app, field_design::DuplicateField{field_design::clone_field_widget_refs(tab.form_design.selection)});
            break;
        case FormFieldsAction::Delete:
            field_design::apply_field_design_command(
                app, field_design::DeleteField{field_design::clone_field_widget_refs(tab.form_design.selection)});
            break;
        case FormFieldsAction::Align:
            field_design::align_form_fields(app, action.byte);
            break;
        case FormFieldsAction::Arrange:
            field_design::arrange_form_fields(app, 7, action.byte);
            break;
        default:
            actions_log()->warn("demande du panneau non prise en charge : {}", action.variant);
            break;
        }
    }
}

} // namespace quorvane::app::app::form_fields_panel
