#include "app/src/history/deferred_actions.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/page_tree_precheck.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/undo_snapshots.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/edit/edit_session.hpp"
#include "app/src/page_data/page_data.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::history {

namespace {

using namespace std::chrono_literals;

constexpr auto replay_wait = 300ms;

bool job_running(const jobs::JobThread& job) {
    return !job.done->load();
}

// The group belongs to the tab's current document.
bool step_of_current_document(const app::App& app, const HistoryStep& step) {
    const auto& document = app.active_tab->document;
    if (!document) {
        return !step.document.has_value();
    }
    return step.document == app.active_tab->document_serial;
}

// Closes a group taken out of the App: collapsed now, or later while the
// document is held.
void close_history_group(app::App& app, const HistoryStep& step) {
    ++app.history_steps_in_flight;
    if (active_document_busy(app)) {
        queue_deferred_action(app, RunAction{[step](app::App& later) {
            perform_history_step(later, step, false);
        }});
        return;
    }
    app.history_steps_in_flight -= std::min<std::uint64_t>(app.history_steps_in_flight, 1);
    if (step.state == HistoryStepState::Collapsible && step_of_current_document(app, step)) {
        History& history = app.active_tab->history;
        drain_history_range(history, step.start, history.undo.size());
    }
}

// The current edit target. Only the edit session names one; without an open
// text block, new block, image or object selection there is none.
EditTargetKind current_edit_target(const app::App& /*app*/) {
    return EditTargetKind::None;
}

void report_history_failure(app::App& app, bool undo, const core::error::CoreError& error) {
    app::report_change_error(app, undo ? "error-undo" : "error-redo", error);
}

} // namespace

bool active_document_busy(const app::App& app) {
    const app::tabs::Tab& tab = *app.active_tab;
    // A save reads the document until its outcome has been applied.
    if (tab.save_job) {
        return true;
    }
    const auto running = [](const app::tabs::DocumentJob& job) { return job_running(job.thread); };
    if (std::any_of(tab.document_jobs.begin(), tab.document_jobs.end(), running)) {
        return true;
    }
    // The page-tree check reads the document it was started on until it
    // answers; the change waits for that answer (a frame away on a large
    // document) and then finds the verdict ready.
    if (app::tabs::page_tree_precheck_running(tab)) {
        return true;
    }
    return std::any_of(app.app_jobs.begin(), app.app_jobs.end(), job_running);
}

bool document_exclusive_for_edit(app::App& app) {
    // The page-data thread holds the document while it reads a page.
    page_data::cancel_page_data_requests_and_wait(app.active_tab->text_selection.page_data);
    if (active_document_busy(app)) {
        return false;
    }
    const auto& document = app.active_tab->document;
    if (!document) {
        return false;
    }
    if (document.use_count() > 1) {
        core::support::logger("quorvane_app::app")
            ->debug("document encore partagé : modification différée");
        return false;
    }
    // The check's answer may have come in this frame: taken and applied now
    // that nobody else holds the document.
    app::tabs::receive_page_tree_verdict(*app.active_tab);
    app::tabs::apply_pending_page_tree_verdict(*app.active_tab);
    return true;
}

void queue_deferred_action(app::App& app, DeferredAction action) {
    app::tabs::Tab& tab = *app.active_tab;
    const bool run = std::holds_alternative<RunAction>(action);
    const auto now = std::chrono::steady_clock::now();
    if (!run) {
        const std::uint8_t kind = deferred_kind(action);
        std::erase_if(tab.deferred_actions, [&](const DeferredEntry& entry) {
            return deferred_kind(entry.action) == kind;
        });
    }
    DeferredEntry entry{.action = std::move(action), .queued = now};
    if (run && tab.replaying_deferred) {
        tab.deferred_actions.push_front(std::move(entry));
    } else {
        tab.deferred_actions.push_back(std::move(entry));
    }
}

