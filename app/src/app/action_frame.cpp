#include "app/src/app/action_frame.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/document_actions/error_report.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

auto change_log() {
    return core::support::logger("quorvane_app::app");
}

} // namespace

void report_change_error(App& app, std::string_view error_id, const core::error::CoreError& error) {
    document_actions::report_error(app, document_actions::error_report_from_core_error(std::string(i18n::tr(error_id)), error));
}

namespace {

// The tab already waits with a change queued before this one.
bool change_waiting(const tabs::Tab& tab) {
    return !tab.replaying_deferred &&
           std::any_of(tab.deferred_actions.begin(), tab.deferred_actions.end(), [](const auto& e) {
               return std::holds_alternative<history::RunAction>(e.action);
           });
}

// Closes the window's open history group before a change of its own.
void close_open_group(App& app) {
    const history::HistoryStep open = std::exchange(app.pending_history_step, history::HistoryStep{});
    if (open.state == history::HistoryStepState::None) {
        return;
    }
    history::request_history_step(app, open, false);
}

// One flag a page: whether the change named it.
std::vector<std::optional<std::uint64_t>>
page_markers(const std::vector<std::uint64_t>& pages, std::uint64_t count) {
    std::vector<std::optional<std::uint64_t>> markers(count);
    for (const std::uint64_t page : pages) {
        if (page < count) {
            markers[page] = 1;
        }
    }
    return markers;
}

// The engine step: the changed flag tells whether anything was written.
ChangeOutcome apply_change(App& app, DocumentChange& change, core::document::EditSnapshot snapshot) {
    tabs::Tab& tab = *app.active_tab;
    core::document::OpenDocument& document = *tab.document;
    const bool was_modified = document.modified;
    const std::uint64_t counter_before = document.edit_counter;
    const std::uint64_t count_before = snapshot.page_count;
    document.modified = false;
    auto result = change.operation(document);
    const bool wrote = document.modified || document.edit_counter != counter_before;
    ChangeOutcome outcome = ChangeOutcome::Unchanged;
    if (!wrote) {
        document.modified = was_modified;
    } else if (result) {
        outcome = ChangeOutcome::Changed;
    } else if (auto rolled_back = core::document::commit_document_edit(document, snapshot);
               rolled_back) {
        document.modified = was_modified;
    } else {
        change_log()->error("modification interrompue impossible à défaire : {}", rolled_back.error());
        outcome = ChangeOutcome::Changed;
    }
    if (outcome == ChangeOutcome::Changed) {
        document.modified = true;
        const std::uint64_t count = core::engine::document_page_count(document);
        history::history_push_entry(
            tab.history,
            history::HistoryEntry{
                .snapshot = std::move(snapshot),
                .label = std::string(change.label),
                .selection = history::SelectionContext{tab.page_selection, tab.current_page},
                .page_markers = page_markers(change.pages, count),
            });
    }
    document_actions::refresh_tab_document_info(
        app,
        outcome == ChangeOutcome::Changed ? change.changed : document_actions::NothingChanged{},
        count_before);
    if (!result) {
        report_change_error(app, change.error_id, result.error());
        if (outcome != ChangeOutcome::Changed) {
            outcome = ChangeOutcome::Failed;
        }
    }
    return outcome;
}

// The guarded procedure; `again` repeats the whole request later.
} // namespace

ChangeOutcome run_document_change(App& app, DocumentChange change, const std::function<void(App&)>& again) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return ChangeOutcome::Stopped;
    }
    const auto& permissions = tab.document->permissions;
    if (change.right == NeededRight::Modify && !permissions.modify) {
        toast_unavailable_reason(app, "reason-restricted-modify");
        return ChangeOutcome::Stopped;
    }
    if (change.right == NeededRight::AssembleOrModify && !permissions.modify && !permissions.assemble) {
        toast_unavailable_reason(app, "reason-restricted-assemble");
        return ChangeOutcome::Stopped;
    }
    if (change.precheck && !change.precheck(app)) {
        return ChangeOutcome::Stopped;
    }
    if (change_waiting(tab) || history::active_document_busy(app) ||
        !history::document_exclusive_for_edit(app)) {
        history::queue_deferred_action(app, history::RunAction{again});
        return ChangeOutcome::Deferred;
    }
    close_open_group(app);
    if (!history::document_exclusive_for_edit(app) || app.active_tab->document.use_count() != 1) {
        change_log()->warn("document encore lu : modification abandonnée");
        return ChangeOutcome::Stopped;
    }
    auto snapshot = core::document::start_document_edit(*app.active_tab->document);
    if (!snapshot) {
        report_change_error(app, change.error_id, snapshot.error());
        return ChangeOutcome::Stopped;
    }
    return apply_change(app, change, std::move(*snapshot));
}

} // namespace quorvane::app::app
