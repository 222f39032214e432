#include "app/src/app/open_results.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/page_tree_precheck.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "core/src/engine/page_queries.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "core/src/support/logging.hpp"

#include <cerrno>
#include <filesystem>

namespace quorvane::app::app {

namespace {

using Outcome = OpenOutcome;

auto files_log() {
    return core::support::logger("quorvane_app::app::files");
}

// A file that is gone, is a folder or has an invalid name leaves the recent
// files; one refused for another reason (permission, busy) stays.
bool drop_from_recent_files(const core::error::CoreError& error) {
    const auto* access = error.get_if<core::error::FileAccess>();
    if (access == nullptr) {
        return true;
    }
    const int code = access->error.code.value();
    return code == ENOENT || code == EISDIR || code == ENAMETOOLONG || code == ENOTDIR;
}

} // namespace

OpenOutcome take_open_result(App& app, tabs::Tab& tab) {
    if (!tab.open_job) {
        return Outcome::Nothing;
    }
    auto result = tab.open_job->reply.try_recv();
    if (!result) {
        if (!tab.open_job->reply.is_closed()) {
            return Outcome::Nothing;
        }
        // The job ended without a reply: it failed.
        result = jobs::OpenResult(std::unexpected(
            core::error::CoreError{core::error::Interrupted{"ouverture interrompue"}}));
    }
    const bool password_given = tab.open_job->password_given;
    app.abandoned_jobs.adopt(std::move(tab.open_job->thread));
    tab.open_job.reset();
    const std::string path = tab.path.value_or("");
    if (!result->has_value() && result->error().is<core::error::PasswordRequired>()) {
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::OpenPassword,
            .tab_id = tab.id,
            .path = std::filesystem::path(path),
            .password_refused = password_given};
        return Outcome::Applied;
    }
    if (result->has_value()) {
        tabs::install_document_in_tab(tab, std::move(**result));
        tabs::spawn_scan_check_job(app.repaint_handle, tab, true);
        // Written out while the user looks at the first page, the state from
        // before the first change is ready when that change comes; the job
        // reads its own share of the engine document, so it holds back no
        // change.
        start_undo_snapshot_job(app, tab);
        // The page tree is examined now rather than at the first page edit.
        tabs::start_page_tree_precheck(tab, app.abandoned_jobs, app.repaint_handle);
        const std::uint64_t pages = core::engine::document_page_count(*tab.document);
        if (tab.page_after_open && *tab.page_after_open < pages) {
            tab.current_page = *tab.page_after_open;
            tab.anchor_page = *tab.page_after_open;
            tab.scroll_request = *tab.page_after_open;
        }
        tab.page_after_open.reset();
        add_recent_file(app.recent, path);
        core::support::logger("quorvane_app::app")
            ->info("document ouvert : {} ({} page(s))", path, pages);
        files_log()->info("document ouvert ({} pages)", pages);
        diagnostics::journal_line("document ouvert");
        return Outcome::Applied;
    }
    core::support::logger("quorvane_app::app")
        ->error("ouverture impossible : {} : {}", path, result->error());
    diagnostics::journal_line("ouverture impossible");
    if (drop_from_recent_files(result->error())) {
        remove_recent_file(app.recent, path);
    }
    tab.page_after_open.reset();
    tabs::OpenFailure failure{.path = path, .error = std::move(result->error())};
    if (tab.close_if_open_fails && !tab.document) {
        app.failed_opens.push_back(std::move(failure));
        return Outcome::CloseTab;
    }
    tab.open_failure = std::move(failure);
    return Outcome::Applied;
}

bool apply_open_results(App& app) {
    const std::uint8_t held = std::exchange(app.tab_switch_held, 1);
    bool changed = false;
    std::uint64_t index = 0;
    while (index < tabs::tab_count(app)) {
        const Outcome outcome = take_open_result(app, tabs::tab_at(app, index));
        if (outcome == Outcome::CloseTab) {
            app.tab_switch_held = 0;
            tabs::close_tab(app, index);
            app.tab_switch_held = 1;
            changed = true;
            continue; // the next tab now sits at this index
        }
        changed = changed || outcome == Outcome::Applied;
        ++index;
    }
    app.tab_switch_held = held;
    return changed;
}

} // namespace quorvane::app::app
