#include "app/src/dialogs/blocking_dialogs.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/form_tools/form_reset.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/dialogs/dropped_files_dialog.hpp"
#include "app/src/dialogs/form_question_dialog.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_guards.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/ui/window.hpp"
#include "app/src/widgets/dialog_buttons.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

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

// A reset of a signed document's fields: go on or not.
void show_reset_signed_form(App& app, ui::Ui& ui) {
    ui.heading(i18n::tr("form-reset-signed-title"));
    ui.label(i18n::tr("form-reset-signed-text"));
    ui.add_space(12.0f);
    std::optional<bool> confirmed;
    ui.horizontal([&](ui::Ui& row) {
        if (widgets::dialog_button_clicked(row, i18n::tr("form-reset-signed-confirm"), true)) {
            confirmed = true;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            confirmed = false;
        }
    });
    if (confirmed) {
        app::form_tools::answer_reset_signed_form(app, *confirmed);
    }
}

// The named file exists in its folder: replace it or not.
void show_save_replace(App& app, ui::Ui& ui) {
    const std::filesystem::path path = app.blocking_dialog->path.value_or(std::filesystem::path());
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    ui.heading(i18n::tr("save-replace-title"));
    ui.add_space(12.0f);
    ui.label(i18n::tr_args("save-replace-text", {{"name", da::document_display_name(path)}, {"folder", folder}}));
    ui.add_space(24.0f);
    std::optional<bool> answer;
    ui.horizontal([&](ui::Ui& row) {
        if (widgets::dialog_button_clicked(row, i18n::tr("overwrite-replace"), true)) {
            answer = true;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            answer = false;
        }
    });
    if (answer) {
        answer_save_replace(app, *answer);
    }
}

// A question before a save: what it is about, then go on or cancel.
void show_save_question(App& app, ui::Context& ctx, ui::Ui& ui) {
    const app::tabs::Tab& tab = *app.active_tab;
    std::string title;
    std::string go_on;
    std::vector<std::string> lines;
    switch (app.blocking_dialog->kind) {
    case Kind::RedactionGuard:
        title = i18n::tr("redact-guard-title");
        lines.push_back(i18n::tr_args(
            "redact-guard-text",
            {{"count", static_cast<double>(da::redaction_mark_count(tab.save_checks))},
             {"name", active_document_name(app)}}));
        go_on = !app.blocking_dialog->file_action ? i18n::tr("redact-guard-keep-save")
                : app.blocking_dialog->file_action->kind == da::FileAction::Kind::Quit
                    ? i18n::tr("redact-guard-keep-quit")
                    : i18n::tr("redact-guard-keep-close");
        break;
    case Kind::RequiredFields: {
        title = i18n::tr("required-title");
        std::vector<std::string> names;
        for (const auto& field : tab.save_checks.form_fields) {
            if (da::required_field_is_empty(tab.save_checks, field)) {
                names.push_back(field.full_name);
            }
        }
        lines.push_back(i18n::tr_args("required-text", {{"count", static_cast<double>(names.size())}}));
        for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
            lines.push_back("\u00b7 " + names[i]);
        }
        if (names.size() > 6) {
            lines.push_back(i18n::tr_args("drop-more", {{"count", static_cast<double>(names.size() - 6)}}));
        }
        go_on = i18n::tr("required-save-anyway");
        break;
    }
    default:
        title = i18n::tr("xfa-hybrid-title");
        lines.emplace_back(i18n::tr("xfa-hybrid-text"));
        go_on = i18n::tr("xfa-hybrid-keep");
        break;
    }
    ui.heading(title);
    ui.add_space(12.0f);
    for (const std::string& line : lines) {
        ui.label(line);
    }
    ui.add_space(24.0f);
    std::optional<bool> answer;
    ui.horizontal([&](ui::Ui& row) {
        if (widgets::dialog_button_clicked(row, go_on, true)) {
            answer = true;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            answer = false;
        }
    });
    if (answer) {
        if (app.blocking_dialog->file_action) {
            answer_redaction_guard(app, *answer, ctx);
        } else {
            da::answer_save_question(app, *answer);
        }
    }
}

// A question with a title, one text and its buttons in a row; the index of
// the button clicked.
std::optional<std::size_t> show_choice(
    ui::Ui& ui, std::string_view title, std::string_view text, const std::vector<std::string_view>& buttons) {
    ui.heading(title);
    ui.add_space(12.0f);
    ui.label(text);
    ui.add_space(24.0f);
    std::optional<std::size_t> clicked;
    ui.horizontal([&](ui::Ui& row) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (widgets::dialog_button_clicked(row, buttons[i], true)) {
                clicked = i;
            }
        }
    });
    return clicked;
}

