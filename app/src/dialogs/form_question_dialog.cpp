#include "app/src/dialogs/form_question_dialog.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/form_script_effects/script_effects.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/dialog_buttons.hpp"

#include <memory>
#include <utility>

namespace quorvane::app::dialogs {

namespace {

const ui::Id question_id = ui::Id::of("form-question");

} // namespace

bool show_form_question_dialog(app::App& app, ui::Context& ctx, ui::Ui& ui) {
    FormQuestionRecord* record = app.blocking_dialog->form_question.get();
    if (record == nullptr) {
        return true;
    }
    ui.heading(i18n::tr("form-question-title"));
    if (!record->question.title.empty()) {
        ui.label(record->question.title);
    }
    ui.label(record->question.text);
    ui.add_space(8.0f);
    const ui::Response field = ui.text_edit(
        record->typed, ui::stock::TextEditOptions{.id = question_id.with("answer"), .desired_width = 360.0f});
    if (!field.has_focus() && !field.lost_focus()) {
        field.request_focus();
    }
    ui.add_space(12.0f);
    bool answer = field.lost_focus() && ctx.input().key_pressed(ui::Key::Enter);
    bool cancel = false;
    ui.horizontal([&](ui::Ui& row) {
        answer = widgets::dialog_button_clicked(row, i18n::tr("common-ok"), true) || answer;
        cancel = widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true);
    });
    if (answer && !cancel) {
        answer_form_question(app, std::move(record->typed));
    }
    return cancel;
}

void form_question_cancelled(app::App& app) {
    app.blocking_dialog.reset();
    push_toast(app.toasts, app::Toast{.text = std::string(i18n::tr("form-question-cancelled-toast"))});
}

void answer_form_question(app::App& app, std::string answer) {
    if (!app.blocking_dialog || !app.blocking_dialog->form_question) {
        return;
    }
    const std::uint64_t tab_id = app.blocking_dialog->tab_id;
    std::shared_ptr<FormQuestionRecord> record = std::move(app.blocking_dialog->form_question);
    app.blocking_dialog.reset();
    if (app.active_tab->id != tab_id) {
        return;
    }
    record->answers.emplace_back(std::move(answer));
    if (auto* request = std::get_if<document_actions::FieldFillRequest>(&record->origin)) {
        app::form_filling::apply_field_fill(app, std::move(*request), std::move(record->answers));
        return;
    }
    const auto& origin = std::get<FormScriptOrigin>(record->origin);
    app::form_script_effects::apply_form_script_effects(
        app, origin.full_name, origin.trigger, std::move(record->answers));
}

} // namespace quorvane::app::dialogs