void replay_deferred_actions(app::App& app) {
    const std::size_t budget = app.active_tab->deferred_actions.size();
    for (std::size_t done = 0; done < budget; ++done) {
        app::tabs::Tab& tab = *app.active_tab;
        if (tab.deferred_actions.empty() || active_document_busy(app)) {
            break;
        }
        DeferredEntry entry = std::move(tab.deferred_actions.front());
        tab.deferred_actions.pop_front();
        if (!std::holds_alternative<RunAction>(entry.action)) {
            tab.replaying_deferred = true;
            run_undo_command(app, std::holds_alternative<UndoAction>(entry.action));
            app.active_tab->replaying_deferred = false;
            continue;
        }
        const std::size_t before = tab.deferred_actions.size();
        tab.replaying_deferred = true;
        std::get<RunAction>(entry.action).operation(app);
        // The operation may have switched nothing but changed the tab's queue.
        app.active_tab->replaying_deferred = false;
        if (app.active_tab->deferred_actions.size() > before) {
            break;
        }
    }
    const auto& queue = app.active_tab->deferred_actions;
    if (!queue.empty()) {
        const auto waited = std::chrono::steady_clock::now() - queue.front().queued;
        if (waited <= replay_wait) {
            jobs::request_repaint_from_job_after(
                app.repaint_handle,
                std::chrono::duration_cast<std::chrono::nanoseconds>(replay_wait - waited));
        }
    }
}

void request_history_step(app::App& app, HistoryStep step, bool revert) {
    ++app.history_steps_in_flight;
    if (active_document_busy(app)) {
        queue_deferred_action(app, RunAction{[step, revert](app::App& later) {
            perform_history_step(later, step, revert);
        }});
        return;
    }
    perform_history_step(app, step, revert);
}

void perform_history_step(app::App& app, const HistoryStep& step, bool revert) {
    History& history = app.active_tab->history;
    if (revert && step.state == HistoryStepState::Collapsible && step.start < history.undo.size() &&
        !document_exclusive_for_edit(app)) {
        queue_deferred_action(app, RunAction{[step, revert](app::App& later) {
            perform_history_step(later, step, revert);
        }});
        return;
    }
    app.history_steps_in_flight -= std::min<std::uint64_t>(app.history_steps_in_flight, 1);
    if (step.state == HistoryStepState::Collapsible && step_of_current_document(app, step)) {
        if (revert) {
            undo_to_history_entry(app, step.start);
        } else {
            drain_history_range(history, step.start, history.undo.size());
        }
    }
    HistoryStep& open = app.pending_history_step;
    if (open.state == HistoryStepState::Open && app.history_steps_in_flight == 0) {
        open.state = HistoryStepState::Collapsible;
        open.start = history.undo.size();
    }
}

void apply_pending_history_step(app::App& app) {
    const EditTargetKind target = current_edit_target(app);
    HistoryStep& open = app.pending_history_step;
    if (open.state != HistoryStepState::None && step_of_current_document(app, open) &&
        target == open.target && target != EditTargetKind::None) {
        return;
    }
    if (open.state != HistoryStepState::None) {
        const HistoryStep closing = open;
        open.state = HistoryStepState::None;
        close_history_group(app, closing);
    }
    if (target == EditTargetKind::None) {
        return;
    }
    open = HistoryStep{
        .state = app.history_steps_in_flight == 0 ? HistoryStepState::Collapsible
                                                  : HistoryStepState::Open,
        .start = app.active_tab->history.undo.size(),
        .document = app.active_tab->document ? std::optional(app.active_tab->document_serial)
                                             : std::nullopt,
        .target = target,
        .target_block = 0,
    };
}

void settle_pending_history_step(app::App& app) {
    const HistoryStep taken = std::exchange(app.pending_history_step, HistoryStep{});
    if (taken.state != HistoryStepState::None) {
        close_history_group(app, taken);
    }
}

void flush_pending_history(app::App& app) {
    apply_pending_history_step(app);
    settle_pending_history_step(app);
}

ViewContext current_view_context(const app::tabs::Tab& tab) {
    return ViewContext{.page_selection = tab.page_selection, .current_page = tab.current_page};
}

