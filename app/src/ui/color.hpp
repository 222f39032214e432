// Colours of the toolkit API. They are premultiplied RGBA bytes, the form in
// which the program's colour tables are written, so those numbers are used as
// they stand; the conversion to the straight alpha the GPU blending expects
// happens once, where shapes are handed to the back-end.
#pragma once

#include <array>
#include <cstdint>

namespace quorvane::app::ui {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    [[nodiscard]] static constexpr Color32 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {r, g, b, 255};
    }
    [[nodiscard]] static constexpr Color32 gray(std::uint8_t v) { return {v, v, v, 255}; }
    [[nodiscard]] static constexpr Color32
    premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return {r, g, b, a};
    }
    // From straight (unmultiplied) channels: each colour channel becomes
    // round(c × a / 255).
    [[nodiscard]] static Color32
    from_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // From 0xRRGGBB, opaque.
    [[nodiscard]] static constexpr Color32 hex(std::uint32_t rgb) {
        return {
            static_cast<std::uint8_t>(rgb >> 16),
            static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb),
            255};
    }
    [[nodiscard]] static constexpr Color32 transparent() { return {0, 0, 0, 0}; }
    [[nodiscard]] static constexpr Color32 white() { return {255, 255, 255, 255}; }
    [[nodiscard]] static constexpr Color32 black() { return {0, 0, 0, 255}; }

    [[nodiscard]] constexpr bool is_opaque() const { return a == 255; }
    [[nodiscard]] constexpr bool is_transparent() const {
        return a == 0 && r == 0 && g == 0 && b == 0;
    }
    // Every channel times `factor` (0..1): the same colour at a lower opacity,
    // which for premultiplied colours scales all four channels alike.
    [[nodiscard]] Color32 gamma_multiply(float factor) const;
    // The straight channels {r, g, b, a}: each colour channel becomes
    // round(c × 255 / a), at most 255; a fully transparent colour gives zeros.
    [[nodiscard]] std::array<std::uint8_t, 4> to_unmultiplied() const;

    friend constexpr bool operator==(Color32, Color32) = default;
};

// The straight-alpha colour packed as the GPU back-end reads it
// (R in the lowest byte), after multiplying the opacity by `opacity` (0..1).
[[nodiscard]] std::uint32_t to_backend_color(Color32 c, float opacity = 1.0f);

// A colour moved `t` (0..1) of the way from `a` to `b`, channel by channel,
// rounded to the nearest integer.
[[nodiscard]] Color32 lerp(Color32 a, Color32 b, float t);

} // namespace quorvane::app::ui
