#include "app/src/app/form_fields_panel/task_panels.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/left_task_panel.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <array>

namespace quorvane::app::app::form_fields_panel {

namespace {

constexpr auto links_page = static_cast<std::uint8_t>(catalogue::FileToolKind::Links);
constexpr std::uint8_t form_design_panel = 3;

std::string joined_hint(const std::vector<std::string_view>& ids) {
    std::string text;
    for (const std::string_view id : ids) {
        if (!text.empty()) {
            text += '\n';
        }
        text += i18n::tr(id);
    }
    return text;
}

bool current_match_locked(const tabs::Tab& tab) {
    const search::TextSearch& search = tab.replace_search;
    if (!search.current || *search.current >= search.results.size()) {
        return false;
    }
    const search::SearchResult& match = search.results[*search.current];
    return !match.rects.empty() && edit::text_block_is_locked(tab.edit_session, match.page, match.rects.front());
}

std::string_view page_title_id(EditPanelPage page) {
    switch (page) {
    case EditPanelPage::Objects:
        return "edit-panel-objects";
    case EditPanelPage::AddText:
        return "edit-panel-add-text";
    case EditPanelPage::Links:
        return "edit-panel-links";
    case EditPanelPage::FindReplace:
        return "edit-panel-find-replace";
    }
    return "edit-panel-objects";
}

void show_edit_host(App& app, ui::Context& ctx) {
    const EditPanelView view = prepare_edit_panel(app);
    std::vector<EditPanelAction> first;
    std::vector<EditPanelAction> second;
    show_left_task_panel(ctx, ui::Id::of("edit-task-panel").with(app.active_tab->id), [&](ui::Ui& ui) {
        edit_panel_contents(ui, view, first, second);
    });
    first.insert(first.end(), second.begin(), second.end());
    // Tool commands have no command run to go to yet; the contents issue none.
    (void)run_edit_panel_actions(app, first);
}

void show_form_fields_host(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    if (std::exchange(tab.form_design.reveal_request, false)) {
        tab.form_design.record.reveal = 1;
    }
    refresh_form_design(app);
    const std::string hint(i18n::tr(form_fields_hint_id(tab.form_design)));
    std::vector<FormFieldsAction> first;
    std::vector<FormFieldsAction> second;
    bool hide = false;
    show_left_task_panel(ctx, ui::Id::of("form-fields-task-panel").with(tab.id), [&](ui::Ui& ui) {
        form_fields_panel_contents(ui, tab.form_design, hint, first, second, hide);
    });
    if (!ctx.focus().focused() && !ctx.input().pointer.any_down()) {
        if (const auto committed = commit_field_properties(tab.form_design.record); !committed) {
            core::support::logger("quorvane_app::app::form_fields_panel")
                ->error("propriétés du champ non écrites : {}", committed.error());
        }
    }
    first.insert(first.end(), second.begin(), second.end());
    run_form_fields_actions(app, first);
    if (hide) {
        app.inspector_shown = false;
    }
}

} // namespace

EditPanelView prepare_edit_panel(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    const WorkspacePanel mode = effective_ui_mode(app);
    EditPanelView view;
    view.page = edit_panel_page({.group = mode.group,
                                 .panel = mode.panel,
                                 .links_panel_open = app.active_task_panel == links_page,
                                 .organize_mode = app.mode == AppMode::Organize,
                                 .has_document = tab.document != nullptr,
                                 .add_text_active = tab.add_text_active != 0});
    const edit::EditSession& session = tab.edit_session;
    view.hint = joined_hint(edit_panel_hint_ids({.page = view.page,
                                                 .text_edit_open = session.text_edit_open,
                                                 .text_edit_changed = session.text_edit_changed,
                                                 .typing = std::nullopt,
                                                 .image_tool = tab.image_tool_active != 0,
                                                 .objects_selected = session.objects_selected,
                                                 .image_selected = session.selected_image.has_value()}));
    if (view.page == EditPanelPage::FindReplace) {
        const search::TextSearch& search = tab.replace_search;
        view.match_count = search.results.size();
        view.current_match = search.current;
        const ReplaceOneDecision decision = replace_one_decision(
            {.run_under_way = false,
             .has_document = tab.document != nullptr,
             .tab_idle = !history::active_document_busy(app),
             .current = search.current,
             .match_count = search.results.size(),
             .current_locked = current_match_locked(tab)});
        view.replace_one = ReplaceOneState{
            .enabled = decision.enabled,
            .reason = decision.reason_id.empty() ? std::string{} : std::string(i18n::tr(decision.reason_id))};
    }
    return view;
}

void edit_panel_contents(ui::Ui& ui, const EditPanelView& view, std::vector<EditPanelAction>& first,
                         std::vector<EditPanelAction>& second) {
    const TaskPanelHeader header = task_panel_header(ui, page_title_id(view.page), true);
    if (!view.hint.empty()) {
        ui.label(view.hint, {.color = widgets::pick(ui.ctx(), widgets::colors::secondary_text)});
    }
    switch (view.page) {
    case EditPanelPage::Objects:
        if (ui.button(i18n::tr("edit-panel-recognise-text")).clicked()) {
            first.push_back({.tag = EditPanelAction::TextRecognition});
        }
        if (ui.button(i18n::tr("edit-panel-show-details")).clicked()) {
            first.push_back({.tag = EditPanelAction::ShowDetails});
        }
        break;
    case EditPanelPage::FindReplace: {
        const std::string count =
            view.current_match ? fmt::format("{} / {}", *view.current_match + 1, view.match_count)
                               : fmt::format("{}", view.match_count);
        ui.horizontal([&](ui::Ui& row) {
            if (row.button(i18n::tr("menu-find-previous")).clicked()) {
                first.push_back({.tag = EditPanelAction::PreviousMatch});
            }
            row.label(count);
            if (row.button(i18n::tr("menu-find-next")).clicked()) {
                first.push_back({.tag = EditPanelAction::NextMatch});
            }
        });
        if (view.replace_one && !view.replace_one->reason.empty()) {
            ui.label(view.replace_one->reason, {.color = widgets::pick(ui.ctx(), widgets::colors::warning)});
        }
        if (ui.button(i18n::tr("edit-panel-leave-find-replace")).clicked()) {
            first.push_back({.tag = EditPanelAction::LeaveFindReplace});
        }
        break;
    }
    case EditPanelPage::AddText:
    case EditPanelPage::Links:
        break;
    }
    if (ui.button(i18n::tr("menu-save-as")).clicked()) {
        second.push_back({.tag = EditPanelAction::SaveAs});
    }
    if (header.leave) {
        second.push_back({.tag = EditPanelAction::Close});
    }
    if (header.hide) {
        second.push_back({.tag = EditPanelAction::Hide});
    }
}

void form_fields_panel_contents(ui::Ui& ui, const FormDesignState& design, const std::string& hint,
                                std::vector<FormFieldsAction>& first, std::vector<FormFieldsAction>& second,
                                bool& hide) {
    const TaskPanelHeader header = task_panel_header(ui, "form-fields-title", true);
    hide = header.hide;
    if (header.leave) {
        second.push_back({.variant = FormFieldsAction::FinishDesign});
    }
    ui.label(hint, {.color = widgets::pick(ui.ctx(), widgets::colors::secondary_text)});
    for (const FormFieldInfo& field : design.fields) {
        for (std::uint64_t widget = 0; widget < field.widgets.size(); ++widget) {
            const FieldRef ref{.name = field.name, .widget = widget};
            const bool selected = std::ranges::find(design.selection, ref) != design.selection.end();
            const std::string text = field.widgets.size() > 1 ? fmt::format("{} ({})", field.name, widget + 1)
                                                              : field.name;
            if (ui.selectable(selected, text).clicked()) {
                first.push_back({.variant = FormFieldsAction::FieldClicked,
                                 .field = ref,
                                 .add_to_selection = ui.ctx().input().modifiers.ctrl});
            }
        }
    }
    if (!design.selection.empty()) {
        // The selected widgets: copied, deleted, aligned on the first one,
        // spaced evenly.
        ui.horizontal([&](ui::Ui& row) {
            if (row.button(i18n::tr("form-fields-duplicate")).clicked()) {
                first.push_back({.variant = FormFieldsAction::Duplicate});
            }
            if (row.button(i18n::tr("form-fields-delete")).clicked()) {
                first.push_back({.variant = FormFieldsAction::Delete});
            }
        });
        if (design.selection.size() > 1) {
            constexpr std::array<std::pair<std::string_view, std::uint8_t>, 4> alignments{
                {{"objects-align-left", 0}, {"objects-align-right", 1}, {"objects-align-top", 2},
                 {"objects-align-bottom", 3}}};
            ui.horizontal([&](ui::Ui& row) {
                for (const auto& [id, mode] : alignments) {
                    if (row.button(i18n::tr(id)).clicked()) {
                        first.push_back({.variant = FormFieldsAction::Align, .byte = mode});
                    }
                }
            });
            ui.horizontal([&](ui::Ui& row) {
                if (row.button(i18n::tr("objects-distribute-horizontal")).clicked()) {
                    first.push_back({.variant = FormFieldsAction::Arrange, .byte = 0});
                }
                if (row.button(i18n::tr("objects-distribute-vertical")).clicked()) {
                    first.push_back({.variant = FormFieldsAction::Arrange, .byte = 1});
                }
            });
        }
    }
    const FieldPropertiesRecord& record = design.record;
    if (record.editable) {
        ui.separator();
        ui.label(fmt::format("{} : {}", i18n::tr("form-fields-name"), record.editable->name));
        ui.label(fmt::format("{} : {}", i18n::tr("form-fields-type"), record.editable->field_type));
        if (!record.options_text.empty()) {
            ui.label(record.options_text);
        }
    }
    if (ui.button(i18n::tr("form-fields-done")).clicked()) {
        second.push_back({.variant = FormFieldsAction::Done});
    }
}

void refresh_form_design(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    FormDesignState& design = tab.form_design;
    if (design.fields_serial != tab.document_serial || design.fields_edit_counter != tab.document->edit_counter) {
        design.fields_serial = tab.document_serial;
        design.fields_edit_counter = tab.document->edit_counter;
        auto fields = read_form_fields(*tab.document);
        if (fields) {
            design.fields = std::move(*fields);
        } else {
            core::support::logger("quorvane_app::app::form_fields_panel")
                ->warn("champs du formulaire illisibles : {}", fields.error());
            design.fields.clear();
        }
    }
    const auto document = tab.document;
    sync_field_properties(
        design, tab.document_serial,
        [&](const FieldRef& field) { return update_field_widget_dictionaries(*document, field); },
        [](FieldPropertiesRecord& record) {
            if (const auto committed = commit_field_properties(record); !committed) {
                core::support::logger("quorvane_app::app::form_fields_panel")
                    ->error("propriétés du champ non écrites : {}", committed.error());
            }
        });
}

void show_edit_and_form_panels(App& app, ui::Context& ctx) {
    const WorkspacePanel mode = effective_ui_mode(app);
    if (mode.group == 2 && mode.panel == form_design_panel) {
        show_form_fields_host(app, ctx);
    } else {
        show_edit_host(app, ctx);
    }
}

} // namespace quorvane::app::app::form_fields_panel
