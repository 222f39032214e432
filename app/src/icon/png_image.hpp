// PNG images compiled into the program, decoded to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::app::icon {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba{};
};

// None when the bytes are not a PNG image.
std::optional<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> bytes);

} // namespace quorvane::app::icon