void show_disk_verdict(App& app, ui::Ui& ui) {
    const bool gone = app.blocking_dialog->kind == Kind::GoneFromDisk;
    const std::string name = da::document_display_name(app.blocking_dialog->path);
    const auto clicked = show_choice(
        ui,
        i18n::tr(gone ? "gone-from-disk-title" : "changed-on-disk-title"),
        i18n::tr_args(gone ? "gone-from-disk-text" : "changed-on-disk-text", {{"name", name}}),
        {i18n::tr("disk-save-anyway"), i18n::tr("menu-save-as"), i18n::tr("common-cancel")});
    if (clicked) {
        answer_disk_verdict(app, static_cast<DiskAnswer>(*clicked));
    }
}

void show_quit_several(App& app, ui::Context& ctx, ui::Ui& ui) {
    const auto count = static_cast<double>(app.blocking_dialog->tab_ids.size());
    const auto clicked = show_choice(
        ui,
        i18n::tr_args("quit-title", {{"count", count}}),
        i18n::tr("quit-text"),
        {i18n::tr("quit-save-all"), i18n::tr("unsaved-discard"), i18n::tr("common-cancel")});
    if (clicked) {
        answer_quit_several(app, static_cast<UnsavedAnswer>(*clicked), ctx);
    }
}

void show_signed_save(App& app, ui::Ui& ui) {
    const auto clicked = show_choice(
        ui,
        i18n::tr("signed-save-title"),
        i18n::tr_args("signed-save-text", {{"name", active_document_name(app)}}),
        {i18n::tr("signed-save-over"), i18n::tr("common-cancel")});
    if (clicked) {
        answer_signed_save(app, *clicked == 0);
    }
}

void open_with_password(App& app) {
    BlockingDialog& dialog = *app.blocking_dialog;
    const std::string path = dialog.path.value_or(std::filesystem::path()).string();
    std::string password = std::move(dialog.typed_password);
    close_dialog(app);
    app::tabs::open_path_in_tab(app, path, std::move(password));
}

// The password field (hidden) with its title, its explanation, an error
// line once a password was refused, and the open and cancel buttons; Enter
// in the field opens. True when cancelled.
bool show_password_dialog(App& app, ui::Context& ctx, ui::Ui& ui) {
    BlockingDialog& dialog = *app.blocking_dialog;
    std::string& text = dialog.typed_password;
    ui.heading(i18n::tr("password-title"));
    ui.label(i18n::tr_args("password-text", {{"name", da::document_display_name(dialog.path)}}));
    const ui::Response field = ui.text_edit(
        text,
        ui::stock::TextEditOptions{
            .id = dialog_id.with("field"), .password = true, .desired_width = dialog_width - 40.0f});
    if (!field.has_focus() && text.empty()) {
        field.request_focus();
    }
    if (field.changed()) {
        dialog.password_refused = false;
    }
    if (dialog.password_refused) {
        ui.label(i18n::tr("password-refused"), {.color = ui::Color32::rgb(0xc6, 0x28, 0x28)});
    }
    ui.add_space(12.0f);
    bool accept = field.lost_focus() && ctx.input().key_pressed(ui::Key::Enter);
    bool cancel = false;
    ui.horizontal([&](ui::Ui& row) {
        accept = widgets::dialog_button_clicked(row, i18n::tr("password-open"), !text.empty()) || accept;
        cancel = widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true);
    });
    if (accept && !cancel) {
        open_with_password(app);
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
        da::save_command(app, dialog.for_quit ? da::AfterSaveAction::Quit : da::AfterSaveAction::CloseTab);
        return;
    }
    core::support::logger("quorvane_app::app")->info("modifications abandonnées à la demande");
    if (dialog.for_quit) {
        tab.changes_discarded_for_quit = true;
        da::quit_application(app, ctx);
    } else {
        app::tabs::close_tab(app, app.active_tab_index);
    }
}

void answer_save_replace(App& app, bool replace) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::SaveReplace) {
        return;
    }
    const BlockingDialog dialog = *app.blocking_dialog;
    close_dialog(app);
    if (!replace || !dialog.path || !app.active_tab->document) {
        // Nothing is written, and a close or quit waiting on the save stops.
        app::tabs::activate_tab_by_id(app);
        return;
    }
    if (dialog.copy) {
        da::start_save_job(app, *dialog.path, true);
    } else {
        da::save_active_document(app, *dialog.path, dialog.after_save);
    }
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

void answer_redaction_guard(App& app, bool keep, ui::Context& ctx) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::RedactionGuard || !app.blocking_dialog->file_action) {
        return;
    }
    const BlockingDialog dialog = *app.blocking_dialog;
    close_dialog(app);
    if (!keep || !bring_tab_forward(app, dialog.tab_id)) {
        app::tabs::activate_tab_by_id(app);
        return;
    }
    // The marks are kept for this state of the document; the action runs
    // again, so that unsaved changes are still asked about.
    app.active_tab->save_checks.kept_marks = da::redaction_mark_count(app.active_tab->save_checks);
    da::run_file_action(app, *dialog.file_action, ctx);
}

