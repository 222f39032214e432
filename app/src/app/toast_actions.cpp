#include "app/src/app/toast_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/system_viewer.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/command_availability.hpp"
#include "app/src/app/updates/window_updates.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"

#include <algorithm>
#include <iterator>

namespace quorvane::app::app {

namespace {

// Makes the tab `id` the active one; false when it is gone.
bool bring_forward(App& app, std::uint64_t id) {
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        if (tabs::tab_at(app, i).id == id) {
            tabs::switch_to_tab(app, i);
            return app.active_tab->id == id;
        }
    }
    return false;
}

} // namespace

Toast toast_with_undo_button(Toast toast, const tabs::Tab& tab) {
    if (tab.undo_toast_baseline >= tab.history.counter) {
        return toast;
    }
    toast.buttons[2] = std::move(toast.buttons[1]);
    toast.buttons[1] = std::move(toast.buttons[0]);
    toast.buttons[0] = ToastButton{
        .label = std::string(i18n::tr("toast-undo")),
        .action = ToastAction{
            .kind = ToastAction::Kind::Undo,
            .tab_id = tab.id,
            .document_serial = tab.document_serial}};
    return toast;
}

Toast toast_with_label_action(Toast toast, std::string_view label, const ToastAction& action) {
    toast.buttons[1] = ToastButton{.label = std::string(label), .action = action};
    return toast;
}

void find_undo_toast_for_active_tab(App& app) {
    const std::uint64_t id = app.active_tab->id;
    std::erase_if(app.toasts.shown, [id](const Toast& toast) {
        return std::any_of(std::begin(toast.buttons), std::end(toast.buttons), [id](const auto& button) {
            return button && button->action.kind == ToastAction::Kind::Undo && button->action.tab_id == id;
        });
    });
}

void toast_unavailable_reason(App& app, std::string_view reason_id) {
    std::string text(i18n::tr(reason_id));
    if (toast_shown(app.toasts, text)) {
        return;
    }
    push_toast(app.toasts, Toast{.text = std::move(text), .kind = ToastKind::Info});
}

std::optional<ToastButton> unavailable_reason_button(document_actions::UnavailableReason reason) {
    using document_actions::UnavailableReason;
    const auto run = [](std::string_view label, catalogue::CatalogCommand command) {
        return ToastButton{
            .label = std::string(i18n::tr(label)),
            .action = ToastAction{.kind = ToastAction::Kind::Command, .command = catalogue::catalog_command_id(command)}};
    };
    if (document_actions::is_restricted(reason)) {
        return ToastButton{
            .label = std::string(i18n::tr("protect-enter-owner")),
            .action = ToastAction{.kind = ToastAction::Kind::AskOwnerPassword}};
    }
    switch (reason) {
    case UnavailableReason::NoFields:
    case UnavailableReason::NoFillableFields:
    case UnavailableReason::AllFieldsReadOnly:
        return run("tool-prepare-form", catalogue::command(catalogue::CatalogKind::Form, catalogue::FormToolKind::Design));
    case UnavailableReason::NoRedactionMarks:
        return run(
            "annotate-tool-redact", catalogue::command(catalogue::CatalogKind::Annotate, catalogue::AnnotateToolKind::Redact));
    default:
        return std::nullopt;
    }
}

void toast_unavailable_reason(App& app, document_actions::UnavailableReason reason) {
    Toast toast{.text = std::string(document_actions::unavailable_reason_text(reason)), .kind = ToastKind::Info};
    toast.buttons[0] = unavailable_reason_button(reason);
    push_toast(app.toasts, std::move(toast));
}

void show_folder(App& app, const std::string& path) {
    if (auto opened = open_with_system_viewer(path); !opened) {
        const std::filesystem::path folder(path);
        const std::string name = folder.filename().empty() ? path : folder.filename().string();
        document_actions::report_error(
            app,
            document_actions::ErrorReport{
                .title = i18n::tr_args("error-show-folder", {{"folder", name}}),
                .cause = std::string(i18n::tr("cause-show-folder")),
                .details = path + " : " + opened.error()});
    }
}

void perform_toast_action(App& app, const ToastAction& action, ui::Context& ctx) {
    switch (action.kind) {
    case ToastAction::Kind::RetrySave:
        if (bring_forward(app, action.tab_id)) {
            document_actions::save_active_document(app, document_actions::AfterSaveAction::None);
        }
        break;
    case ToastAction::Kind::SaveCopy:
        if (bring_forward(app, action.tab_id)) {
            document_actions::open_save_as_dialog(app, document_actions::AfterSaveAction::None);
        }
        break;
    case ToastAction::Kind::OpenSalvaged:
        tabs::open_path_in_tab(app, action.path, std::nullopt);
        break;
    case ToastAction::Kind::Undo:
        if (bring_forward(app, action.tab_id) && app.active_tab->document &&
            app.active_tab->document_serial == action.document_serial) {
            history::run_undo_command(app, true);
        }
        break;
    case ToastAction::Kind::ShowFolder: show_folder(app, action.path); break;
    case ToastAction::Kind::ErrorDetails:
        // Reduced: the report is shown as a message; the error-details
        // window with its copy button comes with the dialogs.
        if (!app.blocking_dialog) {
            app.blocking_dialog =
                dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::Message, .text = action.details};
        }
        break;
    case ToastAction::Kind::AskOwnerPassword:
        // The restrictions are lifted in the protect panel, where the owner
        // password is entered.
        run_catalog_command(
            app, catalogue::command(catalogue::CatalogKind::File, catalogue::FileToolKind::Protect),
            document_actions::CommandOrigin::Display, ctx);
        break;
    case ToastAction::Kind::Command:
        run_catalog_command(
            app, catalogue::catalog_command_from_id(action.command), document_actions::CommandOrigin::Display, ctx);
        break;
    case ToastAction::Kind::CheckUpdates:
    case ToastAction::Kind::InstallUpdate:
    case ToastAction::Kind::RestartToUpdate:
    case ToastAction::Kind::OpenUrl:
        updates::perform_update_action(app, action, ctx);
        break;
    }
}

} // namespace quorvane::app::app
