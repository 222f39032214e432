#include "app/src/app/files.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/open_results.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/app/window_view.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

namespace {

namespace da = document_actions;

auto save_log() {
    return core::support::logger("quorvane_app::app::files");
}

// The document takes the written path as its own and counts as saved.
void take_saved_path(tabs::Tab& tab, const jobs::SaveSuccess& saved) {
    core::document::OpenDocument& document = *tab.document;
    document.file_path = saved.path.string();
    document.display_name.reset();
    document.modified = false;
    tab.history.saved_marker = tab.history.counter;
    if (saved.stamp) {
        document.saved_stamp = saved.stamp;
    }
    tab.path = saved.path.string();
    tab.annotations_unsaved = false;
}

void run_after_save_step(App& app, tabs::AfterSaveStep step, ui::Context& ctx) {
    switch (step) {
    case tabs::AfterSaveStep::CloseTab:
        da::run_file_action(app, da::FileAction{.kind = da::FileAction::Kind::CloseTab}, ctx);
        break;
    case tabs::AfterSaveStep::Quit:
        da::request_quit(app, ctx);
        break;
    }
}

void apply_saved_in_place(App& app, const jobs::SaveSuccess& saved, jobs::SaveFollowUp follow_up, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    if (!history::document_exclusive_for_edit(app) || tab.document.use_count() > 1) {
        core::support::logger("quorvane_app::app")
            ->error("document encore partagé : enregistrement non pris en compte");
        return;
    }
    take_saved_path(tab, saved);
    add_recent_file(app.recent, saved.path.string());
    push_toast(
        app.toasts,
        Toast{
            .text = saved.toast_text.value_or(
                i18n::tr_args("toast-saved", {{"name", da::document_display_name(saved.path)}})),
            .kind = ToastKind::Success});
    if (auto step = std::exchange(tab.after_save_step, std::nullopt)) {
        run_after_save_step(app, *step, ctx);
    }
    if (follow_up == jobs::SaveFollowUp::Quit) {
        app.quit_pending = true;
    }
}

// A failed save of the document's own file (or under a new name): the tab
// and its changes stay; the report offers to try again and to save under
// another name, and stays until the user closes it.
void report_failed_save(App& app, const std::filesystem::path& target, const core::error::CoreError& error) {
    tabs::Tab& tab = *app.active_tab;
    tab.after_save_step.reset();
    const bool own_file = tab.document && tab.document->file_path &&
                          same_path(*tab.document->file_path, target.string());
    da::ErrorReport report{
        .title = own_file ? std::string(i18n::tr("error-save"))
                          : i18n::tr_args("error-save-as", {{"name", da::document_display_name(target)}}),
        .cause = open_error_text(target.string(), error),
        .details = core::error::to_string(error)};
    // Retry first, then save as, then the details.
    da::report_error_with_buttons(
        app,
        report,
        {ToastButton{
             .label = std::string(i18n::tr("save-retry")),
             .action = ToastAction{.kind = ToastAction::Kind::RetrySave, .tab_id = tab.id}},
         ToastButton{
             .label = std::string(i18n::tr("menu-save-as")),
             .action = ToastAction{.kind = ToastAction::Kind::SaveCopy, .tab_id = tab.id}}},
        true);
}

void apply_saved_copy(App& app, const jobs::SaveJob& job, const jobs::SaveOutcome& outcome) {
    if (outcome.result) {
        add_recent_file(app.recent, outcome.result->path.string());
        push_toast(
            app.toasts,
            Toast{
                .text = outcome.result->toast_text.value_or(i18n::tr_args(
                    "toast-copy-saved", {{"name", da::document_display_name(outcome.result->path)}})),
                .kind = ToastKind::Success});
        return;
    }
    da::report_error(
        app,
        da::ErrorReport{
            .title = i18n::tr_args("error-save-as", {{"name", da::document_display_name(job.target)}}),
            .cause = open_error_text(job.target.string(), outcome.result.error()),
            .details = core::error::to_string(outcome.result.error())});
}

} // namespace

void apply_save_result(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.save_job || !jobs::save_job_replied(*tab.save_job)) {
        return;
    }
    // The job leaves the tab for the test: a document still shared keeps
    // its outcome waiting for a later frame.
    jobs::SaveJob job = std::move(*tab.save_job);
    tab.save_job.reset();
    const bool succeeded = job.slot->result.has_value();
    if (succeeded && !job.copy && job.slot->status == jobs::save_finished &&
        (!history::document_exclusive_for_edit(app) || tab.document.use_count() > 1)) {
        tab.save_job = std::move(job);
        return;
    }
    app.abandoned_jobs.adopt(std::move(job.thread));
    const jobs::SaveOutcome outcome = std::move(*job.slot);
    if (job.copy) {
        apply_saved_copy(app, job, outcome);
        return;
    }
    if (outcome.status != jobs::save_finished) {
        diagnostics::journal_line("enregistrement suspendu : fichier changé sur le disque");
        app.blocking_dialog = dialogs::BlockingDialog{
            .kind = dialogs::BlockingDialog::Kind::FileChangedOnDisk,
            .tab_id = tab.id,
            .save_status = outcome.status};
        return;
    }
    if (!outcome.result) {
        diagnostics::journal_line("enregistrement impossible");
        save_log()->info("enregistrement impossible : {}", outcome.result.error());
        report_failed_save(app, job.target, outcome.result.error());
        return;
    }
    diagnostics::journal_line("document enregistré");
    save_log()->info("document enregistré : {}", outcome.result->path.string());
    apply_saved_in_place(app, *outcome.result, outcome.follow_up, ctx);
}

void process_document_files(App& app, ui::Context& ctx) {
    const OpenOutcome opened = take_open_result(app, *app.active_tab);
    if (opened == OpenOutcome::CloseTab) {
        tabs::close_tab(app, app.active_tab_index);
    }
    if (opened != OpenOutcome::Nothing) {
        ctx.request_repaint();
    }
    apply_save_result(app, ctx);
}

} // namespace quorvane::app::app
