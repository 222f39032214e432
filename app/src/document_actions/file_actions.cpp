#include "app/src/document_actions/file_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/recent_files.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/document_actions/save_guards.hpp"
#include "core/src/document/blank_document.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>


namespace quorvane::app::document_actions {

namespace {

using app::App;
using app::tabs::Tab;
using Kind = dialogs::BlockingDialog::Kind;

void close_active_tab_checked(App& app);

// Whatever the interface still holds for the active tab goes into its
// history before a close or a quit decides.
void apply_queued_interface_requests(App& app) {
    history::flush_pending_history(app);
}

// The close of the active tab: the first check that applies stops it.
void close_active_tab_checked(App& app) {
    Tab& tab = *app.active_tab;
    if (tab.save_job) {
        // Carried out when the save ends; a second close leaves one.
        tab.after_job_action = FileAction{.kind = FileAction::Kind::CloseTab};
        return;
    }
    if (app::tabs::tab_document_work_pending(tab)) {
        history::queue_deferred_action(
            app, history::RunAction{[](App& later) { close_active_tab_checked(later); }});
        return;
    }
    if (tab.document && needs_redaction_guard(tab)) {
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = Kind::RedactionGuard,
            .tab_id = tab.id,
            .file_action = FileAction{.kind = FileAction::Kind::CloseTab}};
        return;
    }
    if (tab_has_unsaved_changes(tab) || app::tabs::placement_pending(app)) {
        app.blocking_dialog.reset();
        app.blocking_dialog = dialogs::BlockingDialog{.kind = Kind::UnsavedChanges, .tab_id = tab.id, .for_quit = false};
        return;
    }
    app::tabs::close_tab(app, app.active_tab_index);
}

void quit_checked(App& app) {
    apply_queued_interface_requests(app);
    if (any_tab_busy(app)) {
        app.quit_pending = true;
        return;
    }
    const std::uint64_t count = app::tabs::tab_count(app);
    for (std::uint64_t i = 0; i < count; ++i) {
        const Tab& tab = app::tabs::tab_at(app, i);
        if (tab.document && needs_redaction_guard(tab)) {
            app::tabs::switch_to_tab(app, i);
            app.blocking_dialog = dialogs::BlockingDialog{
                .kind = Kind::RedactionGuard,
                .tab_id = tab.id,
                .file_action = FileAction{.kind = FileAction::Kind::Quit}};
            return;
        }
    }
    std::vector<std::uint64_t> to_save;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Tab& tab = app::tabs::tab_at(app, i);
        if (tab_has_unsaved_changes(tab) || (i == app.active_tab_index && app::tabs::placement_pending(app))) {
            to_save.push_back(i);
        }
    }
    if (to_save.empty()) {
        app.exit_approved = true;
        app.window_close_requested = true;
        return;
    }
    if (to_save.size() == 1) {
        app::tabs::switch_to_tab(app, to_save.front());
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = Kind::UnsavedChanges, .tab_id = app::tabs::tab_at(app, to_save.front()).id, .for_quit = true};
        return;
    }
    std::vector<std::uint64_t> ids;
    for (const std::uint64_t i : to_save) {
        ids.push_back(app::tabs::tab_at(app, i).id);
    }
    app.blocking_dialog = dialogs::BlockingDialog{.kind = Kind::QuitSeveralModified, .tab_ids = std::move(ids)};
}

void open_chosen_path(App& app, const std::string& path) {
    app::tabs::open_path_in_tab(app, path, std::nullopt);
}

void create_new_document(App& app) {
    if (!app.engine.loaded) {
        return;
    }
    if (app.active_tab->document || app.active_tab->open_job) {
        app::tabs::switch_to_tab(app, app::tabs::insert_new_tab(app, app.active_tab_index + 1));
    }
    auto created = core::document::create_blank_document(
        *app.engine.loaded, core::document::new_document_width, core::document::new_document_height);
    if (!created) {
        report_error(
            app,
            ErrorReport{
                .title = std::string(i18n::tr("error-new-document")),
                .cause = core::error::to_string(created.error()),
                .details = core::error::to_string(created.error())});
        return;
    }
    app::tabs::install_document_in_tab(*app.active_tab, std::move(*created));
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
    return tab.save_job || !tab.deferred_actions.empty() ||
           (tab.document && app::tabs::tab_document_work_pending(tab));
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

bool needs_redaction_guard(const Tab& tab) {
    return redaction_guard_needed(tab.save_checks, tab.document_serial);
}

std::string resolve_document_file_name(const core::document::OpenDocument& document) {
    if (document.file_path) {
        return document_display_name(std::filesystem::path(*document.file_path));
    }
    if (document.display_name) {
        return *document.display_name;
    }
    return std::string(i18n::tr("untitled"));
}

void run_file_action(App& app, const FileAction& action, ui::Context& ctx) {
    const bool checked = action.kind == FileAction::Kind::CloseTab || action.kind == FileAction::Kind::Quit;
    if (checked) {
        apply_queued_interface_requests(app);
    }
    diagnostics::journal_line(file_action_journal_name(action.kind));
    switch (action.kind) {
    case FileAction::Kind::Open:
    case FileAction::Kind::NewDocument:
        new_document_or_open_dialog(app, action, ctx);
        break;
    case FileAction::Kind::CloseTab:
        close_active_tab_checked(app);
        break;
    case FileAction::Kind::Quit:
        quit_checked(app);
        break;
    }
}

void new_document_or_open_dialog(App& app, const FileAction& action, ui::Context& /*ctx*/) {
    switch (action.kind) {
    case FileAction::Kind::Open:
        if (action.path) {
            open_chosen_path(app, *action.path);
        } else if (!app.engine.loaded) {
            return;
        } else if (auto chosen = app::file_dialogs::pick_document_from(
                       app.file_dialog_host, i18n::tr("file-dialog-open"), app.last_dialog_folder)) {
            if (chosen->has_parent_path()) {
                app.last_dialog_folder = chosen->parent_path();
            }
            open_chosen_path(app, chosen->string());
        }
        break;
    case FileAction::Kind::NewDocument:
        create_new_document(app);
        break;
    case FileAction::Kind::CloseTab:
        app::tabs::close_tab(app, app.active_tab_index);
        break;
    case FileAction::Kind::Quit:
        app.exit_approved = true;
        app.window_close_requested = true;
        break;
    }
}

void quit_application(App& app, ui::Context& /*ctx*/) {
    quit_checked(app);
}

void open_new_tab_command(App& app) {
    if (app.active_tab->document || app.active_tab->open_job) {
        app::tabs::switch_to_tab(app, app::tabs::insert_new_tab(app, app.active_tab_index + 1));
    }
}

void step_active_tab(App& app, std::int64_t step) {
    const auto count = static_cast<std::int64_t>(app::tabs::tab_count(app));
    if (count < 2) {
        return;
    }
    const std::int64_t moved = (static_cast<std::int64_t>(app.active_tab_index) + step) % count;
    app::tabs::switch_to_tab(app, static_cast<std::uint64_t>(moved < 0 ? moved + count : moved));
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
    // Only a save over the document's own file is checked against what the
    // tab last read or wrote there.
    const bool own_file =
        !copy && tab.document->file_path && app::same_path(*tab.document->file_path, target.string());
    tab.save_job = jobs::spawn_save_job(
        *tab.document, target, copy, jobs::SaveFollowUp::None, app.repaint_handle, {},
        own_file ? tab.file_identity : core::atomic_write::FileIdentity{});
    return true;
}

} // namespace quorvane::app::document_actions