void answer_disk_verdict(App& app, DiskAnswer answer) {
    if (!app.blocking_dialog ||
        (app.blocking_dialog->kind != Kind::FileChangedOnDisk && app.blocking_dialog->kind != Kind::GoneFromDisk)) {
        return;
    }
    const BlockingDialog dialog = *app.blocking_dialog;
    close_dialog(app);
    if (answer == DiskAnswer::Cancel || !dialog.path || !bring_tab_forward(app, dialog.tab_id)) {
        app::tabs::activate_tab_by_id(app);
        return;
    }
    if (answer == DiskAnswer::SaveAs) {
        da::open_save_as_dialog(app, da::AfterSaveAction::None);
        return;
    }
    // The user chose to write over what is there now: nothing to compare.
    app.active_tab->file_identity = core::atomic_write::FileIdentity{};
    da::save_active_document(app, *dialog.path, da::AfterSaveAction::None);
}

void answer_quit_several(App& app, UnsavedAnswer answer, ui::Context& ctx) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::QuitSeveralModified) {
        return;
    }
    const std::vector<std::uint64_t> ids = std::move(app.blocking_dialog->tab_ids);
    close_dialog(app);
    switch (answer) {
    case UnsavedAnswer::Save:
        app.save_all_then_quit_queue.emplace(ids.begin(), ids.end());
        break;
    case UnsavedAnswer::Discard:
        core::support::logger("quorvane_app::app")->info("modifications abandonnées à la demande");
        for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
            app::tabs::Tab& tab = app::tabs::tab_at(app, i);
            if (std::ranges::find(ids, tab.id) != ids.end()) {
                tab.changes_discarded_for_quit = true;
            }
        }
        da::quit_application(app, ctx);
        break;
    case UnsavedAnswer::Cancel:
        app::tabs::activate_tab_by_id(app);
        break;
    }
}

void answer_signed_save(App& app, bool save_over) {
    if (!app.blocking_dialog || app.blocking_dialog->kind != Kind::SignedSave) {
        return;
    }
    const BlockingDialog dialog = *app.blocking_dialog;
    close_dialog(app);
    if (!save_over || !dialog.path || !bring_tab_forward(app, dialog.tab_id)) {
        app::tabs::activate_tab_by_id(app);
        return;
    }
    app.active_tab->save_over_signed_chosen = true;
    da::save_active_document(app, *dialog.path, dialog.after_save);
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
            case Kind::OpenPassword:
                cancel = show_password_dialog(app, ctx, ui);
                break;
            case Kind::DroppedFiles:
                cancel = show_dropped_files_dialog(app, ctx, ui);
                break;
            case Kind::CloseSeveralModified:
                show_close_several(app, ui);
                break;
            case Kind::SaveReplace:
                show_save_replace(app, ui);
                break;
            case Kind::ResetSignedForm:
                show_reset_signed_form(app, ui);
                break;
            case Kind::RedactionGuard:
            case Kind::RequiredFields:
            case Kind::XfaHybrid:
                show_save_question(app, ctx, ui);
                break;
            case Kind::FormQuestion:
                cancel = show_form_question_dialog(app, ctx, ui);
                break;
            case Kind::FileChangedOnDisk:
            case Kind::GoneFromDisk:
                show_disk_verdict(app, ui);
                break;
            case Kind::QuitSeveralModified:
                show_quit_several(app, ctx, ui);
                break;
            case Kind::SignedSave:
                show_signed_save(app, ui);
                break;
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
        } else if (app.blocking_dialog->kind == Kind::SaveReplace) {
            answer_save_replace(app, false);
        } else if (app.blocking_dialog->kind == Kind::RedactionGuard && app.blocking_dialog->file_action) {
            answer_redaction_guard(app, false, ctx);
        } else if (app.blocking_dialog->kind == Kind::RedactionGuard ||
                   app.blocking_dialog->kind == Kind::RequiredFields || app.blocking_dialog->kind == Kind::XfaHybrid) {
            da::answer_save_question(app, false);
        } else if (app.blocking_dialog->kind == Kind::FormQuestion) {
            form_question_cancelled(app);
        } else if (app.blocking_dialog->kind == Kind::FileChangedOnDisk ||
                   app.blocking_dialog->kind == Kind::GoneFromDisk) {
            answer_disk_verdict(app, DiskAnswer::Cancel);
        } else if (app.blocking_dialog->kind == Kind::QuitSeveralModified) {
            answer_quit_several(app, UnsavedAnswer::Cancel, ctx);
        } else if (app.blocking_dialog->kind == Kind::SignedSave) {
            answer_signed_save(app, false);
        } else {
            close_dialog(app);
        }
    }
}

} // namespace quorvane::app::dialogs
