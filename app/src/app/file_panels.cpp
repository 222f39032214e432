#include "app/src/app/file_panels.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/system_viewer.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/file_extension.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

namespace fs = std::filesystem;
namespace da = document_actions;
using file_tools::DocumentQueryReply;
using file_tools::QueryReplyKind;

using Clock = std::chrono::steady_clock;

void report_panel_error(App& app, std::string title, std::string_view cause, std::optional<std::string> details = {}) {
    da::report_error(
        app, da::ErrorReport{.title = std::move(title), .cause = std::string(cause), .details = std::move(details)});
}

// The document under the panels is another one, or changed, since the
// last frame: the quiet time starts again.
void watch_document_under_panels(App& app) {
    const tabs::Tab& tab = *app.active_tab;
    const std::array<std::uint64_t, 3> now{
        tab.id, tab.document ? tab.document_serial : 0, tab.document ? tab.document->edit_counter : 0};
    if (now != app.file_panels_document) {
        app.file_panels_document = now;
        invalidate_file_panels(app);
    }
}

void start_queued_queries(App& app, ui::Context& ctx) {
    if (app.pending_document_queries.empty()) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (app.document_queries_not_before && *app.document_queries_not_before > now) {
        ctx.request_repaint_after(*app.document_queries_not_before - now);
        return;
    }
    for (const file_tools::DocumentCommand& command : std::exchange(app.pending_document_queries, {})) {
        spawn_file_read_job(app, command);
    }
}

// The replies of the jobs that have finished; the others keep running, in
// their order.
std::vector<DocumentQueryReply> collect_query_replies(App& app) {
    std::vector<DocumentQueryReply> replies;
    std::vector<jobs::DocumentQueryJob> running;
    for (jobs::DocumentQueryJob& job : app.document_query_jobs) {
        if (!job.thread.done->load()) {
            running.push_back(std::move(job));
            continue;
        }
        if (auto reply = job.reply.try_recv()) {
            replies.push_back(std::move(*reply));
        }
        app.abandoned_jobs.adopt(std::move(job.thread));
    }
    app.document_query_jobs = std::move(running);
    return replies;
}

// An attachment written for opening: a PDF opens in a tab, any other file
// with the desktop's application.
void open_extracted_attachment(App& app, const fs::path& path) {
    if (!core::support::has_pdf_extension(path)) {
        auto opened = app.file_opener_override ? app.file_opener_override(path) : open_with_system_viewer(path);
        if (!opened) {
            report_panel_error(
                app, std::string(i18n::tr("error-open-attachment")), i18n::tr("cause-no-application"),
                opened.error());
        }
        return;
    }
    if (!app.engine.loaded || app.polling_background_tab) {
        return;
    }
    tabs::Tab* target = app.active_tab.get();
    if (target->document || target->open_job) {
        tabs::switch_to_tab(app, tabs::insert_new_tab(app, app.active_tab_index + 1));
        target = app.active_tab.get();
        target->close_if_open_fails = true;
    }
    tabs::start_open_job(app, *target, path.string(), std::nullopt);
}

void apply_extracted_attachment(App& app, const file_tools::ExtractedAttachment& extracted) {
    if (!extracted.written) {
        report_panel_error(
            app, std::string(i18n::tr("error-extract-attachment")), i18n::tr("cause-unexpected"),
            extracted.written.error());
        return;
    }
    const fs::path& path = *extracted.written;
    if (extracted.open) {
        open_extracted_attachment(app, path);
        return;
    }
    Toast toast{
        .text = i18n::tr_args("attachments-saved", {{"name", da::document_display_name(path)}}),
        .kind = ToastKind::Success};
    toast.buttons[0] = ToastButton{
        .label = std::string(i18n::tr("toast-show-folder")),
        .action = ToastAction{.kind = ToastAction::Kind::ShowFolder, .path = path.parent_path().string()}};
    push_toast(app.toasts, std::move(toast));
}

void take_certified_signing_reply(App& app) {
    if (!app.certified_signing_job) {
        return;
    }
    std::optional<jobs::CertifiedSigningReply> reply = app.certified_signing_job->reply.try_recv();
    if (!reply) {
        return;
    }
    app.certified_signing_job.reset();
    apply_certified_signing_reply(app, std::move(*reply));
}

} // namespace

void invalidate_file_panels(App& app) {
    app.document_queries_not_before = Clock::now() + document_query_quiet_time;
}

void hand_reader_jobs_to_active_tab(App& app) {
    std::vector<tabs::DocumentJob> handed = std::exchange(app.reader_jobs, {});
    std::vector<tabs::DocumentJob>& readers = app.active_tab->document_jobs;
    std::vector<tabs::DocumentJob> kept;
    for (tabs::DocumentJob& reader : readers) {
        if (reader.thread.done->load()) {
            // Finished: its result, if any, goes unread with its thread.
            app.abandoned_jobs.adopt(std::move(reader.thread));
        } else {
            kept.push_back(std::move(reader));
        }
    }
    for (tabs::DocumentJob& reader : handed) {
        kept.push_back(std::move(reader));
    }
    readers = std::move(kept);
}

