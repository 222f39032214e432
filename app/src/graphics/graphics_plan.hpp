// Which graphics back-end this process tries, decided before the window
// opens from three sources: the memory file "moteur-graphique.txt" in the
// data folder (the user's choice and the back-end that last worked), the
// graphics layer's variable QUORVANE_GRAPHICS_BACKEND at a start by the user,
// and, in a process the program relaunched after a graphics failure, the
// relaunch state carried in QUORVANE_RELANCE.
#pragma once

#include "app/src/ui/gfx/backend.hpp"
#include "core/src/error/core_error.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::app::graphics {

using GraphicsBackend = ui::gfx::BackendKind;

inline constexpr std::string_view graphics_memory_file_name = "moteur-graphique.txt";

enum class LaunchReason : std::uint8_t {
    Launch = 0,
    StartupFailure = 1,
    DeviceLost = 2,
    Restart = 3
};

// "lancement", "demarrage", "perte", "redemarrage".
std::string_view launch_reason_word(LaunchReason reason);
// "Launch", "StartupFailure", "DeviceLost", "Restart".
std::string_view launch_reason_name(LaunchReason reason);

// The content of the memory file.
struct GraphicsChoice {
    GraphicsBackend choice = GraphicsBackend::Auto;
    std::optional<GraphicsBackend> retained{}; // never Auto
    friend bool operator==(const GraphicsChoice&, const GraphicsChoice&) = default;
};

struct RelaunchState {
    std::vector<GraphicsBackend> tried{};
    std::vector<std::pair<GraphicsBackend, std::string>> failures{};
    std::uint64_t launched_at = 0; // µs since the Unix epoch, first process of the chain
    std::uint32_t losses = 0;
    std::uint32_t generation = 0;
    LaunchReason reason = LaunchReason::Launch;
    GraphicsBackend backend = GraphicsBackend::Auto;
    friend bool operator==(const RelaunchState&, const RelaunchState&) = default;
};

struct GpuSimulation {
    std::vector<GraphicsBackend> fail_on{};
    std::vector<GraphicsBackend> lose_on{};
    friend bool operator==(const GpuSimulation&, const GpuSimulation&) = default;
};

// The name shown to the user: "Direct3D 12", "Metal", "Vulkan", "OpenGL",
// or the interface language's words for the automatic and software choices.
std::string backend_display_name(GraphicsBackend backend);

// This platform offers Auto, Vulkan, Gl and Logiciel; its fallback order is
// Auto, Gl, Logiciel.
bool offered_on_this_platform(GraphicsBackend backend);

GraphicsChoice parse_graphics_memory(std::string_view text);
std::string format_graphics_memory(const GraphicsChoice& choice);
// The memory file of `data_folder`; the defaults on any failure, silently.
GraphicsChoice read_graphics_memory(const std::optional<std::filesystem::path>& data_folder);
// Creates the file's folder and replaces the file atomically.
std::expected<void, core::error::CoreError>
write_graphics_memory(const GraphicsChoice& choice, const std::filesystem::path& path);

std::vector<GraphicsBackend> plan_backend_order(
    GraphicsBackend choice,
    std::optional<GraphicsBackend> retained,
    std::optional<GraphicsBackend> override_backend);

std::string format_relaunch_state(const RelaunchState& state);
// `now_us` stands in for a missing "lance".
std::optional<RelaunchState> parse_relaunch_state(std::string_view text, std::uint64_t now_us);

GpuSimulation parse_gpu_simulation(std::string_view text);

// What start-up decided.
struct GraphicsStartup {
    std::vector<GraphicsBackend> order{};
    RelaunchState state{};
    GpuSimulation simulation{};
    std::optional<std::filesystem::path> memory_path{};
    std::optional<std::string> relaunch_documents{};
    GraphicsChoice memory{};
    std::optional<GraphicsBackend> override_backend{};
};

// Reads an environment variable (none when unset).
using EnvironmentLookup = std::optional<std::string> (*)(const char*);

// The start-up decision: memory file, QUORVANE_RELANCE or the graphics
// layer's variable, QUORVANE_GPU_SIMULATION, QUORVANE_RELANCE_DOCUMENTS; logs
// "moteur graphique demandé : {} (essai {}, réglages lus en {} µs)".
GraphicsStartup decide_graphics_startup(
    const std::optional<std::filesystem::path>& data_folder, EnvironmentLookup environment);

// The request the window is made with for this attempt.
ui::gfx::BackendRequest backend_request(const GraphicsStartup& startup);

} // namespace quorvane::app::graphics
