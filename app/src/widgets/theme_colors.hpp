// The colours the application's controls share, light and dark, and the
// theme in effect for a context.
#pragma once

#include "app/src/ui/color.hpp"

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::widgets {

// Two values of a colour: the light theme's and the dark theme's.
struct ThemedColor {
    ui::Color32 light{};
    ui::Color32 dark{};
};

// True when the context's theme in effect (the user's choice, else the
// system's, else the toolkit's fallback) is the dark one.
[[nodiscard]] bool dark_theme(const ui::Context& ctx);
[[nodiscard]] ui::Color32 pick(const ui::Context& ctx, ThemedColor color);
[[nodiscard]] constexpr ui::Color32 pick(bool dark, ThemedColor color) {
    return dark ? color.dark : color.light;
}

namespace colors {
using ui::Color32;
inline constexpr ThemedColor background{Color32::hex(0xf5f6f8), Color32::hex(0x1b1d21)};
// Behind the pages of a document.
inline constexpr ThemedColor page_area{Color32::hex(0xdde1e6), Color32::hex(0x15171a)};
inline constexpr ThemedColor surface{Color32::hex(0xffffff), Color32::hex(0x24272c)};
inline constexpr ThemedColor strong_text{Color32::hex(0x1b1f24), Color32::hex(0xe6e8eb)};
inline constexpr ThemedColor secondary_text{Color32::hex(0x5b6470), Color32::hex(0x9aa3ae)};
inline constexpr ThemedColor disabled_text{Color32::hex(0x7a828c), Color32::hex(0x777f8a)};
inline constexpr ThemedColor border{Color32::hex(0xd9dde3), Color32::hex(0x353a41)};
inline constexpr ThemedColor input_border{Color32::hex(0x838b95), Color32::hex(0x707885)};
inline constexpr ThemedColor accent{Color32::hex(0x2f5fd0), Color32::hex(0x7aa2ff)};
inline constexpr ThemedColor accent_tint{
    Color32::premultiplied(8, 15, 33, 41), Color32::premultiplied(27, 36, 56, 56)};
inline constexpr ThemedColor error{Color32::hex(0xc62828), Color32::hex(0xff6b6b)};
inline constexpr ThemedColor success{Color32::hex(0x16744a), Color32::hex(0x4cc38a)};
inline constexpr ThemedColor warning{Color32::hex(0xb26b00), Color32::hex(0xe0a030)};
inline constexpr ThemedColor hover_overlay{
    Color32::premultiplied(2, 2, 2, 15), Color32::premultiplied(14, 14, 14, 15)};
inline constexpr ThemedColor pressed_overlay{
    Color32::premultiplied(3, 3, 4, 26), Color32::premultiplied(23, 24, 24, 26)};
} // namespace colors

// a·p + b·q per channel in single precision, rounded half away from zero,
// clamped to 0..255; opaque.
[[nodiscard]] ui::Color32 mix_colors(float a, ui::Color32 p, float b, ui::Color32 q);

} // namespace quorvane::app::widgets
