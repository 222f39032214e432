// Everything the program entry prepares before the window exists and hands
// to the application's creation, which runs once the window is up.
#pragma once

#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/app/updates/install.hpp"
#include "app/src/graphics/graphics_plan.hpp"
#include "app/src/graphics/relaunch.hpp"
#include "app/src/graphics/watch.hpp"
#include "app/src/open_requests/queue.hpp"
#include "app/src/stored_state/stored_state.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace quorvane::app::app {

// The engine loaded on the thread "chargement de PDFium" while the window
// and its graphics device are made; joined by the application's creation.
struct EngineLoader {
    std::jthread thread{};
    std::shared_ptr<std::optional<std::expected<core::engine::PdfEngine, core::error::CoreError>>>
        result{};
};

struct StartupHandOver {
    std::chrono::steady_clock::time_point start_instant{};
    std::shared_ptr<open_requests::OpenRequestQueue> queue{};
    std::optional<std::filesystem::path> data_folder{};
    // A previous run's crash or stop report reaches the window through it.
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot{};
    std::optional<stored_state::StoredStateNotice> stored_state_notice{};
    graphics::GraphicsStartup graphics{};
    std::shared_ptr<graphics::GraphicsWatch> watch{};
    // Read from QUORVANE_RELANCE_DOCUMENTS; they replace the command line's.
    std::optional<graphics::RelaunchDocuments> relaunch_documents{};
    EngineLoader engine{};
    // The installation armed in the window, started by the program entry
    // once the window has closed.
    std::shared_ptr<updates::PendingInstallSlot> pending_install{};
};

} // namespace quorvane::app::app
