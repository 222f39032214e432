#include "app/src/app/create_app.hpp"

#include "app/src/app/app_window.hpp"
#include "app/src/app/graphics.hpp"
#include "app/src/app/updates/window_updates.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/stored_state/stored_state.hpp"
#include "app/src/edit/font_service.hpp"
#include "app/src/secrets/keyring_store.hpp"
#include "app/src/app/startup_probe.hpp"
#include "app/src/graphics/graphics_memory_store.hpp"
#include "app/src/motion/motion.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/support/logging.hpp"

#include <spdlog/spdlog.h>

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

// What the adapter really runs on: a CPU adapter is the software back-end.
graphics::GraphicsBackend adapter_backend(const ui::gfx::AdapterInfo& adapter) {
    if (adapter.device_type == ui::gfx::DeviceType::Cpu) {
        return graphics::GraphicsBackend::Logiciel;
    }
    switch (adapter.api) {
    case ui::gfx::Api::Gl:
        return graphics::GraphicsBackend::Gl;
    case ui::gfx::Api::Vulkan:
        return graphics::GraphicsBackend::Vulkan;
    case ui::gfx::Api::Other:
        break;
    }
    return graphics::GraphicsBackend::Auto;
}

// The device's callbacks and the first-frame confirmation feed the watch.
void watch_graphics(const StartupHandOver& hand_over, ui::CreationContext& creation) {
    const std::shared_ptr<graphics::GraphicsWatch>& watch = hand_over.watch;
    const ui::RepaintHandle repaint = creation.ctx.repaint_handle();
    if (creation.gpu) {
        {
            const std::lock_guard guard(watch->adapter_mutex);
            watch->adapter =
                std::pair(adapter_backend(creation.gpu->adapter()), creation.gpu->adapter().name);
        }
        creation.gpu->set_device_lost_callback(
            [watch, repaint](ui::gfx::DeviceLostReason reason, std::string message) {
                graphics::on_device_lost(
                    *watch, repaint, reason == ui::gfx::DeviceLostReason::Destroyed, message);
            });
        creation.gpu->set_uncaptured_error_handler([watch, repaint](std::string text) {
            graphics::on_graphics_error(*watch, repaint, std::move(text));
        });
    }
    {
        const std::lock_guard guard(watch->first_frame_action_mutex);
        watch->first_frame_action =
            graphics::confirm_graphics_backend(hand_over.graphics, watch, repaint);
    }
    graphics::register_first_frame_watch(creation.ctx, watch);
}

// Documents handed over by a relaunch: files open again, copies are claimed
// first so that no other instance takes them.
void reopen_relaunch_documents(
    const graphics::RelaunchDocuments& documents,
    std::vector<recovery::FoundRecoveryCopy>& found,
    std::vector<recovery::ClaimedRelaunchCopy>& claimed,
    open_requests::OpenRequestQueue& queue) {
    std::vector<std::string> paths;
    for (const auto& document : documents.documents) {
        if (document.kind == graphics::RelaunchDocument::Kind::File) {
            paths.push_back(document.path.string());
        } else if (
            auto claim =
                recovery::claim_relaunch_copy(document.path, document.original_path, found)) {
            paths.push_back(document.path.string());
            claimed.push_back(std::move(*claim));
        }
    }
    queue.push_documents(paths);
}

// The stored preferences the window follows today: the interface size and
// reduced motion.
void apply_preferences(ui::CreationContext& creation, const preferences::Preferences& read) {
    const float zoom = 1.0f + 0.25f * static_cast<float>(read.scale_step);
    creation.ctx.set_zoom_factor(zoom);
    motion::set_reduce_motion_flag(creation.ctx, read.reduce_motion);
    core::support::logger("quorvane_app::app")
        ->info("préférences lues : taille de l'interface {} %", 100 + 25 * read.scale_step);
}

} // namespace

std::unique_ptr<ui::App> create_app(StartupHandOver hand_over, ui::CreationContext& creation) {
    log_startup_step(hand_over.start_instant, "fenêtre et contexte graphique prêts");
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
    core::font_mapping::set_cjk_pack_folder(
        hand_over.data_folder ? std::optional(*hand_over.data_folder / "polices-cjk")
                              : std::nullopt);
    // Packs installed while no window was open are seen from the start.
    core::font_mapping::refresh_font_pack_state();
    if (hand_over.watch) {
        watch_graphics(hand_over, creation);
    }
    auto engine = join_engine_loader(hand_over.engine);
    log_startup_step(hand_over.start_instant, "moteur PDF chargé");
    if (!engine) {
        core::support::logger("quorvane")->error("{}", engine.error());
    }
    std::vector<recovery::FoundRecoveryCopy> found;
    if (hand_over.data_folder) {
        found =
            recovery::scan_recovery_folder(*hand_over.data_folder / recovery::recovery_folder_name);
    }
    std::vector<recovery::ClaimedRelaunchCopy> claimed;
    if (hand_over.relaunch_documents) {
        reopen_relaunch_documents(*hand_over.relaunch_documents, found, claimed, *hand_over.queue);
    }
    if (!found.empty()) {
        core::support::logger("quorvane_app::app")->info("copies de récupération proposées : {}", found.size());
    }
    edit::set_font_index_cache_path(
        hand_over.data_folder ? std::optional(*hand_over.data_folder / "polices.tsv")
                              : std::nullopt);
    App state = build_app_state(
        AppStart{
            .engine_status = std::move(engine),
            .start_document = std::nullopt,
            .data_folder = hand_over.data_folder},
        creation.storage);
    apply_preferences(creation, state.preferences);
    if (hand_over.data_folder) {
        state.stored_state_file = *hand_over.data_folder / stored_state::stored_state_file_name;
    }
    // A close asked by the system ends the process from the frame, once the
    // copies and the stored state are written: the journal ends as a normal
    // session does.
    state.recovery_registry->exit_hook = std::make_shared<std::function<void()>>([] {
        diagnostics::close_session_journal();
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
        std::_Exit(0);
    });
    state.updates = std::make_shared<updates::WindowUpdates>(updates::start_window_updates(updates::UpdateStart{
        .data_folder = hand_over.data_folder,
        .pending_install = hand_over.pending_install,
        .install_kind = updates::detect_install_kind(),
        .last_run = state.app_version_seen,
        .last_check = state.last_update_check
                          ? std::optional<std::int64_t>(static_cast<std::int64_t>(*state.last_update_check))
                          : std::nullopt,
        .french_changelog = updates::embedded_changelog_fr(),
        .english_changelog = updates::embedded_changelog_en(),
        .language = i18n::thread_language()}));
    log_startup_step(hand_over.start_instant, "mises à jour examinées");
    state.graphics_notice = graphics_startup_notice(
        hand_over.graphics.state, hand_over.relaunch_documents && !hand_over.relaunch_documents->documents.empty());
    state.keyring = secrets::new_keyring_state(secrets::make_secret_service_keyring());
    secrets::start_keyring_read(*state.keyring, state.preferences.sign_key.value_or(""));
    auto app = std::make_unique<AppWindow>(
        std::move(state),
        std::move(hand_over.queue),
        std::move(hand_over.report_slot),
        std::move(found));
    app->set_graphics_watch(std::move(hand_over.watch), std::move(claimed));
    log_startup_step(hand_over.start_instant, "application créée");
    return app;
}

} // namespace quorvane::app::app
