#include "app/src/app/form_filling/filling_frame.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/form_filling/field_labels.hpp"
#include "app/src/app/form_script_effects/script_effects.hpp"
#include "app/src/ui/area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/text_field.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::app::app::form_filling {

namespace {

using document_actions::FieldFillRequest;

const ui::Id editor_id = ui::Id::of("form-field-editor");

// The request a click on a box or a radio button makes; a click on a text
// field opens the editor instead.
void handle_click(tabs::Tab& tab, const WidgetClick& click) {
    FormFillingState& state = tab.form_filling;
    const auto field = std::ranges::find(*state.fields, click.full_name, &core::forms::FormFieldInfo::full_name);
    if (field == state.fields->end() || !widget_fillable(*field, click.widget)) {
        return;
    }
    if (field->kind == core::forms::checkbox_field_kind) {
        const auto* check = std::get_if<core::forms::FieldCheck>(&field->value);
        const bool on = check != nullptr && check->on != 0;
        state.pending_requests.push_back(
            FieldFillRequest{.full_name = field->full_name, .change = FieldFillRequest::CheckState{!on}});
    } else if (field->kind == core::forms::radio_field_kind) {
        if (const auto& option = field->widgets[click.widget].on_state) {
            state.pending_requests.push_back(
                FieldFillRequest{.full_name = field->full_name, .change = FieldFillRequest::RadioOption{*option}});
        }
    } else if (field->kind == core::forms::dropdown_field_kind || field->kind == core::forms::listbox_field_kind) {
        if (!field->options.empty()) {
            state.choice_list = click;
        }
    } else {
        (void)open_field_editor(tab, field->full_name, click.widget);
    }
}

bool option_chosen(const core::forms::FormFieldInfo& field, const std::string& export_value) {
    const auto* chosen = std::get_if<core::forms::FieldTexts>(&field.value);
    return chosen != nullptr && std::ranges::find(chosen->texts, export_value) != chosen->texts.end();
}

// The options of a list or combo box under its widget: a click on one
// chooses it alone; Escape or a press elsewhere closes the list.
void show_choice_list(tabs::Tab& tab, ui::Context& ctx) {
    FormFillingState& state = tab.form_filling;
    if (!state.choice_list) {
        return;
    }
    const WidgetClick open = *state.choice_list;
    const auto field = std::ranges::find(*state.fields, open.full_name, &core::forms::FormFieldInfo::full_name);
    if (field == state.fields->end() || ctx.input().key_pressed(ui::Key::Escape)) {
        state.choice_list.reset();
        return;
    }
    std::optional<std::string> picked;
    const ui::Area area{
        .id = editor_id.with("choices"),
        .order = ui::Order::Foreground,
        .fixed_pos = ui::Vec2{open.screen_rect[0], open.screen_rect[3]},
        .min_width = std::max(open.screen_rect[2] - open.screen_rect[0], 80.0f)};
    const ui::Area::Output shown = area.show(ctx, [&](ui::Ui& ui) {
        ui::Frame::popup(ui.style()).show(ui, [&](ui::Ui& inner) {
            for (const core::forms::FieldChoiceOption& option : field->options) {
                const std::string& text = option.label.empty() ? option.export_value : option.label;
                if (inner.selectable(option_chosen(*field, option.export_value), text).clicked()) {
                    picked = option.export_value;
                }
            }
        });
    });
    if (picked) {
        state.pending_requests.push_back(
            FieldFillRequest{.full_name = field->full_name, .change = FieldFillRequest::ChoiceList{{*picked}}});
        state.choice_list.reset();
        return;
    }
    const auto pointer = ctx.input().pointer.interact_pos;
    if (ctx.input().any_pointer_pressed() && pointer && !shown.rect.contains(*pointer) &&
        !ui::Rect{{open.screen_rect[0], open.screen_rect[1]}, {open.screen_rect[2], open.screen_rect[3]}}.contains(
            *pointer)) {
        state.choice_list.reset();
    }
}

void commit_editor(FormFillingState& state, bool commit) {
    close_field_editor(state, commit, state.pending_requests);
}

// The editor over its widget: Enter or a click elsewhere commits, Escape
// drops what was typed.
void show_field_editor(tabs::Tab& tab, ui::Context& ctx) {
    FormFillingState& state = tab.form_filling;
    if (!state.editor || !state.editor->screen_rect) {
        return;
    }
    FieldEditor& editor = *state.editor;
    const std::array<float, 4> rect = *editor.screen_rect;
    const std::string label = field_display_name(state, editor.full_name);
    bool lost = false;
    const ui::Area area{
        .id = editor_id.with("area"),
        .order = ui::Order::Foreground,
        .fixed_pos = ui::Vec2{rect[0], rect[1]},
        .constrain = false};
    area.show(ctx, [&](ui::Ui& ui) {
        const ui::Response response = widgets::add_text_field(
            ui,
            {.label = label,
             .id = editor_id.value(),
             .text = &editor.typed,
             .width = std::max(rect[2] - rect[0], 40.0f),
             .height = std::max(rect[3] - rect[1], 20.0f),
             .password = editor.password,
             .multiline = editor.multiline});
        if (std::exchange(editor.focus_requested, false)) {
            response.request_focus();
        }
        lost = response.lost_focus();
    });
    if (lost) {
        commit_editor(state, !ctx.input().key_pressed(ui::Key::Escape));
    }
}

} // namespace

bool form_filling_active(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    return app.mode == AppMode::Form && tab.document != nullptr && tab.form_design_open == 0;
}

void prepare_form_filling(App& app) {
    tabs::Tab& tab = *app.active_tab;
    const bool active = form_filling_active(app);
    if (!active && tab.form_filling.editor) {
        commit_editor(tab.form_filling, true);
    }
    if (active || tab.save_checks.field_filled) {
        if (keep_form_filling_current(tab.form_filling, tab.document.get(), tab.document_serial)) {
            tab.save_checks.form_fields = *tab.form_filling.fields;
        }
    }
}

void run_form_filling(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    if (form_filling_active(app)) {
        for (const WidgetClick& click : std::exchange(tab.form_filling.clicks, {})) {
            handle_click(tab, click);
        }
        show_field_editor(tab, ctx);
        show_choice_list(tab, ctx);
    } else {
        tab.form_filling.choice_list.reset();
    }
    // Each fill is dispatched on the tab it was made in, which is still the
    // active one: nothing between the page view and here changes tabs.
    for (FieldFillRequest& request : std::exchange(tab.form_filling.pending_requests, {})) {
        dispatch_field_fill(app, std::move(request));
    }
    form_script_effects::carry_out_form_ui_effects(app, ctx);
}

} // namespace quorvane::app::app::form_filling
