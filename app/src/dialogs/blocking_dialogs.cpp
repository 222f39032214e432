#include "app/src/dialogs/blocking_dialogs.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/dialogs/dropped_files_dialog.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/ui/window.hpp"
#include "app/src/widgets/dialog_buttons.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::dialogs {

namespace {

namespace da = document_actions;
using app::App;
using Kind = BlockingDialog::Kind;

const ui::Id dialog_id = ui::Id::of("blocking-dialog");
constexpr float dialog_width = 420.0f;

// The tab the dialog is about becomes the active one; false when it is gone.
bool bring_tab_forward(App& app, std::uint64_t id) {
    for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
        if (app::tabs::tab_at(app, i).id == id) {
            app::tabs::switch_to_tab(app, i);
            return app.active_tab->id == id;
        }
    }
    return false;
}

std::string active_document_name(const App& app) {
    const auto& document = app.active_tab->document;
    if (document && document->file_path) {
        return da::document_display_name(std::filesystem::path(*document->file_path));
    }
    return da::document_display_name(std::nullopt);
}

void show_unsaved_changes(App& app, ui::Context& ctx, ui::Ui& ui) {
    ui.heading(i18n::tr("unsaved-title"));
    ui.label(i18n::tr_args("unsaved-text", {{"name", active_document_name(app)}}));
    ui.add_space(12.0f);
    // Enter answers with the first button.
    std::optional<UnsavedAnswer> answer;
    if (ctx.input_mut().consume_key(ui::Modifiers{}, ui::Key::Enter) > 0) {
        answer = UnsavedAnswer::Save;
    }
    ui.horizontal([&](ui::Ui& row) {
        if (widgets::dialog_button_clicked(row, i18n::tr("unsaved-save"), true)) {
            answer = UnsavedAnswer::Save;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("unsaved-discard"), true)) {
            answer = UnsavedAnswer::Discard;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            answer = UnsavedAnswer::Cancel;
        }
    });
    if (answer) {
        answer_unsaved_changes(app, *answer, ctx);
    }
}

void close_dialog(App& app);

void show_close_several(App& app, ui::Ui& ui) {
    const BlockingDialog& dialog = *app.blocking_dialog;
    ui.heading(i18n::tr("close-several-title"));
    ui.label(i18n::tr_args("close-several-text", {{"count", static_cast<double>(dialog.tab_ids.size())}}));
    ui.add_space(12.0f);
    std::optional<bool> go_on;
    ui.horizontal([&](ui::Ui& row) {
        if (widgets::dialog_button_clicked(row, i18n::tr("close-several-review"), true)) {
            go_on = true;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            go_on = false;
        }
    });
    if (go_on) {
        answer_close_several(app, *go_on);
    }
}

struct PathDialogTexts {
    std::string title;
    std::string text;
    std::string accept;
    std::string error;
};

PathDialogTexts path_dialog_texts(const BlockingDialog& dialog) {
    switch (dialog.kind) {
    case Kind::SavePath:
        return {std::string(i18n::tr("save-path-title")), std::string(i18n::tr("save-path-text")),
                std::string(i18n::tr("save-path-save")), std::string(i18n::tr("save-path-invalid"))};
    case Kind::OpenPath:
        return {std::string(i18n::tr("open-path-title")), std::string(i18n::tr("open-path-text")),
                std::string(i18n::tr("open-path-open")), std::string(i18n::tr("open-path-invalid"))};
    default:
        return {std::string(i18n::tr("password-title")),
                i18n::tr_args(
                    "password-text",
                    {{"name", da::document_display_name(dialog.path)}}),
                std::string(i18n::tr("password-open")), std::string(i18n::tr("password-refused"))};
    }
}

void accept_path_dialog(App& app, ui::Context& ctx) {
    BlockingDialog& dialog = *app.blocking_dialog;
    switch (dialog.kind) {
    case Kind::SavePath:
        answer_save_path(app, ctx);
        break;
    case Kind::OpenPath: {
        const std::filesystem::path path(dialog.text);
        if (dialog.text.empty() || !path.is_absolute()) {
            dialog.password_refused = true;
            return;
        }
        close_dialog(app);
        da::run_file_action(app, da::FileAction{.kind = da::FileAction::Kind::Open, .path = path.string()}, ctx);
        break;
    }
    default: {
        const std::string path = dialog.path.value_or(std::filesystem::path()).string();
        std::string password = std::move(dialog.typed_password);
        close_dialog(app);
        app::tabs::open_path_in_tab(app, path, std::move(password));
        break;
    }
    }
}

