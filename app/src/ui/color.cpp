#include "app/src/ui/color.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Color32 Color32::from_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (a == 255) {
        return {r, g, b, a};
    }
    const float f = static_cast<float>(a) / 255.0f;
    return {to_byte(r * f), to_byte(g * f), to_byte(b * f), a};
}

Color32 Color32::gamma_multiply(float factor) const {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    if (f >= 1.0f) {
        return *this;
    }
    return {to_byte(r * f), to_byte(g * f), to_byte(b * f), to_byte(a * f)};
}

std::array<std::uint8_t, 4> Color32::to_unmultiplied() const {
    if (a == 255) {
        return {r, g, b, a};
    }
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    const float f = 255.0f / static_cast<float>(a);
    return {to_byte(r * f), to_byte(g * f), to_byte(b * f), a};
}

std::uint32_t to_backend_color(Color32 c, float opacity) {
    const auto s = c.gamma_multiply(opacity).to_unmultiplied();
    return static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8) |
           (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[3]) << 24);
}

Color32 lerp(Color32 a, Color32 b, float t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return to_byte(static_cast<float>(x) * (1.0f - t) + static_cast<float>(y) * t);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace quorvane::app::ui
