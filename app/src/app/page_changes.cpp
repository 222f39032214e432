#include "app/src/app/page_changes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <functional>

namespace quorvane::app::app {

namespace {

using Operation =
    std::function<std::expected<void, core::error::CoreError>(core::document::OpenDocument&)>;

struct PageChange {
    std::string_view label;    // the history label
    std::string_view error_id; // the title of its error toast
    std::vector<std::uint64_t> pages{};
    Operation operation{};
};

enum class ChangeOutcome {
    Stopped,   // no document, no permission, postponed or abandoned
    Unchanged, // the engine wrote nothing
    Changed,   // an undo entry was pushed
};

auto change_log() {
    return core::support::logger("quorvane_app::app");
}

void report_change_error(App& app, std::string_view error_id, const core::error::CoreError& error) {
    const std::string title(i18n::tr(error_id));
    change_log()->error("{} : {}", title, error);
    Toast toast{.text = title, .kind = ToastKind::Error};
    toast.buttons[0] = ToastButton{
        .label = std::string(i18n::tr("error-details")),
        .action = ToastAction{.kind = ToastAction::Kind::ErrorDetails, .details = core::error::to_string(error)}};
    push_toast(app.toasts, std::move(toast));
}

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
ChangeOutcome apply_change(App& app, PageChange& change, core::document::EditSnapshot snapshot) {
    tabs::Tab& tab = *app.active_tab;
    core::document::OpenDocument& document = *tab.document;
    const bool was_modified = document.modified;
    const std::uint64_t counter_before = document.edit_counter;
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
    document_actions::refresh_tab_document_info(app);
    if (!result) {
        report_change_error(app, change.error_id, result.error());
    }
    return outcome;
}

// The guarded procedure; `again` repeats the whole request later.
ChangeOutcome run_guarded(App& app, PageChange change, const std::function<void(App&)>& again) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return ChangeOutcome::Stopped;
    }
    const auto& permissions = tab.document->permissions;
    if (!permissions.modify && !permissions.assemble) {
        push_toast(
            app.toasts,
            Toast{.text = std::string(i18n::tr("reason-restricted-assemble")), .kind = ToastKind::Info});
        return ChangeOutcome::Stopped;
    }
    if (change_waiting(tab) || history::active_document_busy(app) ||
        !history::document_exclusive_for_edit(app)) {
        history::queue_deferred_action(app, history::RunAction{again});
        return ChangeOutcome::Stopped;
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

} // namespace

void edit_job_rotation(App& app, std::vector<std::uint64_t> pages, std::uint8_t quarter_turns) {
    const auto again = [pages, quarter_turns](App& later) {
        edit_job_rotation(later, pages, quarter_turns);
    };
    PageChange change{
        .label = "action-rotation",
        .error_id = "error-rotation",
        .pages = pages,
        .operation = [pages, quarter_turns](core::document::OpenDocument& document)
            -> std::expected<void, core::error::CoreError> {
            for (const std::uint64_t page : pages) {
                auto rotation = core::document::page_caches::page_rotation(document, page);
                if (!rotation) {
                    return std::unexpected(std::move(rotation.error()));
                }
                const int turn = static_cast<int>(quarter_turns % 4) - static_cast<int>(*rotation);
                if (turn == 0) {
                    continue;
                }
                if (auto rotated = core::document::page_caches::rotate_pages(document, page, turn);
                    !rotated) {
                    return rotated;
                }
            }
            return {};
        }};
    run_guarded(app, std::move(change), again);
}

void move_pages_action(App& app, std::vector<std::uint64_t> pages, std::uint64_t destination) {
    if (!app.active_tab->document || pages.empty()) {
        return;
    }
    const auto below = static_cast<std::uint64_t>(
        std::count_if(pages.begin(), pages.end(), [&](std::uint64_t p) { return p < destination; }));
    const std::uint64_t placed = destination - below;
    bool in_place = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        in_place = in_place && pages[i] == placed + i;
    }
    const auto select_moved = [&] {
        tabs::Tab& tab = *app.active_tab;
        tab.page_selection.clear();
        for (std::uint64_t i = 0; i < pages.size(); ++i) {
            tab.page_selection.push_back(placed + i);
        }
        tab.current_page = placed;
        tab.anchor_page = placed;
        tab.scroll_request = placed;
    };
    if (in_place) {
        select_moved();
        return;
    }
    const auto again = [pages, destination](App& later) {
        move_pages_action(later, pages, destination);
    };
    PageChange change{
        .label = "action-move",
        .error_id = "error-move",
        .pages = pages,
        .operation = [pages, placed](core::document::OpenDocument& document) {
            return core::document::page_caches::move_pages(document, pages, placed);
        }};
    run_guarded(app, std::move(change), again);
    select_moved();
}

void edit_job_insert_blank(App& app, std::uint64_t index, float width, float height) {
    const auto again = [index, width, height](App& later) {
        edit_job_insert_blank(later, index, width, height);
    };
    PageChange change{
        .label = "action-insert-blank",
        .error_id = "error-insert",
        .pages = {index},
        .operation = [index, width, height](core::document::OpenDocument& document) {
            return core::document::page_caches::insert_blank_page(document, index, width, height);
        }};
    if (run_guarded(app, std::move(change), again) != ChangeOutcome::Changed) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.page_selection = {index};
    if (index < core::engine::document_page_count(*tab.document)) {
        tab.current_page = index;
        tab.anchor_page = index;
        tab.scroll_request = index;
    }
}

void install_prepared_document(
    App& app,
    std::string_view label,
    std::string_view error_id,
    core::document::EditSnapshot prepared,
    std::vector<std::uint64_t> pages) {
    const auto again = [label, error_id, prepared, pages](App& later) {
        install_prepared_document(later, label, error_id, prepared, pages);
    };
    PageChange change{
        .label = label,
        .error_id = error_id,
        .pages = pages,
        .operation = [prepared](core::document::OpenDocument& document)
            -> std::expected<void, core::error::CoreError> {
            // Bytes prepared from an older state would take back what changed
            // since: the change is given up instead.
            if (document.edit_counter != prepared.edit_counter) {
                change_log()->warn("document modifié entre-temps : modification abandonnée");
                return {};
            }
            return core::document::commit_document_edit(document, prepared);
        }};
    if (run_guarded(app, std::move(change), again) != ChangeOutcome::Changed || pages.empty()) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.page_selection = pages;
    tab.current_page = pages.front();
    tab.anchor_page = pages.front();
    tab.scroll_request = pages.front();
}

} // namespace quorvane::app::app
