#include "app/src/document_actions/save_entries.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/recent_files.hpp"
#include "app/src/app/tabs/upkeep.hpp"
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

std::optional<FileAction> follow_up_action(AfterSaveAction after) {
    switch (after) {
    case AfterSaveAction::CloseTab:
        return FileAction{.kind = FileAction::Kind::CloseTab};
    case AfterSaveAction::Quit:
        return FileAction{.kind = FileAction::Kind::Quit};
    case AfterSaveAction::None:
        break;
    }
    return std::nullopt;
}

// The document's file is where the save goes (compared component by
// component, so "a/./b" is "a/b").
bool saving_over_own_file(const Tab& tab, const fs::path& target) {
    return tab.document && tab.document->file_path && app::same_path(*tab.document->file_path, target.string());
}

// Edits waiting to be applied: a text session open in the edit tool, the
// document's own work in flight, or actions queued before this one (a save
// replayed from the queue does not wait for those queued after it).
bool save_must_be_queued(const App& app, const Tab& tab) {
    return app::tabs::tab_document_work_pending(tab) || tab.edit_session.text_edit_open ||
           history::active_document_busy(app) || (!tab.replaying_deferred && !tab.deferred_actions.empty());
}

// A save over a signed file that would break or change what the signature
// covers is asked about first, unless the user already chose to save over
// it in this tab.
bool signed_save_question_due(const Tab& tab, const fs::path& target) {
    const core::document::OpenDocument& document = *tab.document;
    if (!saving_over_own_file(tab, target) || tab.save_over_signed_chosen) {
        return false;
    }
    switch (document.signature_state.tag) {
    case core::engine::SignatureTag::Unsigned:
        return false;
    case core::engine::SignatureTag::Lost:
        return true;
    case core::engine::SignatureTag::Signed:
        break;
    }
    return check_save_respects_certification(document);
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
    if (!start_save_job(app, path, false)) {
        return false;
    }
    tab.after_job_action = follow_up_action(after);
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
    return save_active_document(app, path, after);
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

bool active_document_is_saved(const App& app) {
    const Tab& tab = *app.active_tab;
    if (!tab.document || !tab.document->file_path || tab.document->modified || tab.annotations_unsaved) {
        return false;
    }
    if (app::text_edit_under_way(app.pointer_interaction)) {
        return false;
    }
    if (!tab.deferred_actions.empty() || app::tabs::tab_document_work_pending(tab)) {
        return false;
    }
    if (tab.edit_session.text_edit_open && tab.edit_session.text_edit_changed) {
        return false;
    }
    if (app::tabs::placement_pending(app)) {
        return false;
    }
    // A file removed behind the program's back holds nothing any more.
    std::error_code ec;
    (void)fs::status(fs::path(*tab.document->file_path), ec);
    return !ec;
}

bool check_save_respects_certification(const core::document::OpenDocument& document) {
    if (!document.modified || document.signature_state.tag != core::engine::SignatureTag::Signed) {
        return false;
    }
    // Which changes a certification permits is not read yet: a certified
    // file counts as refusing every change, so the user is asked rather
    // than the certification broken silently.
    const auto& bytes = document.engine_document->document().bytes();
    static constexpr std::string_view certification = "/DocMDP";
    return std::search(bytes.begin(), bytes.end(), certification.begin(), certification.end()) != bytes.end();
}

void park_save_request(App& app, SaveKind kind, AfterSaveAction after) {
    if (app::text_edit_under_way(app.pointer_interaction)) {
        app.save_waits_for_edit = 1;
    }
    app.pending_save_request =
        PendingSaveRequest{.kind = kind, .after = kind == SaveKind::SaveCopy ? AfterSaveAction::None : after};
}

bool save_active_document(App& app, const fs::path& target, AfterSaveAction after) {
    Tab& tab = *app.active_tab;
    if (tab.save_job) {
        return false;
    }
    if (save_must_be_queued(app, tab)) {
        history::queue_deferred_action(
            app,
            history::RunAction{
                .operation = [target, after](App& later) { (void)save_active_document(later, target, after); },
                .save = true});
        return true;
    }
    if (after == AfterSaveAction::None && saving_over_own_file(tab, target) && active_document_is_saved(app)) {
        return false;
    }
    history::flush_pending_history(app);
    if (!tab.document) {
        return false;
    }
    if (signed_save_question_due(tab, target)) {
        app.blocking_dialog.reset();
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::SignedSave, .tab_id = tab.id, .path = target, .after_save = after};
        return true;
    }
    return start_save(app, target, after);
}

bool save_command(App& app, AfterSaveAction after) {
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
    if (after == AfterSaveAction::None && active_document_is_saved(app)) {
        return false;
    }
    if (ask_before_saving(app, SaveKind::Save, after)) {
        return true;
    }
    if (path) {
        return save_active_document(app, fs::path(*path), after);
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
            save_command(app, request.after);
        }
        break;
    }
}

} // namespace quorvane::app::document_actions
