// The record that ties graphics failures to the relaunch: the graphics
// layer's error and device-lost callbacks write the first loss reason into
// it, the frame reads it and closes the window, and the program entry reads
// everything once the window has gone. Every slot has its own lock; none is
// held while another is taken.
#pragma once

#include "app/src/graphics/graphics_plan.hpp"
#include "app/src/ui/repaint.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::graphics {

// One document handed to the relaunched process.
struct RelaunchDocument {
    enum class Kind : std::uint8_t { File, Copy };
    Kind kind = Kind::File;
    std::filesystem::path path{};                         // the file, or the recovery copy
    std::optional<std::filesystem::path> original_path{}; // copies only
    std::uint64_t number = 0;
    friend bool operator==(const RelaunchDocument&, const RelaunchDocument&) = default;
};

struct RelaunchRequest {
    std::vector<RelaunchDocument> documents{};
    std::size_t active = 0;
    std::optional<std::vector<GraphicsBackend>> restart_backends{};
};

struct GraphicsWatch {
    mutable std::mutex relaunch_request_mutex{};
    std::optional<RelaunchRequest> relaunch_request{};
    mutable std::mutex loss_reason_mutex{};
    std::optional<std::string> loss_reason{};
    mutable std::mutex adapter_mutex{};
    std::optional<std::pair<GraphicsBackend, std::string>> adapter{};
    mutable std::mutex pending_store_mutex{};
    std::optional<GraphicsChoice> pending_store{};
    mutable std::mutex first_frame_action_mutex{};
    std::function<void(std::optional<GraphicsBackend>)> first_frame_action{};
    std::atomic<bool> first_frame_seen{false};
};

// The first reason is kept and logged; later ones are dropped silently.
void record_device_loss(GraphicsWatch& watch, std::string text);
std::optional<std::string> device_loss_reason(const GraphicsWatch& watch);

// "device is lost", "device lost" or "devicelost", ASCII case ignored.
bool is_device_lost_text(std::string_view text);

// A graphics error nobody captured: a lost device is recorded; anything else
// before a loss is a programming fault and raised as one.
void on_graphics_error(GraphicsWatch& watch, const ui::RepaintHandle& repaint, std::string text);

// "Unknown" losses are recorded; "Destroyed" (the program's own) is not.
void on_device_lost(
    GraphicsWatch& watch,
    const ui::RepaintHandle& repaint,
    bool destroyed,
    std::string_view message);

// Registers "veille du moteur graphique": after the first drawn frame, once,
// runs the first-frame action with the adapter's back-end.
void register_first_frame_watch(ui::Context& ctx, std::shared_ptr<GraphicsWatch> watch);

// The thread "perte simulée": 300 ms after the first frame it records
// "perte simulée du périphérique (Device lost)" and wakes the window.
void start_simulated_device_loss(std::shared_ptr<GraphicsWatch> watch, ui::RepaintHandle repaint);

} // namespace quorvane::app::graphics
