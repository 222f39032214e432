// The graphics back-end: which one a run asks for (the variable
// QUORVANE_GRAPHICS_BACKEND or the application's choice), what the adapter
// is, and the device-loss and error callbacks. OpenGL 3 is the one back-end
// built; Vulkan, Direct3D 12 and Metal are words of the settings only and are
// reported unavailable before any window is made.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui::gfx {

inline constexpr std::string_view backend_variable = "QUORVANE_GRAPHICS_BACKEND";

enum class BackendKind : std::uint8_t { Auto, Dx12, Metal, Vulkan, Gl, Logiciel };

// "auto"; "dx12"/"d3d12"; "metal"/"mtl"; "vulkan"/"vk"; "gl"/"gles"/"opengl";
// "logiciel"/"software": white space around ignored, ASCII case ignored.
[[nodiscard]] std::optional<BackendKind> parse_backend_word(std::string_view text);
// The word written for a kind ("auto", "dx12", "metal", "vulkan", "gl", "logiciel").
[[nodiscard]] std::string_view backend_word(BackendKind kind);
// The kind named by QUORVANE_GRAPHICS_BACKEND, none when unset or unknown.
[[nodiscard]] std::optional<BackendKind> backend_from_environment();

struct BackendRequest {
    BackendKind kind = BackendKind::Auto;
    // Fails the start on purpose ("échec simulé du moteur {word}"), for the
    // relaunch logic's tests.
    bool simulate_failure = false;
};

enum class Api : std::uint8_t { Vulkan, Gl, Other };
enum class DeviceType : std::uint8_t { Other, IntegratedGpu, DiscreteGpu, VirtualGpu, Cpu };

struct AdapterInfo {
    Api api = Api::Gl;
    std::string name{}; // GL_RENDERER
    DeviceType device_type = DeviceType::Other;
    std::string driver{};      // GL_VENDOR
    std::string driver_info{}; // GL_VERSION
};

// The device type a renderer name suggests: software rasterisers are Cpu.
[[nodiscard]] DeviceType device_type_of_renderer(std::string_view renderer);

enum class DeviceLostReason : std::uint8_t { Unknown, Destroyed };

// What the window's GPU state tells the application. The callbacks run on
// the interface thread.
class RenderState {
public:
    RenderState() = default;
    RenderState(AdapterInfo adapter, std::uint32_t max_side, bool robust)
        : adapter_(std::move(adapter))
        , max_texture_side_(max_side)
        , robust_(robust) {}
    RenderState(const RenderState&) = delete;
    RenderState& operator=(const RenderState&) = delete;

    [[nodiscard]] const AdapterInfo& adapter() const { return adapter_; }
    [[nodiscard]] std::uint32_t max_texture_side() const { return max_texture_side_; }
    // The context was made with robust access: a lost device is noticed.
    [[nodiscard]] bool detects_device_loss() const { return robust_; }
    void set_device_lost_callback(std::function<void(DeviceLostReason, std::string)> callback);
    void set_uncaptured_error_handler(std::function<void(std::string)> handler);

    // ---- for the runner
    void report_device_lost(DeviceLostReason reason, std::string message) const;
    void report_error(std::string message) const;

private:
    AdapterInfo adapter_{};
    std::uint32_t max_texture_side_ = 0;
    bool robust_ = false;
    std::function<void(DeviceLostReason, std::string)> device_lost_{};
    std::function<void(std::string)> error_handler_{};
};

} // namespace quorvane::app::ui::gfx
