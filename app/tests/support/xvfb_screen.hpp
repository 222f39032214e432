// The screen of an Xvfb started with "-fbdir DIR": the server keeps its
// framebuffer in DIR/Xvfb_screen0 as an X window dump, which tests read to
// see exactly what a window shows. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace quorvane::testing {

struct ScreenImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb{}; // width × height × 3

    [[nodiscard]] std::array<int, 3> at(std::uint32_t x, std::uint32_t y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The dump's 32-bit pixels (blue, green, red, unused in memory) as RGB;
// none when the file is missing or not a 32-bit dump.
inline std::optional<ScreenImage> read_xvfb_screen(const std::filesystem::path& dump) {
    std::ifstream in(dump, std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
    const auto field = [&](std::size_t i) -> std::uint32_t {
        const std::size_t o = i * 4;
        return (std::uint32_t{d[o]} << 24) | (std::uint32_t{d[o + 1]} << 16) |
               (std::uint32_t{d[o + 2]} << 8) | d[o + 3];
    };
    if (d.size() < 100) {
        return std::nullopt;
    }
    const std::uint32_t header = field(0);
    ScreenImage image;
    image.width = field(4);
    image.height = field(5);
    const std::uint32_t bits_per_pixel = field(11);
    const std::uint32_t bytes_per_line = field(12);
    const std::uint32_t colours = field(19);
    const std::size_t start = header + std::size_t{colours} * 12;
    if (bits_per_pixel != 32 || d.size() < start + std::size_t{bytes_per_line} * image.height) {
        return std::nullopt;
    }
    image.rgb.resize(std::size_t{image.width} * image.height * 3);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::size_t s = start + std::size_t{y} * bytes_per_line + std::size_t{x} * 4;
            const std::size_t t = (std::size_t{y} * image.width + x) * 3;
            image.rgb[t] = d[s + 2];
            image.rgb[t + 1] = d[s + 1];
            image.rgb[t + 2] = d[s];
        }
    }
    return image;
}

} // namespace quorvane::testing