void reset_file_panels_for_document(App& app) {
    hand_reader_jobs_to_active_tab(app);
    invalidate_file_panels(app);
    for (jobs::DocumentQueryJob& job : std::exchange(app.document_query_jobs, {})) {
        app.abandoned_jobs.adopt(std::move(job.thread));
    }
    const tabs::Tab& tab = *app.active_tab;
    app.file_panels_document = {
        tab.id, tab.document ? tab.document_serial : 0, tab.document ? tab.document->edit_counter : 0};
}

void spawn_file_read_job(App& app, const file_tools::DocumentCommand& command) {
    if (!app.active_tab->document) {
        return;
    }
    app.document_query_jobs.push_back(jobs::spawn_document_query_job(
        command, app.active_tab->document, static_cast<std::uint8_t>(app.ui_language), app.repaint_handle));
}

void request_document_query(App& app, const file_tools::DocumentCommand& command) {
    if (!file_tools::is_query_command(command.tag)) {
        core::support::logger("quorvane_app::file_tools")
            ->error("modification demandée comme une lecture : {}", file_tools::document_command_name(command.tag));
        return;
    }
    if (app.document_queries_not_before && *app.document_queries_not_before > Clock::now()) {
        const bool queued = std::any_of(
            app.pending_document_queries.begin(), app.pending_document_queries.end(),
            [&](const file_tools::DocumentCommand& c) { return c.tag == command.tag; });
        if (!queued) {
            app.pending_document_queries.push_back(command);
        }
        return;
    }
    spawn_file_read_job(app, command);
}

void apply_document_query_reply(App& app, DocumentQueryReply reply) {
    switch (reply.kind) {
    case QueryReplyKind::Failed:
        report_panel_error(app, std::string(i18n::tr("error-read-details")), i18n::tr("cause-unexpected"));
        break;
    case QueryReplyKind::ExtractedAttachment:
        if (const auto* extracted = std::get_if<file_tools::ExtractedAttachment>(&reply.payload)) {
            apply_extracted_attachment(app, *extracted);
        }
        break;
    case QueryReplyKind::Layers:
        if (auto* layers = std::get_if<core::advanced::OptionalContent>(&reply.payload)) {
            app.layers_tree = std::move(*layers);
        }
        break;
    default:
        // Empty, and the kinds whose panels are not part of the window yet.
        break;
    }
}

void apply_certified_signing_reply(App& app, jobs::CertifiedSigningReply reply) {
    const auto origin = std::exchange(app.certified_signing_origin, std::nullopt);
    if (auto* signed_copy = std::get_if<jobs::CertifiedSigned>(&reply)) {
        const std::string name = da::document_display_name(signed_copy->path);
        Toast toast;
        if (!signed_copy->revocation_findings.empty()) {
            toast.kind = ToastKind::Warning;
            toast.text = i18n::tr_args(
                signed_copy->revocation_findings.front() == jobs::RevocationFinding::Unreachable
                    ? "certified-revocation-unreachable-toast"
                    : "certified-revocation-unknown-toast",
                {{"name", name}});
        } else {
            toast.kind = ToastKind::Success;
            toast.text = i18n::tr_args(
                signed_copy->long_term     ? "certified-done-long-term"
                : signed_copy->timestamped ? "certified-done-timestamped"
                                           : "certified-done",
                {{"name", name}});
        }
        if (signed_copy->path.has_parent_path()) {
            toast.buttons[0] = ToastButton{
                .label = std::string(i18n::tr("toast-show-folder")),
                .action = ToastAction{
                    .kind = ToastAction::Kind::ShowFolder, .path = signed_copy->path.parent_path().string()}};
        }
        push_toast(app.toasts, std::move(toast));
        reset_sign_panel_work(app.signature_panel);
        tabs::open_path_in_tab(
            app, signed_copy->path.string(), std::exchange(app.certified_signing_password, std::nullopt));
        return;
    }
    const core::error::CoreError& error = std::get<core::error::CoreError>(reply);
    std::string name;
    if (origin && origin->second) {
        name = *origin->second;
    } else {
        const auto& document = app.active_tab->document;
        name = da::document_display_name(
            document && document->file_path ? std::optional<fs::path>(*document->file_path) : std::nullopt);
    }
    const std::string title = i18n::tr_args("error-sign-certified", {{"name", name}});
    const std::string cause = open_error_text(name, error);
    // While the signature panel is shown it keeps the failure beside the
    // toast.
    if (app.signature_panel.shown) {
        app.signature_panel.failure_title = title;
        app.signature_panel.failure_cause = cause;
    }
    report_panel_error(app, title, cause, core::error::to_string(error));
}

void process_file_panel_results(App& app, ui::Context& ctx) {
    if (std::exchange(app.signature_panel.library_changed, 0) != 0) {
        app.signatures_changed = true;
    }
    watch_document_under_panels(app);
    start_queued_queries(app, ctx);
    for (DocumentQueryReply& reply : collect_query_replies(app)) {
        apply_document_query_reply(app, std::move(reply));
    }
    take_certified_signing_reply(app);
}

} // namespace quorvane::app::app
