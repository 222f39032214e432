#include "app/src/history/deferred_actions.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/i18n/translate.hpp"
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
    const std::string title(i18n::tr(undo ? "error-undo" : "error-redo"));
    core::support::logger("quorvane_app::app")->error("{} : {}", title, error);
    app::push_toast(
        app.toasts,
        app::Toast{.text = title + "\n" + core::error::to_string(error), .kind = app::ToastKind::Error});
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
    return std::any_of(app.app_jobs.begin(), app.app_jobs.end(), job_running);
}

bool document_exclusive_for_edit(const app::App& app) {
    if (active_document_busy(app)) {
        return false;
    }
    const auto& document = app.active_tab->document;
    if (document && document.use_count() > 1) {
        core::support::logger("quorvane_app::app")
            ->debug("document encore partagé : modification différée");
        return false;
    }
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
        // A reader's second reference holds the document as a job does.
        if (tab.deferred_actions.empty() || !document_exclusive_for_edit(app)) {
            break;
        }
        DeferredEntry entry = std::move(tab.deferred_actions.front());
        tab.deferred_actions.pop_front();
        if (!std::holds_alternative<RunAction>(entry.action)) {
            tab.replaying_deferred = true;
            undo_redo_document(app, std::holds_alternative<UndoAction>(entry.action));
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

void flush_pending_history(app::App& app) {
    apply_pending_history_step(app);
    const HistoryStep taken = std::exchange(app.pending_history_step, HistoryStep{});
    if (taken.state != HistoryStepState::None) {
        close_history_group(app, taken);
    }
}

void undo_to_history_entry(app::App& app, std::uint64_t index) {
    app::tabs::Tab& tab = *app.active_tab;
    History& history = tab.history;
    if (!tab.document || index >= history.undo.size()) {
        return;
    }
    HistoryEntry& target = history.undo[index];
    if (auto restored = core::document::commit_document_edit(*tab.document, target.snapshot);
        !restored) {
        report_history_failure(app, true, restored.error());
        return;
    }
    tab.page_selection = target.selection.page_selection;
    tab.current_page = target.selection.current_page;
    while (history.undo.size() > index) {
        history.byte_total -= std::min(history.byte_total, history.undo.back().size_estimate);
        history.undo.pop_back();
    }
    for (const HistoryEntry& dropped : history.redo) {
        history.byte_total -= std::min(history.byte_total, dropped.size_estimate);
    }
    history.redo.clear();
    document_actions::refresh_tab_document_info(app);
}

void undo_redo_document(app::App& app, bool undo) {
    app::tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    // A step asked while something else still reads the document, or while
    // older requests wait, waits too: dropped, the user's undo would be lost
    // without a word; run at once, it would overtake the requests before it.
    const bool older_waiting = !tab.replaying_deferred && !tab.deferred_actions.empty();
    if (older_waiting || !document_exclusive_for_edit(app)) {
        queue_deferred_action(app, undo ? DeferredAction{UndoAction{}} : DeferredAction{RedoAction{}});
        return;
    }
    History& history = tab.history;
    auto& from = undo ? history.undo : history.redo;
    if (from.empty()) {
        return;
    }
    auto current = core::document::start_document_edit(*tab.document);
    if (!current) {
        report_history_failure(app, undo, current.error());
        return;
    }
    HistoryEntry entry = std::move(from.back());
    from.pop_back();
    history.byte_total -= std::min(history.byte_total, entry.size_estimate);
    if (auto restored = core::document::commit_document_edit(*tab.document, entry.snapshot);
        !restored) {
        history.byte_total += entry.size_estimate;
        from.push_back(std::move(entry));
        report_history_failure(app, undo, restored.error());
        return;
    }
    // The other side gets the state from before this step, under the same label.
    HistoryEntry opposite{
        .snapshot = std::move(*current),
        .label = entry.label,
        .selection = SelectionContext{tab.page_selection, tab.current_page},
        .page_markers = entry.page_markers,
    };
    opposite.size_estimate = history_entry_size(opposite);
    history.byte_total += opposite.size_estimate;
    (undo ? history.redo : history.undo).push_back(std::move(opposite));
    tab.page_selection = entry.selection.page_selection;
    tab.current_page = entry.selection.current_page;
    if (tab.current_page) {
        tab.scroll_request = tab.current_page;
    }
    document_actions::refresh_tab_document_info(app);
}

} // namespace quorvane::app::history
