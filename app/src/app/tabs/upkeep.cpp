#include "app/src/app/tabs/upkeep.hpp"

#include "app/src/app/annotations.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/files.hpp"
#include "app/src/app/font_packs.hpp"
#include "app/src/app/tabs/scan_check.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"

#include <algorithm>

namespace quorvane::app::app::tabs {

namespace {

namespace da = document_actions;

bool running(const jobs::JobThread& job) {
    return !job.done->load();
}

std::optional<std::uint64_t> index_of_tab(const App& app, std::uint64_t id) {
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        if (tab_at(app, i).id == id) {
            return i;
        }
    }
    return std::nullopt;
}

// Puts the tab in the active position back into its slot and takes the tab
// `id` out of its own, without anything a switch of the user's does.
void stand_in(App& app, std::uint64_t id) {
    const auto index = index_of_tab(app, id);
    if (!index || *index == app.active_tab_index) {
        return;
    }
    app.tabs[app.active_tab_index] = std::move(app.active_tab);
    app.active_tab = std::move(app.tabs[*index]);
    app.active_tab_index = *index;
}

// The per-tab steps of a tab standing in the active position.
// What the tab's background jobs left for it: the scanned-page answer, the
// missing-font notice and the reload after new font packs.
void take_background_results(App& app) {
    poll_scan_check(app);
    missing_fonts_notice(app);
}

void run_tab_steps(App& app, ui::Context& ctx) {
    take_background_results(app);
    process_document_files(app, ctx);
    run_annotation_executor(app, ctx);
    const std::uint8_t held = std::exchange(app.tab_switch_held, 1);
    history::replay_deferred_actions(app);
    app.tab_switch_held = held;
}

void close_tabs_now(App& app) {
    for (const std::uint64_t id : std::exchange(app.tabs_to_close_now, {})) {
        if (const auto index = index_of_tab(app, id)) {
            close_tab(app, *index);
        }
    }
}

// Saves the next tab of `queue` with unsaved changes. False when the queue
// was abandoned because a save could not start.
enum class QueueStep : std::uint8_t { Waiting, Exhausted, Abandoned };

QueueStep advance_save_queue(App& app, std::deque<std::uint64_t>& queue, ui::Context& /*ctx*/) {
    while (!queue.empty()) {
        const std::uint64_t id = queue.front();
        queue.pop_front();
        const auto index = index_of_tab(app, id);
        if (!index || !da::tab_has_unsaved_changes(tab_at(app, *index))) {
            continue;
        }
        switch_to_tab(app, *index);
        if (app.active_tab->id != id) {
            return QueueStep::Abandoned;
        }
        return da::save_command(app, da::AfterSaveAction::None) ? QueueStep::Waiting : QueueStep::Abandoned;
    }
    return QueueStep::Exhausted;
}

bool sequences_may_advance(const App& app) {
    return !app.blocking_dialog && !da::any_tab_busy(app);
}

void advance_save_all(App& app, ui::Context& ctx) {
    if (!app.save_all_queue || !sequences_may_advance(app)) {
        return;
    }
    switch (advance_save_queue(app, *app.save_all_queue, ctx)) {
    case QueueStep::Waiting:
        break;
    case QueueStep::Exhausted:
        app.save_all_queue.reset();
        break;
    case QueueStep::Abandoned:
        activate_tab_by_id(app);
        break;
    }
}

void advance_close_sequence(App& app, ui::Context& ctx) {
    if (app.save_all_queue || app.blocking_dialog) {
        return;
    }
    while (!app.blocking_dialog) {
        if (da::tab_busy_with_work(*app.active_tab)) {
            return;
        }
        if (app.tabs_to_close.empty()) {
            app.close_list_return_tab.reset();
            return;
        }
        const std::uint64_t id = app.tabs_to_close.front();
        app.tabs_to_close.pop_front();
        const auto index = index_of_tab(app, id);
        if (!index) {
            continue;
        }
        const Tab& tab = tab_at(app, *index);
        if (da::tab_has_unsaved_changes(tab) || da::tab_busy_with_work(tab)) {
            switch_to_tab(app, *index);
            da::run_file_action(app, da::FileAction{.kind = da::FileAction::Kind::CloseTab}, ctx);
            return;
        }
        close_tab(app, *index);
    }
}

void start_pending_quit(App& app, ui::Context& ctx) {
    if (app.quit_pending && sequences_may_advance(app)) {
        app.quit_pending = false;
        da::quit_application(app, ctx);
    }
}

void advance_save_all_then_quit(App& app, ui::Context& ctx) {
    if (!app.save_all_then_quit_queue || !sequences_may_advance(app)) {
        return;
    }
    switch (advance_save_queue(app, *app.save_all_then_quit_queue, ctx)) {
    case QueueStep::Waiting:
        break;
    case QueueStep::Exhausted:
        app.save_all_then_quit_queue.reset();
        da::quit_application(app, ctx);
        break;
    case QueueStep::Abandoned:
        app.save_all_then_quit_queue.reset();
        break;
    }
}

} // namespace

