#include "app/src/app/background_work.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

namespace {

// The keyring's replies, and the signing key kept in line with the preference.
void poll_keyring(App& app, ui::Context& ctx) {
    if (!app.keyring) {
        return;
    }
    std::string sign_key = app.preferences.sign_key.value_or("");
    secrets::poll_keyring(*app.keyring, ctx.repaint_handle(), sign_key, false);
    app.preferences.sign_key =
        sign_key.empty() ? std::nullopt : std::optional<std::string>(std::move(sign_key));
}

} // namespace

bool close_for_graphics_loss(App& app, ui::Context& ctx) {
    if (!app.graphics_watch || app.relaunch_handed_over ||
        !graphics::device_loss_reason(*app.graphics_watch)) {
        return false;
    }
    app.relaunch_handed_over = true;
    if (app.graphics_watch->first_frame_seen.load()) {
        graphics::RelaunchRequest request;
        std::vector<std::string> paths;
        for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
            if (const auto path = tabs::tab_match_path(tabs::tab_at(app, i))) {
                if (i == app.active_tab_index) {
                    request.active = paths.size();
                }
                paths.push_back(*path);
            }
        }
        // Documents not opened yet go along too.
        paths.insert(paths.end(), app.waiting_paths.begin(), app.waiting_paths.end());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            request.documents.push_back(graphics::RelaunchDocument{
                .kind = graphics::RelaunchDocument::Kind::File,
                .path = paths[i],
                .original_path = std::nullopt,
                .number = i + 1});
        }
        core::support::logger("quorvane_app::app::graphics")
            ->info("relance de l'application ({} onglet(s) passé(s))", request.documents.size());
        diagnostics::journal_line("relance du moteur graphique");
        const std::lock_guard guard(app.graphics_watch->relaunch_request_mutex);
        app.graphics_watch->relaunch_request = std::move(request);
    }
    ctx.send_viewport_cmd(ui::ViewportCommand::close());
    return true;
}

void poll_background_jobs(App& app, ui::Context& ctx) {
    motion::apply_reduce_motion(ctx, app.preferences.reduce_motion);
    app.abandoned_jobs.reap();
    poll_recovery_copies(app);
    poll_keyring(app, ctx);
    close_for_graphics_loss(app, ctx);
}

} // namespace quorvane::app::app
