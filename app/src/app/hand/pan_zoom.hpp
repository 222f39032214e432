// Pan and zoom gestures over the document, whatever the tool: a drag with
// the middle button pans in every mode; a drag with the primary button pans
// while the temporary pan key is held, and in the simple interface also in
// the edit, annotate, form and protect modes; while the temporary zoom key
// is held, each primary click zooms in by 1.25 around it (out by 0.8 with
// Alt). Also decides whether the pointer belongs to such a gesture in this
// frame, so that the document area does not take the same input.
#pragma once

#include "app/src/app/hand/hand_state.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::hand {

// What one frame of gestures reads besides the events.
struct GestureInputs {
    std::uint8_t mode = 0; // AppMode
    bool simple_interface = false;
    // None: no gesture this frame (no page, or a page drag of the grid).
    std::optional<ui::Rect> gesture_rect{};
    // Whether a press at a point reaches the page (no window, menu or pop-up
    // over it); every press does when absent.
    std::function<bool(ui::Vec2)> press_reaches_page{};
    bool alt_down = false; // the input's current modifiers
    bool primary_down = false;
    bool middle_down = false;
};

struct ZoomClick {
    ui::Vec2 pos{};
    bool alt = false;
};

struct GestureOutcome {
    ui::Vec2 delta{};
    std::vector<ZoomClick> zoom_clicks{};
    bool pointer_taken = false;
};

// Whether a primary drag pans by itself in `mode` (simple interface only):
// the edit, annotate, form and protect modes.
[[nodiscard]] bool primary_drag_pans(std::uint8_t mode, bool simple_interface);

// One frame of the gesture state machine over the frame's events, in order.
[[nodiscard]] GestureOutcome
run_gestures(HandGestureState& state, const GestureInputs& inputs, std::span<const ui::Event> events);

// The zoom after one zoom click: × 0.8 with Alt, else × 1.25.
[[nodiscard]] float zoom_after_click(float zoom, bool alt);

// Sets and clears the temporary key flags: the space bar held alone pans,
// held with Ctrl zooms, while no control holds the keyboard focus.
void update_temporary_keys(App& app, ui::Context& ctx);

// Runs the gestures of the frame on the active tab (before the document
// area): applies the zoom clicks and the pan, and stores pointer_taken.
void run_hand_gestures(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::hand
