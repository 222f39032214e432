#include "app/src/app/form_tools/form_reset.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/field_reset.hpp"

#include <set>
#include <utility>

namespace quorvane::app::app::form_tools {

namespace {

// The field being edited is closed without writing what was typed.
void drop_field_editor(tabs::Tab& tab) {
    std::vector<document_actions::FieldFillRequest> dropped;
    form_filling::close_field_editor(tab.form_filling, false, dropped);
}

} // namespace

bool form_fill_allowed(App& app) {
    const auto& permissions = app.active_tab->document->permissions;
    if (permissions.fill_forms || permissions.modify) {
        return true;
    }
    toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedFill);
    return false;
}

std::vector<std::uint64_t> reset_pages(
    const std::vector<core::forms::FormFieldInfo>& fields, const core::form_script::FormResetRequest& request) {
    std::set<std::uint64_t> pages;
    for (const core::forms::FormFieldInfo& field : fields) {
        if (core::document::reset_covers(request, field.full_name)) {
            const std::vector<std::uint64_t> shown = field_widget_pages(fields, field.full_name);
            pages.insert(shown.begin(), shown.end());
        }
    }
    return {pages.begin(), pages.end()};
}

void request_form_reset(App& app, core::form_script::FormResetRequest request) {
    tabs::Tab& tab = *app.active_tab;
    if (tab.document && !form_fill_allowed(app)) {
        return;
    }
    if (!tab.document || tab.document->signature_state.tag == core::engine::SignatureTag::Unsigned) {
        reset_form_action(app, std::move(request));
        return;
    }
    drop_field_editor(tab);
    app.blocking_dialog = dialogs::BlockingDialog{
        .kind = dialogs::BlockingDialog::Kind::ResetSignedForm,
        .tab_id = tab.id,
        .reset_request = std::make_shared<core::form_script::FormResetRequest>(std::move(request))};
}

void answer_reset_signed_form(App& app, bool confirmed) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != dialogs::BlockingDialog::Kind::ResetSignedForm) {
        return;
    }
    const std::shared_ptr<core::form_script::FormResetRequest> request = app.blocking_dialog->reset_request;
    app.blocking_dialog.reset();
    if (confirmed && request) {
        reset_form_action(app, *request);
    }
}

void reset_form_action(App& app, core::form_script::FormResetRequest request) {
    tabs::Tab& tab = *app.active_tab;
    drop_field_editor(tab);
    if (!tab.document) {
        return;
    }
    form_filling::keep_form_filling_current(tab.form_filling, tab.document.get(), tab.document_serial);
    const std::vector<std::uint64_t> pages = reset_pages(*tab.form_filling.fields, request);
    const auto again = [request](App& later) { reset_form_action(later, request); };
    DocumentChange change{
        .label = "action-reset-form",
        .error_id = "error-reset-form",
        .operation = [request](core::document::OpenDocument& document) -> std::expected<void, core::error::CoreError> {
            auto written = core::document::reset_form_fields(document, request);
            if (!written) {
                return std::unexpected(std::move(written.error()));
            }
            return {};
        },
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::None,
        .precheck = [](App& checked) { return form_fill_allowed(checked); }};
    const core::engine::SignatureTag signature = tab.document->signature_state.tag;
    if (run_document_change(app, std::move(change), again) != ChangeOutcome::Changed) {
        return;
    }
    confirm_change_to_signed_document(
        app, signature != core::engine::SignatureTag::Unsigned, signature == core::engine::SignatureTag::Signed);
    Toast toast{.text = std::string(i18n::tr("form-reset-done")), .kind = ToastKind::Success};
    push_toast(app.toasts, toast_with_undo_button(std::move(toast), *app.active_tab));
}

} // namespace quorvane::app::app::form_tools
