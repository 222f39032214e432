#include "app/src/document_actions/file_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>

namespace quorvane::app::document_actions {

namespace {

using app::App;
using app::tabs::Tab;

bool job_running(const jobs::JobThread& job) {
    return !job.done->load();
}

void close_active_tab(App& app);

// The close of the active tab, once nothing runs on it.
void close_active_tab_when_idle(App& app) {
    if (tab_busy_with_work(*app.active_tab)) {
        history::queue_deferred_action(
            app, history::RunAction{[](App& later) { close_active_tab_when_idle(later); }});
        return;
    }
    close_active_tab(app);
}

void close_active_tab(App& app) {
    const Tab& tab = *app.active_tab;
    if (tab_has_unsaved_changes(tab)) {
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::UnsavedChanges, .tab_id = tab.id, .for_quit = false};
        return;
    }
    app::tabs::close_tab(app, app.active_tab_index);
}

void quit(App& app) {
    history::replay_deferred_actions(app);
    if (any_tab_busy(app)) {
        app.quit_pending = true;
        return;
    }
    for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
        const Tab& tab = app::tabs::tab_at(app, i);
        if (tab_has_unsaved_changes(tab)) {
            app::tabs::switch_to_tab(app, i);
            app.blocking_dialog = dialogs::BlockingDialog{
                .kind = dialogs::BlockingDialog::Kind::UnsavedChanges, .tab_id = tab.id, .for_quit = true};
            return;
        }
    }
    app.exit_approved = true;
    app.window_close_requested = true;
}

std::string_view action_name(FileAction::Kind kind) {
    switch (kind) {
    case FileAction::Kind::Open:
        return "ouvrir";
    case FileAction::Kind::NewDocument:
        return "nouveau document";
    case FileAction::Kind::CloseTab:
        return "fermer l'onglet";
    case FileAction::Kind::Quit:
        return "quitter";
    }
    return "";
}

} // namespace

std::string document_display_name(const std::optional<std::filesystem::path>& path) {
    if (path) {
        std::filesystem::path p = *path;
        if (p.has_filename() == false && p.has_parent_path()) {
            p = p.parent_path();
        }
        // A root or a ".." names no file; bytes that are not UTF-8 are
        // shown replaced rather than passed on to the text layer.
        const std::filesystem::path name = p.filename();
        if (!name.empty() && name != "." && name != "..") {
            return core::support::utf8_lossy(name.native());
        }
    }
    return std::string(i18n::tr("untitled"));
}

bool tab_has_unsaved_changes(const Tab& tab) {
    if (!tab.document || tab.changes_discarded_for_quit) {
        return false;
    }
    return tab.document->modified || tab.annotations_unsaved;
}

bool tab_busy_with_work(const Tab& tab) {
    if (tab.save_job || !tab.deferred_actions.empty()) {
        return true;
    }
    if (tab.document && (tab.annotations.in_flight || !tab.annotations.queue.empty())) {
        return true;
    }
    return tab.document && std::any_of(tab.document_jobs.begin(), tab.document_jobs.end(), [](const auto& job) {
               return job_running(job.thread);
           });
}

bool any_tab_busy(const App& app) {
    for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
        if (tab_busy_with_work(app::tabs::tab_at(app, i))) {
            return true;
        }
    }
    return false;
}

bool all_tabs_idle(const App& app) {
    for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
        const Tab& tab = app::tabs::tab_at(app, i);
        if (tab_busy_with_work(tab) || tab_has_unsaved_changes(tab)) {
            return false;
        }
    }
    return true;
}

void run_file_action(App& app, const FileAction& action, ui::Context& /*ctx*/) {
    diagnostics::journal_line(action_name(action.kind));
    switch (action.kind) {
    case FileAction::Kind::Open:
        if (action.path) {
            app::tabs::open_path_in_tab(app, *action.path, std::nullopt);
        } else if (auto chosen = app::file_dialogs::pick_document_from(
                       app.file_dialog_host, i18n::tr("file-dialog-open"), app.last_dialog_folder)) {
            if (chosen->has_parent_path()) {
                app.last_dialog_folder = chosen->parent_path();
            }
            app::tabs::open_path_in_tab(app, chosen->string(), std::nullopt);
        }
        break;
    case FileAction::Kind::NewDocument:
        report_error(
            app,
            ErrorReport{
                .title = std::string(i18n::tr("error-new-document")),
                .cause = std::string(i18n::tr("cause-new-document-unavailable"))});
        break;
    case FileAction::Kind::CloseTab:
        close_active_tab_when_idle(app);
        break;
    case FileAction::Kind::Quit:
        quit(app);
        break;
    }
}

void request_quit(App& app, ui::Context& /*ctx*/) {
    quit(app);
}

void close_tab_request(App& app, std::uint64_t index, ui::Context& ctx) {
    if (index >= app::tabs::tab_count(app)) {
        return;
    }
    const Tab& tab = app::tabs::tab_at(app, index);
    if (index == app.active_tab_index || tab_has_unsaved_changes(tab) || tab_busy_with_work(tab)) {
        app::tabs::switch_to_tab(app, index);
        if (app.active_tab_index == index) {
            run_file_action(app, FileAction{.kind = FileAction::Kind::CloseTab}, ctx);
        }
        return;
    }
    app::tabs::close_tab(app, index);
}

void handle_tab_list_request(App& app, const std::vector<std::uint64_t>& ids) {
    if (ids.empty()) {
        return;
    }
    app.close_list_return_tab = app.active_tab->id;
    std::size_t modified = 0;
    for (std::uint64_t i = 0; i < app::tabs::tab_count(app); ++i) {
        const Tab& tab = app::tabs::tab_at(app, i);
        if (std::ranges::find(ids, tab.id) != ids.end() && tab.document && tab.document->modified) {
            ++modified;
        }
    }
    if (modified > 1) {
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::CloseSeveralModified, .tab_ids = ids};
        return;
    }
    app.tabs_to_close.insert(app.tabs_to_close.end(), ids.begin(), ids.end());
}

bool start_save_job(App& app, const std::filesystem::path& target, bool copy) {
    Tab& tab = *app.active_tab;
    if (!tab.document || tab.save_job) {
        return false;
    }
    tab.save_job =
        jobs::spawn_save_job(*tab.document, target, copy, jobs::SaveFollowUp::None, app.repaint_handle);
    return true;
}

} // namespace quorvane::app::document_actions
