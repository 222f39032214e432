#include "app/src/ui/gfx/backend.hpp"

#include "app/src/ui/galley.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace quorvane::app::ui::gfx {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The text without the Unicode white space at its ends, ASCII letters lowered.
std::string lower_trimmed(std::string_view text) {
    std::u32string points;
    for (std::size_t pos = 0; pos < text.size();) {
        points.push_back(next_code_point(text, pos));
    }
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && is_white_space(points[begin])) {
        ++begin;
    }
    while (end > begin && is_white_space(points[end - 1])) {
        --end;
    }
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = points[i];
        append_utf8(out, (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c);
    }
    return out;
}

} // namespace

std::optional<BackendKind> parse_backend_word(std::string_view text) {
    const std::string w = lower_trimmed(text);
    if (w == "auto") {
        return BackendKind::Auto;
    }
    if (w == "dx12" || w == "d3d12") {
        return BackendKind::Dx12;
    }
    if (w == "metal" || w == "mtl") {
        return BackendKind::Metal;
    }
    if (w == "vulkan" || w == "vk") {
        return BackendKind::Vulkan;
    }
    if (w == "gl" || w == "gles" || w == "opengl") {
        return BackendKind::Gl;
    }
    if (w == "logiciel" || w == "software") {
        return BackendKind::Logiciel;
    }
    return std::nullopt;
}

std::string_view backend_word(BackendKind kind) {
    switch (kind) {
    case BackendKind::Auto:
        return "auto";
    case BackendKind::Dx12:
        return "dx12";
    case BackendKind::Metal:
        return "metal";
    case BackendKind::Vulkan:
        return "vulkan";
    case BackendKind::Gl:
        return "gl";
    case BackendKind::Logiciel:
        return "logiciel";
    }
    return "auto";
}

std::optional<BackendKind> backend_from_environment() {
    const char* value = std::getenv(std::string(backend_variable).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return parse_backend_word(value);
}

DeviceType device_type_of_renderer(std::string_view renderer) {
    std::string r(renderer);
    std::ranges::transform(r, r.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    for (const std::string_view soft :
         {"llvmpipe", "softpipe", "swrast", "lavapipe", "software rasterizer"}) {
        if (r.find(soft) != std::string::npos) {
            return DeviceType::Cpu;
        }
    }
    if (r.find("virgl") != std::string::npos || r.find("svga3d") != std::string::npos ||
        r.find("virtio") != std::string::npos) {
        return DeviceType::VirtualGpu;
    }
    return DeviceType::Other;
}

void RenderState::set_device_lost_callback(
    std::function<void(DeviceLostReason, std::string)> callback) {
    device_lost_ = std::move(callback);
}

void RenderState::set_uncaptured_error_handler(std::function<void(std::string)> handler) {
    error_handler_ = std::move(handler);
}

void RenderState::report_device_lost(DeviceLostReason reason, std::string message) const {
    if (device_lost_) {
        device_lost_(reason, std::move(message));
    }
}

void RenderState::report_error(std::string message) const {
    if (error_handler_) {
        error_handler_(std::move(message));
    }
}

} // namespace quorvane::app::ui::gfx
