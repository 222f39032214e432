#include "app/src/app/graphics.hpp"

#include "app/src/app/recovery/immediate_copy.hpp"
#include "app/src/app/recovery/recovery_files.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/toasts.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace {

using graphics::GraphicsBackend;

// In a list of failed back-ends the automatic choice reads "default".
std::string failed_backend_name(GraphicsBackend backend) {
    if (backend == GraphicsBackend::Auto) {
        return std::string(i18n::tr("gpu-backend-default"));
    }
    return graphics::backend_display_name(backend);
}

void show_startup_notice(App& app) {
    const std::optional<GraphicsStartupNotice> notice = std::exchange(app.graphics_notice, std::nullopt);
    if (!notice) {
        return;
    }
    Toast toast;
    if (notice->kind == GraphicsStartupNotice::Kind::Relaunched) {
        toast.text = i18n::tr(notice->documents_handed_over ? "gpu-relaunched-documents" : "gpu-relaunched");
    } else {
        std::string failed;
        for (const GraphicsBackend backend : notice->failed) {
            failed += (failed.empty() ? "" : ", ") + failed_backend_name(backend);
        }
        toast.text = i18n::tr_args(
            "gpu-fell-back",
            {{"used", graphics::backend_display_name(notice->used)},
             {"failed", failed},
             {"count", static_cast<double>(notice->failed.size())}});
    }
    push_toast(app.toasts, std::move(toast));
}

void close_for_relaunch(App& app, ui::Context& ctx) {
    app.relaunch_handed_over = true;
    app.exit_approved = true;
    ctx.send_viewport_cmd(ui::ViewportCommand::close());
}

} // namespace

std::optional<GraphicsStartupNotice> graphics_startup_notice(
    const graphics::RelaunchState& state, bool documents_handed_over) {
    if (state.reason == graphics::LaunchReason::DeviceLost || state.reason == graphics::LaunchReason::Restart) {
        return GraphicsStartupNotice{
            .kind = GraphicsStartupNotice::Kind::Relaunched, .documents_handed_over = documents_handed_over};
    }
    if (state.reason == graphics::LaunchReason::StartupFailure && !state.failures.empty()) {
        GraphicsStartupNotice notice{.kind = GraphicsStartupNotice::Kind::FellBack, .used = state.backend};
        for (const auto& failure : state.failures) {
            notice.failed.push_back(failure.first);
        }
        return notice;
    }
    return std::nullopt;
}

void request_graphics_restart(App& app, std::optional<std::vector<GraphicsBackend>> order) {
    diagnostics::journal_line("relance du moteur graphique");
    history::replay_deferred_actions(app);
    app.graphics_restart = GraphicsRestartRequest{std::move(order), std::chrono::steady_clock::now()};
}

bool relaunch_waits(
    const App& app, std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now) {
    const auto elapsed = now > since ? std::chrono::duration_cast<std::chrono::seconds>(now - since)
                                     : std::chrono::seconds{0};
    return elapsed < relaunch_wait_limit && document_actions::any_tab_busy(app);
}

graphics::RelaunchRequest relaunch_hand_over(App& app, const std::optional<std::filesystem::path>& folder) {
    graphics::RelaunchRequest request;
    const auto file_entry = [&](const std::string& path) {
        request.documents.push_back(graphics::RelaunchDocument{
            .kind = graphics::RelaunchDocument::Kind::File,
            .path = path,
            .original_path = std::nullopt,
            .number = request.documents.size() + 1});
    };
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        if (i == app.active_tab_index) {
            request.active = request.documents.size();
        }
        tabs::Tab& tab = tabs::tab_at(app, i);
        if (!tab.document) {
            continue;
        }
        const std::optional<std::string> path = tabs::tab_match_path(tab);
        if (folder && document_actions::tab_has_unsaved_changes(tab)) {
            auto copy = recovery::write_recovery_copy_now(tab.recovery, recovery_document_of(*tab.document), *folder);
            if (copy) {
                request.documents.push_back(graphics::RelaunchDocument{
                    .kind = graphics::RelaunchDocument::Kind::Copy,
                    .path = *copy,
                    .original_path = path ? std::optional<std::filesystem::path>(*path) : std::nullopt,
                    .number = request.documents.size() + 1});
                continue;
            }
            core::support::logger("quorvane_app::app::recovery")->error("copie de relance impossible : {}", copy.error());
        }
        if (path) {
            file_entry(*path);
        }
    }
    // Documents not opened yet go along too.
    for (const std::string& path : app.waiting_paths) {
        file_entry(path);
    }
    request.active = request.documents.empty() ? 0 : std::min(request.active, request.documents.size() - 1);
    return request;
}

void run_graphics_step(App& app, ui::Context& ctx) {
    if (!app.graphics_watch) {
        return;
    }
    show_startup_notice(app);
    if (app.relaunch_handed_over) {
        return;
    }
    if (!app.graphics_restart && graphics::device_loss_reason(*app.graphics_watch)) {
        if (!app.graphics_watch->first_frame_seen.load()) {
            close_for_relaunch(app, ctx);
            return;
        }
        request_graphics_restart(app, std::nullopt);
    }
    if (!app.graphics_restart) {
        return;
    }
    if (relaunch_waits(app, app.graphics_restart->since, std::chrono::steady_clock::now())) {
        ctx.request_repaint_after(relaunch_repaint_interval);
        return;
    }
    GraphicsRestartRequest taken = *std::exchange(app.graphics_restart, std::nullopt);
    app.recovery_copies_kept = true;
    graphics::RelaunchRequest request = relaunch_hand_over(app, recovery_folder_of(app));
    request.restart_backends = std::move(taken.order);
    core::support::logger("quorvane_app::app::graphics")
        ->info("relance de l'application ({} onglet(s) passé(s))", request.documents.size());
    {
        const std::lock_guard guard(app.graphics_watch->relaunch_request_mutex);
        app.graphics_watch->relaunch_request = std::move(request);
    }
    close_for_relaunch(app, ctx);
}

} // namespace quorvane::app::app