void restore_view_context(app::tabs::Tab& tab, ViewContext context) {
    tab.page_selection = std::move(context.page_selection);
    tab.current_page = context.current_page;
}

bool undo_to_history_entry(app::App& app, std::uint64_t position) {
    app::tabs::Tab& tab = *app.active_tab;
    History& history = tab.history;
    if (!tab.document || position >= history.undo.size() || !document_exclusive_for_edit(app) ||
        app.active_tab->document.use_count() != 1) {
        return false;
    }
    core::document::OpenDocument& document = *tab.document;
    ViewContext context;
    if (auto restored = history_restore_entry(history.undo[position], document, context); !restored) {
        document.modified = history_modified(history);
        document_actions::refresh_tab_document_info(app, document_actions::WholeDocument{});
        report_history_failure(app, true, restored.error());
        return true;
    }
    history_truncate(history, position);
    document.modified = history_modified(history);
    restore_view_context(tab, std::move(context));
    document_actions::refresh_tab_document_info(app, document_actions::WholeDocument{});
    return true;
}

void undo_redo_document(app::App& app, bool undo) {
    if (!app.active_tab->document) {
        return;
    }
    // A step asked while something else still reads the document, or while
    // older requests wait, waits too: dropped, the user's undo would be lost
    // without a word; run at once, it would overtake the requests before it.
    const bool older_waiting = !app.active_tab->replaying_deferred && !app.active_tab->deferred_actions.empty();
    if (older_waiting || !document_exclusive_for_edit(app)) {
        queue_deferred_action(app, undo ? DeferredAction{UndoAction{}} : DeferredAction{RedoAction{}});
        return;
    }
    std::optional<core::document::EditSnapshot> prepared = app::take_prepared_undo_snapshot(*app.active_tab);
    if ((undo ? app.active_tab->history.undo : app.active_tab->history.redo).empty()) {
        return;
    }
    settle_pending_history_step(app);
    app::tabs::Tab& tab = *app.active_tab;
    if (!tab.document || tab.document.use_count() != 1) {
        return;
    }
    History& history = tab.history;
    const std::deque<HistoryEntry>& from = undo ? history.undo : history.redo;
    if (from.empty()) {
        // The pending group may have merged the entry away.
        return;
    }
    core::document::OpenDocument& document = *tab.document;
    if (!prepared) {
        auto fresh = core::document::start_document_edit(document);
        if (!fresh) {
            report_history_failure(app, undo, fresh.error());
            return;
        }
        prepared = std::move(*fresh);
    }
    const HistoryEntry& next = from.back();
    const std::optional<PageMarks> stepped_marks = next.page_marks;
    HistoryEntry current{
        .context = current_view_context(tab),
        .page_count = prepared->page_count,
    };
    if (next.page_marks) {
        current.page_marks = invert_page_map(next.page_count, *next.page_marks);
    }
    current.snapshot = std::move(*prepared);
    ViewContext context;
    auto stepped = undo ? history_undo(history, std::move(current), document, context)
                        : history_redo(history, std::move(current), document, context);
    document.modified = history_modified(history);
    if (stepped && *stepped) {
        restore_view_context(tab, std::move(context));
        if (stepped_marks) {
            document_actions::refresh_tab_document_info(app, document_actions::GivenPageMap{*stepped_marks});
        } else {
            document_actions::refresh_tab_document_info(app, document_actions::WholeDocument{});
        }
        app::find_undo_toast_for_active_tab(app);
    } else {
        document_actions::refresh_tab_document_info(app, document_actions::WholeDocument{});
    }
    if (app.active_tab->current_page) {
        app.active_tab->scroll_request = app.active_tab->current_page;
    }
    if (!stepped) {
        report_history_failure(app, undo, stepped.error());
    }
}

void run_undo_command(app::App& app, bool undo) {
    app::tabs::Tab& tab = *app.active_tab;
    if (app.mode == app::AppMode::Edit && edit::edit_session_undo_redo(tab.edit_session, undo)) {
        app::find_undo_toast_for_active_tab(app);
        return;
    }
    undo_redo_document(app, undo);
}

} // namespace quorvane::app::history
