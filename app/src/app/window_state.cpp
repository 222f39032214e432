#include "app/src/app/window_state.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/recovery/immediate_copy.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/app/save_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/tabs/upkeep.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/stored_state/stored_state.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

namespace da = document_actions;

auto close_log() {
    return core::support::logger("quorvane_app::app");
}

void follow_full_screen(App& app, const ui::ViewportInfo& viewport) {
    if (viewport.fullscreen) {
        app.presentation_pending = true;
    } else if (app.presentation_pending && app.presentation_active && !app.reading_mode) {
        // The window left full screen by other means than the program's own
        // command: the presentation ends too.
        app.presentation_active = false;
        app.presentation_pending = false;
    }
}

// The tabs in the order their copies are written: the active one first.
std::vector<tabs::Tab*> tabs_for_copies(App& app) {
    std::vector<tabs::Tab*> order{app.active_tab.get()};
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        if (i != app.active_tab_index) {
            order.push_back(&tabs::tab_at(app, i));
        }
    }
    return order;
}

// Immediate copies of every document with unsaved changes. False, with no
// copy of this pass left behind, when one failed.
bool keep_recovery_copies(App& app, const std::filesystem::path& folder) {
    std::vector<std::pair<tabs::Tab*, std::string>> written;
    for (tabs::Tab* tab : tabs_for_copies(app)) {
        if (!da::tab_has_unsaved_changes(*tab)) {
            continue;
        }
        const recovery::RecoveryDocument document = recovery_document_of(*tab->document);
        auto copy = recovery::write_recovery_copy_now(tab->recovery, document, folder);
        if (!copy) {
            for (auto& [done, name] : written) {
                recovery::discard_recovery_copy(done->recovery, folder);
                done->recovery = recovery::TabRecovery{};
            }
            close_log()->error("fermeture par le système : copie de récupération impossible ({})", copy.error());
            return false;
        }
        written.emplace_back(tab, tab->recovery.name);
    }
    std::vector<std::string> kept;
    for (const auto& entry : written) {
        kept.push_back(entry.second);
    }
    // Copies written earlier that no longer match a document with changes
    // would be offered for nothing at the next start.
    for (const std::string& name : recovery::take_written_copies(*app.recovery_registry)) {
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
            recovery::remove_recovery_copy_files(folder, name);
        }
    }
    for (tabs::Tab* tab : tabs_for_copies(app)) {
        if (std::find(kept.begin(), kept.end(), tab->recovery.name) == kept.end() && tab->recovery.has_copy) {
            recovery::remove_recovery_copy_files(folder, tab->recovery.name);
            tab->recovery.has_copy = false;
        }
    }
    app.recovery_copies_kept = true;
    close_log()->info("fermeture par le système : {} copie(s) de récupération gardée(s)", written.size());
    return true;
}

void ask_as_quit(App& app, ui::Context& ctx, bool close_requested) {
    if (close_requested) {
        ctx.send_viewport_cmd(ui::ViewportCommand::cancel_close());
    }
    da::quit_application(app, ctx);
}

// The process ends now: the stored state written, the exit duties done,
// then the exit hook. Without a usable hook the window closes the ordinary
// way.
void end_for_system(App& app, ui::Context& ctx) {
    app.exit_approved = true;
    recovery::RecoveryRegistry& registry = *app.recovery_registry;
    if (registry.exit_hook && *registry.exit_hook && registry.exit_hook_busy.load() == 0) {
        auto recovery_log = core::support::logger("quorvane_app::app::recovery");
        if (app.stored_state_file) {
            auto saved = stored_state::save_stored_state_now(
                *app.stored_state_file, [&](ui::Storage& storage) { app_save_state(app, storage); });
            if (!saved) {
                recovery_log->warn("fermeture par le système : réglages non écrits ({})", saved.error());
            }
        }
        app_on_exit(app);
        recovery_log->info("fermeture par le système : fin immédiate du processus");
        (*registry.exit_hook)();
    }
    ctx.send_viewport_cmd(ui::ViewportCommand::close());
}

void decide_close(App& app, ui::Context& ctx, bool by_system, bool close_requested) {
    history::replay_deferred_actions(app);
    const bool idle = da::all_tabs_idle(app);
    const auto folder = recovery_folder_of(app);
    if (!idle) {
        if (!by_system || !folder || !keep_recovery_copies(app, *folder)) {
            ask_as_quit(app, ctx, close_requested);
            return;
        }
    }
    if (by_system) {
        end_for_system(app, ctx);
    }
}

// True when the wait for running work goes on in this frame.
bool wait_for_work(App& app, ui::Context& ctx, bool close_requested) {
    history::replay_deferred_actions(app);
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = std::max(now - *app.system_close_started, std::chrono::steady_clock::duration::zero());
    const std::chrono::nanoseconds limit = app.system_close_wait.value_or(default_system_close_wait);
    const bool working = tabs::any_document_work_running(app);
    if (working && elapsed < limit) {
        if (close_requested) {
            ctx.send_viewport_cmd(ui::ViewportCommand::cancel_close());
        }
        ctx.request_repaint_after(system_close_poll);
        return true;
    }
    if (working) {
        close_log()->warn(
            "fermeture par le système : travail encore en route après {:.3f} s",
            std::chrono::duration<double>(elapsed).count());
    }
    return false;
}

} // namespace

void update_window_state(App& app, ui::Context& ctx) {
    const ui::ViewportInfo& viewport = ctx.input().viewport;
    follow_full_screen(app, viewport);
    if (std::exchange(app.window_close_requested, false)) {
        ctx.send_viewport_cmd(ui::ViewportCommand::close());
    }
    const bool system_asked = app.recovery_registry && app.recovery_registry->system_close.exchange(false);
    if (system_asked && !app.exit_approved && !app.system_close_started) {
        app.system_close_started = std::chrono::steady_clock::now();
    }
    const bool close_requested = viewport.close_requested;
    if (app.system_close_started) {
        if (app.exit_approved) {
            app.system_close_started.reset();
            return;
        }
        if (wait_for_work(app, ctx, close_requested)) {
            return;
        }
        app.system_close_started.reset();
        if (!app.exit_approved) {
            decide_close(app, ctx, true, close_requested);
        }
        return;
    }
    if (close_requested && !app.exit_approved) {
        decide_close(app, ctx, false, close_requested);
    }
}

void app_on_exit(App& app) {
    if (app.recovery_copies_kept || app.relaunch_handed_over) {
        // The copies stay for the next start (or for the relaunched
        // process); only their locks go, with the tabs.
        return;
    }
    const auto folder = recovery_folder_of(app);
    for (tabs::Tab* tab : tabs_for_copies(app)) {
        recovery::discard_recovery_copy(tab->recovery, folder);
    }
    if (folder && app.recovery_registry) {
        for (const std::string& name : recovery::take_written_copies(*app.recovery_registry)) {
            recovery::remove_recovery_copy_files(*folder, name);
        }
    }
}

} // namespace quorvane::app::app
