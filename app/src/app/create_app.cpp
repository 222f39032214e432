#include "app/src/app/create_app.hpp"

#include "app/src/app/document_list.hpp"
#include "app/src/app/startup_probe.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cstdlib>

namespace quorvane::app::app {

namespace {

// Waits for the engine loading thread; a loader that ended without a result
// (it faulted) counts as a missing engine.
std::expected<core::engine::PdfEngine, core::error::CoreError>
join_engine_loader(EngineLoader& loader) {
    if (loader.thread.joinable()) {
        loader.thread.join();
    }
    if (!loader.result || !loader.result->has_value()) {
        return std::unexpected(
            core::error::CoreError{core::error::PdfiumNotFound{"panique pendant le chargement"}});
    }
    return std::move(**loader.result);
}

} // namespace

std::unique_ptr<ui::App> create_app(StartupHandOver hand_over, ui::CreationContext& creation) {
    const graphics::GraphicsStartup& plan = hand_over.graphics;
    const bool loss_simulated =
        std::find(
            plan.simulation.lose_on.begin(), plan.simulation.lose_on.end(), plan.state.backend) !=
        plan.simulation.lose_on.end();
    if (!loss_simulated) {
        const char* variable = std::getenv("QUORVANE_STARTUP_PROBE");
        if (const auto mode =
                probe_mode(variable ? std::optional<std::string>(variable) : std::nullopt)) {
            // After a relaunch the time counts from the first process of the chain.
            const auto now_us = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
            const auto behind = std::chrono::microseconds(std::max<std::int64_t>(
                0, now_us - static_cast<std::int64_t>(plan.state.launched_at)));
            const auto since_start = std::chrono::steady_clock::now() - hand_over.start_instant;
            const auto reference =
                hand_over.start_instant -
                std::max<std::chrono::steady_clock::duration>(
                    std::chrono::steady_clock::duration(0), behind - since_start);
            register_startup_probe(
                creation.ctx,
                *mode,
                reference,
                std::string(ui::gfx::backend_word(plan.state.backend)));
        }
    }
    register_first_frame_record(creation.ctx, hand_over.start_instant);
    auto engine = join_engine_loader(hand_over.engine);
    if (!engine) {
        core::support::logger("quorvane")->error("{}", engine.error());
    }
    std::vector<recovery::FoundRecoveryCopy> found;
    if (hand_over.data_folder) {
        found = recovery::scan_recovery_folder(*hand_over.data_folder / recovery::recovery_folder_name);
    }
    return std::make_unique<DocumentListApp>(
        std::move(hand_over.queue),
        std::move(engine),
        std::move(hand_over.report_slot),
        std::move(found));
}

} // namespace quorvane::app::app
