// The state of the pan and zoom gestures that the App keeps between frames.
#pragma once

#include "app/src/ui/types.hpp"

#include <cstdint>

namespace quorvane::app::app::hand {

inline constexpr std::uint8_t no_pan_button = 255;

// Kept in the App between frames. The two key flags belong to the frame
// update, which sets them from the keyboard; the rest to the gestures.
struct HandGestureState {
    bool pan_key_held = false;
    bool pan_key_moved_view = false;
    bool zoom_key_held = false;
    std::uint8_t pan_button = no_pan_button; // 0 primary, 2 middle
    std::uint32_t pan_dragging = 0;
    ui::Vec2 pan_last_pos{};
    bool pan_simple_drag = false;
    // This frame's answer for the document area.
    bool pointer_taken = false;
};

} // namespace quorvane::app::app::hand