bool tab_document_work_pending(const Tab& tab) {
    return tab.annotations.in_flight || !tab.annotations.queue.empty() ||
           std::any_of(tab.document_jobs.begin(), tab.document_jobs.end(), [](const DocumentJob& job) {
               return running(job.thread);
           });
}

bool placement_pending(const App& app) {
    return app.signature_placement_state != 0;
}

bool tab_has_work_in_flight(const Tab& tab) {
    return tab.open_job || tab.save_job || !tab.deferred_actions.empty() || tab.annotations.in_flight ||
           !tab.annotations.queue.empty() ||
           std::any_of(tab.document_jobs.begin(), tab.document_jobs.end(), [](const DocumentJob& job) {
               return running(job.thread);
           });
}

bool any_document_work_running(const App& app) {
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        const Tab& tab = tab_at(app, i);
        if (tab.save_job || !tab.deferred_actions.empty() || (tab.document && tab_document_work_pending(tab))) {
            return true;
        }
    }
    return std::any_of(app.app_jobs.begin(), app.app_jobs.end(), running);
}

void activate_tab_by_id(App& app) {
    app.tabs_to_close.clear();
    app.save_all_queue.reset();
    app.save_all_then_quit_queue.reset();
    app.quit_pending = false;
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        tab_at(app, i).changes_discarded_for_quit = false;
    }
    if (const auto id = std::exchange(app.close_list_return_tab, std::nullopt)) {
        if (const auto index = index_of_tab(app, *id)) {
            switch_to_tab(app, *index);
        }
    }
}

void run_background_tabs(App& app, ui::Context& ctx) {
    const std::uint64_t shown = app.active_tab->id;
    std::vector<std::uint64_t> waiting;
    for (std::uint64_t i = 0; i < tab_count(app); ++i) {
        if (i != app.active_tab_index &&
            (tab_has_work_in_flight(tab_at(app, i)) || tab_awaits_background_results(tab_at(app, i)))) {
            waiting.push_back(tab_at(app, i).id);
        }
    }
    for (const std::uint64_t id : waiting) {
        if (!index_of_tab(app, id)) {
            continue;
        }
        const bool before = std::exchange(app.polling_background_tab, true);
        stand_in(app, id);
        run_tab_steps(app, ctx);
        // The tab may have closed itself (an open that failed in a tab made
        // for it); the tab the user sees comes back either way.
        stand_in(app, shown);
        app.polling_background_tab = before;
    }
}

bool tab_awaits_background_results(const Tab& tab) {
    return tab.scan_check_job.has_value() || tab.font_reload_pending || tab.page_tree_job.has_value();
}

void run_tab_upkeep(App& app, ui::Context& ctx) {
    take_background_results(app);
    run_annotation_executor(app, ctx);
    const std::uint8_t held = std::exchange(app.tab_switch_held, 1);
    history::replay_deferred_actions(app);
    app.tab_switch_held = held;
    run_background_tabs(app, ctx);
    close_tabs_now(app);
    advance_save_all(app, ctx);
    advance_close_sequence(app, ctx);
    start_pending_quit(app, ctx);
    advance_save_all_then_quit(app, ctx);
}

} // namespace quorvane::app::app::tabs
