#include "app/src/app/background_work.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/app/updates/window_updates.hpp"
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

void poll_background_jobs(App& app, ui::Context& ctx) {
    motion::apply_reduce_motion(ctx, app.preferences.reduce_motion);
    app.abandoned_jobs.reap();
    updates::drive_window_updates(app, ctx);
    poll_recovery_copies(app);
    poll_keyring(app, ctx);
}

} // namespace quorvane::app::app
