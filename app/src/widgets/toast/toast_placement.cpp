#include "app/src/widgets/toast/toast_placement.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::widgets {

ToastPlacement place_toast_stack(ui::Rect content, float natural, std::optional<ToastBand> band) {
    const float x0 = content.min.x;
    const float x1 = content.max.x;
    const float center = (x0 + x1) / 2.0f;
    const float w_max = std::min(x1 - x0 - 2.0f * toast_window_margin, toast_stack_max_width);
    ToastPlacement out{.center_x = center, .width = w_max, .on_band = false};
    if (!band) {
        return out;
    }
    const float half = (std::isnan(w_max) ? natural : std::min(w_max, natural)) / 2.0f;
    if (center - half >= band->left + toast_window_margin && center + half <= band->right - toast_window_margin) {
        return out;
    }
    const float b = band->right - band->left;
    const float m = b - 32.0f >= 240.0f ? 32.0f : 8.0f;
    const float w = std::min(w_max, std::clamp(b - m, 100.0f, toast_stack_max_width));
    const float lo = x0 + toast_window_margin + w / 2.0f;
    const float hi = x1 - toast_window_margin - w / 2.0f;
    // w never exceeds the window less its margins, so lo <= hi.
    out.center_x = std::max(lo, std::min((band->left + band->right) / 2.0f, hi));
    out.width = w;
    out.on_band = true;
    return out;
}

float toast_stack_lift(
    ui::Rect content, float center_x, float half_width, float half_height, std::span<const ui::Rect> obstacles) {
    const float bottom = content.max.y - toast_stack_bottom;
    const float top = bottom - 2.0f * half_height;
    const float left = center_x - half_width;
    const float right = center_x + half_width;
    const float limit = content.height() / 2.0f;
    float lift = 0.0f;
    for (std::size_t round = 0; round <= obstacles.size(); ++round) {
        std::optional<float> highest;
        for (const ui::Rect& o : obstacles) {
            const bool meets = bottom - lift >= o.min.y && right >= o.min.x && left <= o.max.x &&
                               top - lift <= o.max.y;
            if (meets && (!highest || o.min.y < *highest)) {
                highest = o.min.y;
            }
        }
        if (!highest) {
            break;
        }
        lift = bottom - *highest + toast_lift_clearance;
        if (lift > limit) {
            return 0.0f;
        }
    }
    return lift;
}

std::uint64_t toast_signature(std::span<const std::uint64_t> ids) {
    // FNV-1a over each id as 8 little-endian bytes.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint64_t id : ids) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (id >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

} // namespace quorvane::app::widgets
