// The document window as the toolkit's runner sees it: a thin adapter that
// owns the application state and hands each pass to `app_update`, each
// save point to `app_save_state` and the system's close request to the
// recovery registry.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/recovery/recovery_scan.hpp"
#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/graphics/watch.hpp"
#include "app/src/open_requests/queue.hpp"
#include "app/src/ui/app.hpp"

#include <array>
#include <memory>
#include <vector>

namespace quorvane::app::app {

class AppWindow final : public ui::App {
public:
    AppWindow(
        app::App state,
        std::shared_ptr<open_requests::OpenRequestQueue> queue,
        std::shared_ptr<diagnostics::SessionReportSlot> report_slot = {},
        std::vector<recovery::FoundRecoveryCopy> found_copies = {});

    // The device watch the frame reads, and the relaunch copies this
    // process claimed (their locks are held while the window lives).
    void set_graphics_watch(
        std::shared_ptr<graphics::GraphicsWatch> watch,
        std::vector<recovery::ClaimedRelaunchCopy> claimed);

    [[nodiscard]] app::App& state() { return state_; }

    void update(ui::Context& ctx, ui::WindowFrame& frame) override;
    void save(ui::Storage& storage) override;
    void raw_input_hook(ui::RawInput& raw) override;
    void on_exit() override;
    [[nodiscard]] std::array<float, 4> clear_color() const override {
        return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
    }
    [[nodiscard]] bool persist_memory() const override { return true; }

private:
    app::App state_;
};

} // namespace quorvane::app::app
