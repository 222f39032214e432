#include "app/src/app/app_window.hpp"

#include "app/src/app/app_update.hpp"
#include "app/src/app/save_state.hpp"
#include "app/src/app/window_state.hpp"
#include "app/src/ui/input.hpp"

namespace quorvane::app::app {

AppWindow::AppWindow(
    app::App state,
    std::shared_ptr<open_requests::OpenRequestQueue> queue,
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot,
    std::vector<recovery::FoundRecoveryCopy> found_copies)
    : state_(std::move(state)) {
    state_.open_requests = std::move(queue);
    state_.startup_report_notice = std::move(report_slot);
    state_.found_recovery_copies = std::move(found_copies);
}

void AppWindow::set_graphics_watch(
    std::shared_ptr<graphics::GraphicsWatch> watch,
    std::vector<recovery::ClaimedRelaunchCopy> claimed) {
    state_.graphics_watch = std::move(watch);
    state_.claimed_relaunch_copies = std::move(claimed);
}

void AppWindow::update(ui::Context& ctx, ui::WindowFrame& frame) {
    app_update(state_, ctx, frame);
}

void AppWindow::save(ui::Storage& storage) {
    app_save_state(state_, storage);
}

void AppWindow::on_exit() {
    app_on_exit(state_);
}

// The system's request to end (SIGTERM) raises the registry's flag, which
// the frame takes.
void AppWindow::raw_input_hook(ui::RawInput& raw) {
    if (raw.viewport.system_close_requested && state_.recovery_registry) {
        state_.recovery_registry->system_close.store(true);
    }
}

} // namespace quorvane::app::app
