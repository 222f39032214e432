#include "app/src/app/annotations.hpp"

#include "app/src/annotate/style_change.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

auto executor_log() {
    return core::support::logger("quorvane_app::annotate::executor");
}

// No writer of annotations exists yet: nothing is applied.
bool apply_annotation_op(const annotate::AnnotationOp& /*op*/, core::document::OpenDocument* /*document*/) {
    return false;
}

void start_executor(App& app, tabs::Tab& tab) {
    auto executor = std::make_shared<annotate::AnnotationExecutor>();
    const jobs::JobRepaintHandle repaint = app.repaint_handle;
    executor->repaint = [repaint] { jobs::request_repaint_from_job(repaint); };
    auto thread = core::support::spawn_named("annotations", [executor] {
        annotate::run_annotation_executor_thread(*executor, apply_annotation_op);
    });
    if (thread) {
        thread->detach();
    } else {
        executor_log()->error("thread des annotations impossible à créer : {}", thread.error());
    }
    // Stored either way, so no second start is tried.
    tab.annotations.executor = std::move(executor);
}

void take_results(App& app, tabs::Tab& tab) {
    std::vector<annotate::AnnotationResult> results;
    {
        const std::lock_guard guard(tab.annotations.executor->lock);
        results.swap(tab.annotations.executor->results);
    }
    for (const annotate::AnnotationResult& result : results) {
        if (tab.annotations.in_flight != result.id) {
            continue; // the tab stopped waiting for it
        }
        tab.annotations.in_flight.reset();
        std::erase_if(tab.annotations.pending_edits, [&](const annotate::PendingAnnotationEdit& edit) {
            return edit.carried_by == result.id;
        });
        if (!result.applied) {
            document_actions::report_error(
                app,
                document_actions::ErrorReport{
                    .title = std::string(i18n::tr("error-annotate")),
                    .cause = std::string(i18n::tr("cause-annotate-not-applied"))});
        }
    }
}

} // namespace

void submit_annotation_ops(App& app, std::vector<annotate::AnnotationOp> ops) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    const bool locked = !tab.document->permissions.annotate;
    bool dropped = false;
    for (annotate::AnnotationOp& op : ops) {
        if (op.kind == annotate::AnnotationOpKind::StyleNotice || op.kind == annotate::AnnotationOpKind::None) {
            continue;
        }
        if (locked && annotate::annotation_op_modifies_document(op.kind)) {
            dropped = true;
            continue;
        }
        tab.annotations.queue.push_back(std::move(op));
    }
    if (dropped) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedAnnotate);
    }
}

void run_annotation_executor(App& app, ui::Context& /*ctx*/) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    if (!tab.annotations.executor) {
        start_executor(app, tab);
    }
    take_results(app, tab);
    // Nothing is handed over while a save or other work holds the document.
    const bool may_dispatch =
        !tab.save_job && std::none_of(tab.document_jobs.begin(), tab.document_jobs.end(), [](const tabs::DocumentJob& job) {
            return !job.thread.done->load();
        });
    annotate::dispatch_next_annotation_op(tab.annotations, tab.document, may_dispatch);
}

} // namespace quorvane::app::app
