// PNG files made in the tests from RGBA pixels, through stb_image_write.
#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

namespace quorvane::testing {

// A PNG of `width` × `height` pixels, 8-bit RGBA rows top to bottom.
inline std::vector<std::uint8_t> png_of(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

} // namespace quorvane::testing
