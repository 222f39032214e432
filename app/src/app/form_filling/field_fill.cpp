#include "app/src/app/form_filling/field_fill.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/form_script_effects/script_effects.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "core/src/document/form_field_write.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvane::app::app::form_filling {

namespace {

using document_actions::FieldFillRequest;

bool is_text_kind(std::uint8_t kind) {
    return kind <= core::forms::password_field_kind;
}

// The change a request makes; a text's outcome goes to `text_outcome`.
std::expected<void, core::error::CoreError> apply_request(
    core::document::OpenDocument& document,
    const FieldFillRequest& request,
    std::uint64_t current_page,
    const core::form_script::ScriptAnswers& answers,
    std::optional<core::document::TextFieldOutcome>& text_outcome) {
    const std::string& name = request.full_name;
    if (const auto* text = std::get_if<FieldFillRequest::Text>(&request.change)) {
        auto outcome = core::document::set_text_field_value(document, name, text->text, current_page, answers);
        if (!outcome) {
            return std::unexpected(std::move(outcome.error()));
        }
        text_outcome = std::move(*outcome);
        return {};
    }
    if (const auto* check = std::get_if<FieldFillRequest::CheckState>(&request.change)) {
        return core::document::set_checkbox_field_value(document, name, check->on);
    }
    if (const auto* radio = std::get_if<FieldFillRequest::RadioOption>(&request.change)) {
        return core::document::set_radio_group_value(document, name, radio->export_value);
    }
    if (const auto* choice = std::get_if<FieldFillRequest::ChoiceList>(&request.change)) {
        return core::document::set_choice_field_value(document, name, choice->chosen);
    }
    return {};
}

} // namespace

std::vector<std::uint64_t>
field_pages(const std::vector<core::forms::FormFieldInfo>& fields, std::string_view full_name) {
    std::vector<std::uint64_t> pages;
    for (const core::forms::FormFieldInfo& field : fields) {
        if (field.full_name != full_name) {
            continue;
        }
        for (const core::forms::FieldWidgetInfo& widget : field.widgets) {
            pages.push_back(widget.page);
        }
    }
    std::ranges::sort(pages);
    pages.erase(std::ranges::unique(pages).begin(), pages.end());
    return pages;
}

void dispatch_field_fill(App& app, FieldFillRequest request) {
    if (const auto* event = std::get_if<FieldFillRequest::FieldEvent>(&request.change)) {
        form_script_effects::apply_form_script_effects(app, request.full_name, event->trigger, {});
        return;
    }
    apply_field_fill(app, std::move(request), {});
}

void apply_field_fill(App& app, FieldFillRequest request, core::form_script::ScriptAnswers answers) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    const std::vector<std::uint64_t> pages = field_pages(*tab.form_filling.fields, request.full_name);
    tab.save_checks.field_filled = true;
    const std::uint64_t current_page = tab.current_page.value_or(0);
    auto text_outcome = std::make_shared<std::optional<core::document::TextFieldOutcome>>();
    // A fill waiting for the document comes back through the dispatcher,
    // with no answers.
    const auto again = [request](App& later) { dispatch_field_fill(later, request); };
    DocumentChange change{
        .label = "action-fill-field",
        .error_id = "error-fill-field",
        .operation = [request, current_page, answers, text_outcome](core::document::OpenDocument& document) {
            return apply_request(document, request, current_page, answers, *text_outcome);
        },
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::None,
        .precheck = [](App& checked) {
            const auto& permissions = checked.active_tab->document->permissions;
            if (permissions.fill_forms || permissions.modify) {
                return true;
            }
            toast_unavailable_reason(checked, document_actions::UnavailableReason::RestrictedFill);
            return false;
        }};
    const ChangeOutcome outcome = run_document_change(app, std::move(change), again);
    if (!*text_outcome) {
        return;
    }
    core::document::TextFieldOutcome& result = **text_outcome;
    if (result.question) {
        open_form_script_question(app, std::move(*result.question), std::move(answers), std::move(request));
        return;
    }
    if (outcome == ChangeOutcome::Changed) {
        form_script_effects::queue_form_ui_effects(*app.active_tab, result.effects);
    }
}

void close_field_editor(FormFillingState& state, bool commit, std::vector<FieldFillRequest>& out) {
    if (!state.editor) {
        return;
    }
    FieldEditor editor = std::move(*state.editor);
    state.editor.reset();
    if (!commit) {
        return;
    }
    if (editor.remembered && editor.typed == *editor.remembered) {
        editor.names.insert(editor.full_name);
        return;
    }
    if (editor.typed != editor.original) {
        out.push_back(FieldFillRequest{
            .full_name = std::move(editor.full_name), .change = FieldFillRequest::Text{std::move(editor.typed)}});
    }
}

bool open_field_editor(tabs::Tab& tab, std::string_view full_name, std::size_t widget) {
    FormFillingState& state = tab.form_filling;
    const auto field = std::ranges::find(*state.fields, full_name, &core::forms::FormFieldInfo::full_name);
    if (field == state.fields->end() || !is_text_kind(field->kind) || field->read_only ||
        widget >= field->widgets.size()) {
        return false;
    }
    if (state.editor && state.editor->full_name == full_name && state.editor->widget == widget) {
        return true;
    }
    std::vector<FieldFillRequest> requests;
    close_field_editor(state, true, requests);
    for (FieldFillRequest& request : requests) {
        state.pending_requests.push_back(std::move(request));
    }
    const auto* value = std::get_if<core::forms::FieldText>(&field->value);
    const std::string text = value != nullptr ? value->text : std::string();
    state.editor = FieldEditor{
        .full_name = field->full_name,
        .typed = text,
        .original = text,
        .page = field->widgets[widget].page,
        .widget = widget,
        .multiline = field->kind == core::forms::multiline_field_kind,
        .password = field->kind == core::forms::password_field_kind,
        .focus_requested = true};
    return true;
}

void open_form_script_question(
    App& app,
    core::form_script::ScriptQuestion question,
    core::form_script::ScriptAnswers answers,
    dialogs::FormQuestionOrigin origin) {
    tabs::Tab& tab = *app.active_tab;
    // The field being edited and what was typed go; the rest of the state stays.
    tab.form_filling.editor.reset();
    auto record = std::make_shared<dialogs::FormQuestionRecord>();
    record->typed = question.default_answer.value_or("");
    record->question = std::move(question);
    record->answers = std::move(answers);
    record->origin = std::move(origin);
    dialogs::BlockingDialog dialog{.kind = dialogs::BlockingDialog::Kind::FormQuestion, .tab_id = tab.id};
    dialog.form_question = std::move(record);
    app.blocking_dialog = std::move(dialog);
}

} // namespace quorvane::app::app::form_filling