// One text field (a password hidden) with its title, its explanation, an
// error line once the answer was refused, and the accept and cancel
// buttons; Enter in the field accepts. True when cancelled.
bool show_path_dialog(App& app, ui::Context& ctx, ui::Ui& ui) {
    BlockingDialog& dialog = *app.blocking_dialog;
    const bool password = dialog.kind == Kind::OpenPassword;
    const PathDialogTexts texts = path_dialog_texts(dialog);
    std::string& text = password ? dialog.typed_password : dialog.text;
    ui.heading(texts.title);
    ui.label(texts.text);
    const ui::Response field = ui.text_edit(
        text,
        ui::stock::TextEditOptions{
            .id = dialog_id.with("field"), .password = password, .desired_width = dialog_width - 40.0f});
    if (!field.has_focus() && text.empty()) {
        field.request_focus();
    }
    if (field.changed()) {
        dialog.password_refused = false;
    }
    if (dialog.password_refused) {
        ui.label(texts.error, {.color = ui::Color32::rgb(0xc6, 0x28, 0x28)});
    }
    ui.add_space(12.0f);
    bool accept = field.lost_focus() && ctx.input().key_pressed(ui::Key::Enter);
    bool cancel = false;
    ui.horizontal([&](ui::Ui& row) {
        accept = widgets::dialog_button_clicked(row, texts.accept, !text.empty()) || accept;
        cancel = widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true);
    });
    if (accept && !cancel) {
        accept_path_dialog(app, ctx);
    }
    return cancel;
}

void close_dialog(App& app) {
    app.blocking_dialog.reset();
}

} // namespace

void answer_unsaved_changes(App& app, UnsavedAnswer answer, ui::Context& ctx) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::UnsavedChanges) {
        return;
    }
    const BlockingDialog dialog = *app.blocking_dialog;
    close_dialog(app);
    if (answer == UnsavedAnswer::Cancel || !bring_tab_forward(app, dialog.tab_id)) {
        // Nothing of the close or the quit goes on.
        app::tabs::activate_tab_by_id(app);
        return;
    }
    app::tabs::Tab& tab = *app.active_tab;
    if (answer == UnsavedAnswer::Save) {
        tab.after_save_step = dialog.for_quit ? app::tabs::AfterSaveStep::Quit : app::tabs::AfterSaveStep::CloseTab;
        if (da::save_active_document(app, std::nullopt, ctx) == da::SaveStart::NothingToSave) {
            tab.after_save_step.reset();
        }
        return;
    }
    core::support::logger("quorvane_app::app")->info("modifications abandonnées à la demande");
    if (dialog.for_quit) {
        tab.changes_discarded_for_quit = true;
        da::request_quit(app, ctx);
    } else {
        app::tabs::close_tab(app, app.active_tab_index);
    }
}

void answer_save_path(App& app, ui::Context& ctx) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::SavePath) {
        return;
    }
    BlockingDialog& dialog = *app.blocking_dialog;
    const std::filesystem::path path(dialog.text);
    if (dialog.text.empty() || !path.is_absolute() || !path.has_filename()) {
        dialog.password_refused = true; // shows the field's error
        return;
    }
    const std::uint64_t tab_id = dialog.tab_id;
    close_dialog(app);
    if (!bring_tab_forward(app, tab_id)) {
        app::tabs::activate_tab_by_id(app);
        return;
    }
    da::save_active_document(app, path, ctx);
}

void answer_close_several(App& app, bool go_on) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::CloseSeveralModified) {
        return;
    }
    const std::vector<std::uint64_t> ids = std::move(app.blocking_dialog->tab_ids);
    close_dialog(app);
    if (go_on) {
        app.tabs_to_close.insert(app.tabs_to_close.end(), ids.begin(), ids.end());
    } else {
        app::tabs::activate_tab_by_id(app);
    }
}

void show_blocking_dialogs(App& app, ui::Context& ctx) {
    if (!app.blocking_dialog) {
        return;
    }
    bool cancel = false;
    const ui::Modal::Output out =
        ui::Modal{.id = dialog_id, .width = dialog_width, .close_on_backdrop = false}.show(ctx, [&](ui::Ui& ui) {
            switch (app.blocking_dialog->kind) {
            case Kind::UnsavedChanges:
                show_unsaved_changes(app, ctx, ui);
                break;
            case Kind::SavePath:
            case Kind::OpenPath:
            case Kind::OpenPassword:
                cancel = show_path_dialog(app, ctx, ui);
                break;
            case Kind::DroppedFiles:
                cancel = show_dropped_files_dialog(app, ctx, ui);
                break;
            case Kind::CloseSeveralModified:
                show_close_several(app, ui);
                break;
            case Kind::FileChangedOnDisk:
            case Kind::Message:
                ui.label(app.blocking_dialog->text);
                if (widgets::dialog_button_clicked(ui, i18n::tr("common-ok"), true)) {
                    cancel = true;
                }
                break;
            }
        });
    if (app.blocking_dialog && (out.close_requested || cancel)) {
        if (app.blocking_dialog->kind == Kind::UnsavedChanges) {
            answer_unsaved_changes(app, UnsavedAnswer::Cancel, ctx);
        } else if (app.blocking_dialog->kind == Kind::CloseSeveralModified) {
            answer_close_several(app, false);
        } else if (app.blocking_dialog->kind == Kind::SavePath) {
            // The save that asked for a path does not happen, nor what
            // waited for it.
            close_dialog(app);
            app.active_tab->after_save_step.reset();
            app::tabs::activate_tab_by_id(app);
        } else {
            close_dialog(app);
        }
    }
}

} // namespace quorvane::app::dialogs
