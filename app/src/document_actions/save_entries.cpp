#include "app/src/document_actions/save_entries.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/file_dialogs/file_dialog_host.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/document_actions/save_guards.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

namespace fs = std::filesystem;

namespace {

using app::App;
using app::tabs::Tab;

std::optional<app::tabs::AfterSaveStep> after_save_step_of(AfterSaveAction after) {
    switch (after) {
    case AfterSaveAction::CloseTab:
        return app::tabs::AfterSaveStep::CloseTab;
    case AfterSaveAction::Quit:
        return app::tabs::AfterSaveStep::Quit;
    case AfterSaveAction::None:
        break;
    }
    return std::nullopt;
}

// A save waits while a text edit is being applied (or a signature placed):
// the request is parked and replayed once the interaction has ended.
bool save_must_wait(const App& app) {
    return app::text_edit_under_way(app.pointer_interaction) || app.signature_placement_state != 0;
}

bool start_save(App& app, const fs::path& path, AfterSaveAction after) {
    Tab& tab = *app.active_tab;
    if (!tab.document || tab.save_job) {
        return false;
    }
    tab.after_save_step = after_save_step_of(after);
    if (!start_save_job(app, path, false)) {
        tab.after_save_step.reset();
        return false;
    }
    return true;
}

// Where the save dialog starts: the document's folder, else the folder of
// the last file dialog.
std::optional<fs::path> save_dialog_folder(const App& app, const Tab& tab) {
    if (tab.document->file_path) {
        const fs::path parent = fs::path(*tab.document->file_path).parent_path();
        if (!parent.empty()) {
            return parent;
        }
    }
    return app.last_dialog_folder;
}

std::string suggested_file_name(const Tab& tab) {
    if (tab.document->file_path) {
        const fs::path name = fs::path(*tab.document->file_path).filename();
        if (!name.empty()) {
            return name.string();
        }
    }
    if (tab.document->display_name && !tab.document->display_name->empty()) {
        return *tab.document->display_name;
    }
    return std::string(i18n::tr("untitled"));
}

// The save dialog, with the chosen folder remembered for the next one.
std::optional<fs::path> ask_save_path(App& app, const Tab& tab) {
    auto chosen = app::file_dialogs::save_pdf(
        app.file_dialog_host, i18n::tr("file-dialog-save-as"), save_dialog_folder(app, tab),
        suggested_file_name(tab));
    if (chosen && chosen->has_parent_path()) {
        app.last_dialog_folder = chosen->parent_path();
    }
    return chosen;
}

// A chosen path without extension gets ".pdf"; a file already there is
// asked about, since the chooser did not see that name.
bool save_to_chosen_path(App& app, const fs::path& chosen, AfterSaveAction after, bool copy) {
    const fs::path path = with_pdf_extension(chosen);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    const bool something_there = !ec && status.type() != fs::file_type::not_found;
    if (path != chosen && something_there) {
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::SaveReplace,
            .tab_id = app.active_tab->id,
            .path = path,
            .after_save = after,
            .copy = copy};
        return true;
    }
    if (copy) {
        return start_save_job(app, path, true);
    }
    return save_document_to_path(app, path, after);
}

} // namespace

fs::path with_pdf_extension(const fs::path& path) {
    if (app::file_dialogs::file_name_extension(path.filename().string())) {
        return path;
    }
    fs::path out = path;
    out += ".pdf";
    return out;
}

bool deferred_save_queued(const Tab& tab) {
    return std::any_of(tab.deferred_actions.begin(), tab.deferred_actions.end(), [](const history::DeferredEntry& e) {
        const auto* run = std::get_if<history::RunAction>(&e.action);
        return run && run->save;
    });
}

bool document_saved_and_unchanged(const App& app, const Tab& tab) {
    if (!tab.document || !tab.document->file_path || tab.document->modified || tab.annotations_unsaved) {
        return false;
    }
    if (!tab.deferred_actions.empty() || tab.annotations.in_flight || !tab.annotations.queue.empty()) {
        return false;
    }
    if (app::text_edit_under_way(app.pointer_interaction)) {
        return false;
    }
    std::error_code ec;
    return fs::exists(fs::path(*tab.document->file_path), ec);
}

