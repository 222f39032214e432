// The frame's side of graphics failures: the notice start-up left (the
// program was relaunched, or fell back to another back-end), and the
// relaunch after a lost device or a back-end change: it waits for busy tabs
// (repainting every 16 ms, at most 5 s), then hands the open documents (a
// recovery copy for each modified one) over to the next process and closes
// the window.
#pragma once

#include "app/src/app/app_state.hpp"

#include <chrono>
#include <optional>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

inline constexpr std::chrono::milliseconds relaunch_repaint_interval{16};
inline constexpr std::chrono::seconds relaunch_wait_limit{5};

// The notice for a start on `state`: relaunched after a lost device, fell
// back after failed back-ends, none for an ordinary start.
[[nodiscard]] std::optional<GraphicsStartupNotice> graphics_startup_notice(
    const graphics::RelaunchState& state, bool documents_handed_over);

// Journal line, deferred actions replayed, and the relaunch asked for now
// (replacing an earlier request).
void request_graphics_restart(App& app, std::optional<std::vector<graphics::GraphicsBackend>> order);

// Whether the relaunch still waits: some tab is busy and fewer than five
// whole seconds have passed since the request (a clock gone backwards
// counts as none).
[[nodiscard]] bool relaunch_waits(
    const App& app, std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now);

// The documents handed over: a copy entry for each modified document (a
// file entry when its copy fails and it has a path), a file entry for each
// saved one with a path, then the documents still waiting to open.
[[nodiscard]] graphics::RelaunchRequest relaunch_hand_over(
    App& app, const std::optional<std::filesystem::path>& recovery_folder);

// Once a pass, after the background work.
void run_graphics_step(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
