// The document window: the application state behind the toolkit's
// application interface. Each frame takes the documents handed over by
// later launches, applies finished open jobs, shows the tab strip and the
// active tab's pages in the page view, or why it could not be opened.
#pragma once

#include "app/src/app/app_state.hpp"
#include "app/src/app/recovery/recovery_scan.hpp"
#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/graphics/watch.hpp"
#include "app/src/open_requests/queue.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/textures.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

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
    [[nodiscard]] std::array<float, 4> clear_color() const override {
        return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
    }
    [[nodiscard]] bool persist_memory() const override { return true; }

private:
    void take_requests(ui::Context& ctx);
    void run_document_work();
    void poll_services(ui::Context& ctx);
    void take_edit_keys(ui::Context& ctx);
    void show_toasts(ui::Ui& ui);
    // The per-frame step of every tab's two searches; a result to show
    // becomes the page view's scroll target and the current page.
    void run_tab_searches();
    void update_title(ui::Context& ctx);
    void show(ui::Context& ctx);
    void show_tab_strip(ui::Context& ctx);
    void show_active_tab(ui::Ui& ui);
    void show_failed_opens(ui::Ui& ui);
    void show_previous_report(ui::Context& ctx, ui::Ui& ui);
    void offer_found_copies(ui::Ui& ui);
    bool close_for_graphics_loss(ui::Context& ctx);
    void log_shown(const std::string& text);

    app::App state_;
    std::shared_ptr<open_requests::OpenRequestQueue> queue_;
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot_;
    // The previous run's crash or stop report, until the user dismisses it.
    std::optional<diagnostics::SessionReport> previous_report_;
    // Copies left by a run that ended abnormally, newest first.
    std::vector<recovery::FoundRecoveryCopy> found_copies_;
    std::shared_ptr<graphics::GraphicsWatch> watch_;
    std::vector<recovery::ClaimedRelaunchCopy> claimed_copies_;
    bool relaunch_handed_over_ = false;
    bool repaint_attached_ = false;
    std::vector<std::string> waiting_paths_;         // opened from the next frame
    std::vector<std::string> shown_texts_{};         // logged once each
    std::string title_;
    bool first_frame_ = true;
};

// The window's text for an open that failed, in the interface language.
std::string open_error_text(const std::string& path, const core::error::CoreError& error);

// The display name of a path: its last component.
std::string path_display_name(const std::string& path);

} // namespace quorvane::app::app