void park_save_request(App& app, SaveKind kind, AfterSaveAction after) {
    if (app::text_edit_under_way(app.pointer_interaction)) {
        app.save_waits_for_edit = 1;
    }
    app.pending_save_request =
        PendingSaveRequest{.kind = kind, .after = kind == SaveKind::SaveCopy ? AfterSaveAction::None : after};
}

bool save_document_to_path(App& app, const fs::path& path, AfterSaveAction after) {
    Tab& tab = *app.active_tab;
    if (!tab.document || tab.save_job) {
        return false;
    }
    if (history::active_document_busy(app) || !tab.deferred_actions.empty()) {
        history::queue_deferred_action(
            app,
            history::RunAction{
                .operation = [path, after](App& later) { (void)start_save(later, path, after); }, .save = true});
        return true;
    }
    return start_save(app, path, after);
}

bool save_active_document(App& app, AfterSaveAction after) {
    history::replay_deferred_actions(app);
    const Tab& tab = *app.active_tab;
    if (!tab.document || tab.save_job || deferred_save_queued(tab)) {
        return false;
    }
    if (save_must_wait(app)) {
        park_save_request(app, SaveKind::Save, after);
        return true;
    }
    const std::optional<std::string> path = tab.document->file_path;
    if (after == AfterSaveAction::None && document_saved_and_unchanged(app, tab)) {
        return false;
    }
    if (ask_before_saving(app, SaveKind::Save, after)) {
        return true;
    }
    if (path) {
        return save_document_to_path(app, fs::path(*path), after);
    }
    return open_save_as_dialog(app, after);
}

bool open_save_as_dialog(App& app, AfterSaveAction after) {
    history::replay_deferred_actions(app);
    if (!app.active_tab->document || app.active_tab->save_job) {
        return false;
    }
    if (save_must_wait(app)) {
        park_save_request(app, SaveKind::SaveAs, after);
        return true;
    }
    if (ask_before_saving(app, SaveKind::SaveAs, after)) {
        return true;
    }
    const Tab& tab = *app.active_tab;
    const std::optional<fs::path> chosen = ask_save_path(app, tab);
    // The dialog blocked the frame; the tab may have lost its document.
    if (!chosen || !app.active_tab->document) {
        return false;
    }
    return save_to_chosen_path(app, *chosen, after, false);
}

bool start_save_copy_dialog(App& app) {
    if (!app.active_tab->document) {
        return false;
    }
    if (save_must_wait(app)) {
        park_save_request(app, SaveKind::SaveCopy, AfterSaveAction::None);
        return true;
    }
    if (ask_before_saving(app, SaveKind::SaveCopy, AfterSaveAction::None)) {
        return true;
    }
    const std::optional<fs::path> chosen = ask_save_path(app, *app.active_tab);
    if (!chosen || !app.active_tab->document) {
        return false;
    }
    return save_to_chosen_path(app, *chosen, AfterSaveAction::None, true);
}

void replay_pending_save(App& app) {
    if (!app.pending_save_request || app.pointer_interaction.kind != app::PointerInteraction::Kind::None ||
        app.signature_placement_state != 0) {
        return;
    }
    const PendingSaveRequest request = *std::exchange(app.pending_save_request, std::nullopt);
    switch (request.kind) {
    case SaveKind::SaveAs:
        open_save_as_dialog(app, request.after);
        break;
    case SaveKind::SaveCopy:
        start_save_copy_dialog(app);
        break;
    case SaveKind::Save:
        if (request.after != AfterSaveAction::None ||
            (app.active_tab->document && app.active_tab->document->modified)) {
            save_active_document(app, request.after);
        }
        break;
    }
}

} // namespace quorvane::app::document_actions
