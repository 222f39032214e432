#include "app/src/app/drop_insertion.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/drop.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_lists.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <numeric>

namespace quorvane::app::app {

namespace {

namespace fs = std::filesystem;

std::string skipped_name(const fs::path& path) {
    return i18n::tr_args("drop-skipped-name", {{"name", document_actions::document_display_name(path)}});
}

void apply_inserted(App& app, const jobs::InsertPdfJob& job, jobs::PdfsInserted inserted) {
    if (tabs::switch_to_tab_with_id(app, job.tab_id) && app.active_tab->document) {
        const std::uint64_t before = core::engine::document_page_count(*app.active_tab->document);
        const std::uint64_t added = inserted.merged.page_count > before ? inserted.merged.page_count - before : 0;
        std::vector<std::uint64_t> pages(added);
        std::iota(pages.begin(), pages.end(), std::min(job.gap_index, before));
        install_prepared_document(app, "action-insert-pdf", "error-insert", std::move(inserted.merged), pages);
    }
    if (const std::string notice = scripts_unfollowed_notice(inserted.scripts_unfollowed); !notice.empty()) {
        push_toast(app.toasts, Toast{.text = notice, .kind = ToastKind::Warning});
    }
    if (!inserted.failed.empty()) {
        std::vector<std::string> names;
        for (const jobs::InsertFileFailure& failure : inserted.failed) {
            names.push_back(skipped_name(failure.path));
        }
        push_toast(
            app.toasts,
            Toast{
                .text = i18n::tr_args("drop-skipped", {{"names", join_with_commas(names)}}) + " " +
                        open_error_text(inserted.failed.front().path.string(), inserted.failed.front().error),
                .kind = ToastKind::Warning});
    }
}

} // namespace

std::string scripts_unfollowed_notice(const std::vector<std::string>& names) {
    return list_skipped_file_names(names).value_or(std::string{});
}

void start_pdf_insertion(App& app, const std::vector<fs::path>& pdfs, std::uint64_t gap_index) {
    if (!active_tab_idle_for_drop(app)) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document->permissions.assemble) {
        push_toast(
            app.toasts,
            Toast{.text = std::string(i18n::tr("reason-restricted-assemble")), .kind = ToastKind::Info});
        return;
    }
    if (!app.engine.loaded) {
        return;
    }
    // The state the tab wrote out ahead for its next change is the document
    // as it is now: the job starts from it instead of the window writing the
    // document out again, and the change that installs the reply still
    // finds it for its undo entry.
    std::optional<core::document::EditSnapshot> prepared = peek_prepared_undo_snapshot(tab);
    auto copy = prepared ? std::expected<core::document::EditSnapshot, core::error::CoreError>(std::move(*prepared))
                         : core::document::start_document_edit(*tab.document);
    if (!copy) {
        document_actions::report_error(
            app,
            document_actions::ErrorReport{
                .title = std::string(i18n::tr("error-insert")),
                .cause = open_error_text(tab.path.value_or(""), copy.error()),
                .details = core::error::to_string(copy.error())});
        return;
    }
    if (app.insert_pdf_job) {
        app.insert_pdf_job->stop->store(true);
        app.abandoned_jobs.adopt(std::move(app.insert_pdf_job->thread));
        app.insert_pdf_job.reset();
    }
    app.insert_pdf_job = jobs::spawn_insert_pdf_job(
        std::move(*copy), tab.document->password, pdfs, gap_index, tab.id, app.repaint_handle);
}

void take_pdf_insertion_reply(App& app) {
    if (!app.insert_pdf_job) {
        return;
    }
    std::optional<jobs::InsertPdfReply> reply = app.insert_pdf_job->reply.try_recv();
    if (!reply) {
        return;
    }
    jobs::InsertPdfJob job = std::move(*app.insert_pdf_job);
    app.insert_pdf_job.reset();
    app.abandoned_jobs.adopt(std::move(job.thread));
    if (auto* inserted = std::get_if<jobs::PdfsInserted>(&*reply)) {
        apply_inserted(app, job, std::move(*inserted));
        return;
    }
    const auto& failed = std::get<jobs::PdfsNotInserted>(*reply).failed;
    if (failed.empty()) {
        return;
    }
    const core::error::CoreError& error = failed.front().error;
    document_actions::report_error(
        app,
        document_actions::ErrorReport{
            .title = i18n::tr_args(
                "error-open", {{"name", document_actions::document_display_name(failed.front().path)}}),
            .cause = open_error_text(failed.front().path.string(), error),
            .details = core::error::to_string(error)});
}

} // namespace quorvane::app::app
