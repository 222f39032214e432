#include "app/src/app/launch_requests.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/support/logging.hpp"

namespace quorvane::app::app {

void take_open_requests(App& app, ui::Context& ctx) {
    if (!app.open_requests) {
        return;
    }
    open_requests::OpenRequestQueue& queue = *app.open_requests;
    const ui::RepaintHandle repaint = ctx.repaint_handle();
    queue.register_repaint_target([repaint] { repaint.request_repaint(); });
    if (queue.take_raise_requested()) {
        ctx.send_viewport_cmd(ui::ViewportCommand::minimized(false));
        ctx.send_viewport_cmd(ui::ViewportCommand::focus());
    }
    // The documents wait in the App until the dropped-files step takes them
    // as the handed-over batch (later in this pass, or once a dialog over
    // the window closes).
    for (std::string& path : queue.take_paths()) {
        app.waiting_paths.push_back(std::move(path));
    }
    if (const auto links = queue.take_links(); !links.empty()) {
        core::support::logger("quorvane_app::app::online_receive")
            ->info("{} lien(s) de signature ignoré(s) : signature en ligne retirée", links.size());
    }
}

} // namespace quorvane::app::app
