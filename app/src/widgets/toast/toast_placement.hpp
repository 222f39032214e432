// Where the toast stack goes: centred at the bottom of the window, moved
// onto the document view when side panels would put it over them, and
// lifted above small floating controls that it would cover.
#pragma once

#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::app::widgets {

inline constexpr float toast_stack_max_width = 560.0f;
inline constexpr float toast_window_margin = 16.0f;
inline constexpr float toast_stack_bottom = 48.0f;
inline constexpr float toast_gap = 8.0f;
inline constexpr float toast_lift_clearance = 8.0f;
inline constexpr float toast_default_half_height = 22.0f;

// The document view's horizontal extent, when the stack may move onto it.
struct ToastBand {
    float left = 0.0f;
    float right = 0.0f;
};

struct ToastPlacement {
    float center_x = 0.0f;
    float width = 0.0f;
    bool on_band = false;
    friend bool operator==(const ToastPlacement&, const ToastPlacement&) = default;
};

// The stack's centre and width in the window `content`, for a stack whose
// natural width is `natural`: centred on the window at the widest allowed,
// unless a band is given and a centred stack would not fit inside it.
[[nodiscard]] ToastPlacement
place_toast_stack(ui::Rect content, float natural, std::optional<ToastBand> band);

// How far the stack rises above its normal place so that it covers none of
// `obstacles`; 0 when rising would take it above half the window.
// `half_width` and `half_height` are those of the stack box.
[[nodiscard]] float toast_stack_lift(
    ui::Rect content, float center_x, float half_width, float half_height, std::span<const ui::Rect> obstacles);

// A stable 64-bit hash of the visible toasts' ids, in order.
[[nodiscard]] std::uint64_t toast_signature(std::span<const std::uint64_t> ids);

} // namespace quorvane::app::widgets
