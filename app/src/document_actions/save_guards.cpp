#include "app/src/document_actions/save_guards.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_entries.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

namespace {

using app::tabs::SaveChecks;
using core::forms::FormFieldInfo;
using Kind = dialogs::BlockingDialog::Kind;

bool shown(const FormFieldInfo& field) {
    return std::any_of(field.widgets.begin(), field.widgets.end(), [](const auto& w) { return !w.hidden; });
}

} // namespace

bool required_field_is_empty(const SaveChecks& checks, const FormFieldInfo& field) {
    if (!field.required) {
        return false;
    }
    const bool value_kind = field.kind <= core::forms::last_value_field_kind;
    if (value_kind && !field.read_only && (field.widgets.empty() || shown(field)) &&
        core::forms::field_value_is_empty(field.value)) {
        return true;
    }
    return required_signature_field_pending(checks, field);
}

namespace {

void resume_save(app::App& app, SaveKind kind, AfterSaveAction after) {
    bool going_on = false;
    switch (kind) {
    case SaveKind::Save:
        going_on = save_command(app, after);
        break;
    case SaveKind::SaveAs:
        going_on = open_save_as_dialog(app, after);
        break;
    case SaveKind::SaveCopy:
        going_on = start_save_copy_dialog(app);
        break;
    }
    if (!going_on) {
        app::tabs::activate_tab_by_id(app);
    }
}

} // namespace

std::uint64_t redaction_mark_count(const SaveChecks& checks) {
    std::uint64_t count = 0;
    for (const auto& page : checks.pages) {
        count += page.redaction_marks;
    }
    return count;
}

bool redaction_guard_needed(const SaveChecks& checks, std::uint64_t document_serial) {
    if (checks.redactions_applied && checks.redactions_applied_serial == document_serial) {
        return false;
    }
    const std::uint64_t count = redaction_mark_count(checks);
    const bool settled =
        std::all_of(checks.pages.begin(), checks.pages.end(), [](const auto& page) { return page.current(); });
    if (!settled) {
        return count > 0 || checks.annotation_ops_in_flight;
    }
    return count > 0 && checks.kept_marks != std::optional(count);
}

bool required_signature_field_pending(const SaveChecks& checks, const FormFieldInfo& field) {
    return field.required && field.kind == core::forms::signature_field_kind && shown(field) &&
           std::find(checks.signed_fields.begin(), checks.signed_fields.end(), field.full_name) ==
               checks.signed_fields.end();
}

std::optional<std::size_t> first_empty_required_field(const SaveChecks& checks) {
    if (!checks.field_filled || checks.save_anyway) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < checks.form_fields.size(); ++i) {
        if (required_field_is_empty(checks, checks.form_fields[i])) {
            return i;
        }
    }
    return std::nullopt;
}

bool xfa_save_question_due(const app::tabs::Tab& tab) {
    if (!tab.document || !tab.save_checks.hybrid_xfa || tab.save_checks.xfa_answered) {
        return false;
    }
    return tab_has_unsaved_changes(tab) || app::tabs::tab_document_work_pending(tab);
}

bool ask_before_saving(app::App& app, SaveKind kind, AfterSaveAction after) {
    const app::tabs::Tab& tab = *app.active_tab;
    std::optional<Kind> question;
    if (redaction_guard_needed(tab.save_checks, tab.document_serial)) {
        // The pages not read yet would be read again here by the annotation
        // worker; the tab has none yet, so the marks known are asked about.
        question = Kind::RedactionGuard;
    } else if (kind != SaveKind::SaveCopy && first_empty_required_field(tab.save_checks)) {
        question = Kind::RequiredFields;
    } else if (xfa_save_question_due(tab)) {
        question = Kind::XfaHybrid;
    }
    if (!question) {
        return false;
    }
    app.blocking_dialog = dialogs::BlockingDialog{
        .kind = *question,
        .tab_id = tab.id,
        .after_save = kind == SaveKind::SaveCopy ? AfterSaveAction::None : after,
        .save_kind = kind};
    return true;
}

void answer_save_question(app::App& app, bool go_on) {
    if (!app.blocking_dialog) {
        return;
    }
    const dialogs::BlockingDialog dialog = *app.blocking_dialog;
    if (dialog.kind != Kind::RedactionGuard && dialog.kind != Kind::RequiredFields && dialog.kind != Kind::XfaHybrid) {
        return;
    }
    app.blocking_dialog.reset();
    if (!go_on || app.active_tab->id != dialog.tab_id || !app.active_tab->document) {
        app::tabs::activate_tab_by_id(app);
        return;
    }
    SaveChecks& checks = app.active_tab->save_checks;
    switch (dialog.kind) {
    case Kind::RedactionGuard:
        checks.kept_marks = redaction_mark_count(checks);
        break;
    case Kind::RequiredFields:
        checks.save_anyway = true;
        break;
    default:
        checks.xfa_answered = true;
        break;
    }
    resume_save(app, dialog.save_kind, dialog.after_save);
}

} // namespace quorvane::app::document_actions
