// The window's content until tabs exist: the documents opened so far, each
// with page 1 rendered through the engine, or the reason it could not be.
#pragma once

#include "app/src/app/recovery/recovery_scan.hpp"
#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/graphics/watch.hpp"
#include "app/src/open_requests/queue.hpp"
#include "app/src/preferences/preferences.hpp"
#include "app/src/ui/app.hpp"
#include "app/src/ui/textures.hpp"
#include "app/src/viewer/page_image.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {

struct ShownDocument {
    std::filesystem::path path{};
    std::optional<viewer::PageImage> page{};
    std::string text{}; // the heading or the failure, in the interface language
    ui::TextureHandle texture{};
    bool tried_upload = false;
};

class DocumentListApp final : public ui::App {
public:
    DocumentListApp(
        std::shared_ptr<open_requests::OpenRequestQueue> queue,
        std::expected<core::engine::PdfEngine, core::error::CoreError> engine,
        std::shared_ptr<diagnostics::SessionReportSlot> report_slot = {},
        std::vector<recovery::FoundRecoveryCopy> found_copies = {});

    // The device watch the frame reads, and the relaunch copies this
    // process claimed (their locks are held while the window lives).
    void set_graphics_watch(
        std::shared_ptr<graphics::GraphicsWatch> watch,
        std::vector<recovery::ClaimedRelaunchCopy> claimed);

    // The user's preferences, read at start; written back at every save
    // point, unknown lines included.
    void set_preferences(preferences::Preferences preferences);

    void update(ui::Context& ctx, ui::WindowFrame& frame) override;
    void save(ui::Storage& storage) override;
    [[nodiscard]] std::array<float, 4> clear_color() const override {
        return {0.35f, 0.35f, 0.37f, 1.0f};
    }
    [[nodiscard]] bool persist_memory() const override { return false; }

private:
    void take_requests(ui::Context& ctx);
    void open(const std::filesystem::path& path);
    void upload(ui::Context& ctx, ShownDocument& document);
    void show(ui::Context& ctx);
    void show_previous_report(ui::Context& ctx, ui::Ui& ui);
    void offer_found_copies(ui::Ui& ui);
    bool close_for_graphics_loss(ui::Context& ctx);

    std::shared_ptr<open_requests::OpenRequestQueue> queue_;
    std::expected<core::engine::PdfEngine, core::error::CoreError> engine_;
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot_;
    // The previous run's crash or stop report, until the user dismisses it.
    std::optional<diagnostics::SessionReport> previous_report_;
    // Copies left by a run that ended abnormally, newest first.
    std::vector<recovery::FoundRecoveryCopy> found_copies_;
    std::shared_ptr<graphics::GraphicsWatch> watch_;
    std::vector<recovery::ClaimedRelaunchCopy> claimed_copies_;
    bool relaunch_handed_over_ = false;
    float pixels_per_point_ = 1.0f;
    std::vector<ShownDocument> documents_;
    std::optional<preferences::Preferences> preferences_;
    std::vector<std::string> waiting_paths_; // opened from the next frame
    std::string title_;
    bool first_frame_ = true;
};

} // namespace quorvane::app::app
