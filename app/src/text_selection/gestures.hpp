// What the pointer does to the selection on one drawn page, and the
// dragging of a selection across pages. The pointer's frame comes in as a
// plain record, so that the rules run the same under the window and in tests.
#pragma once

#include "app/src/search/text_search.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/input.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::text_selection {

struct PagePress {
    ui::Vec2 pos{};
    ui::PointerButton button = ui::PointerButton::Primary;
    double time = 0;
    bool shift = false;
    bool on_layer = true; // on the page widget's layer (not under a popup)
};

// The pointer's frame as the page widget sees it.
struct PagePointerFrame {
    std::vector<PagePress> presses{}; // every press of this frame, in event order
    bool drag_started = false;
    bool dragged = false;
    std::optional<ui::Vec2> press_origin{};
    std::optional<ui::Vec2> interact_pos{};
    std::optional<ui::Vec2> hover_pos{};
    ui::Vec2 drag_delta{};
    float layer_scale = 1;
    bool clicked = false; // primary click or activation
    bool secondary_clicked = false;
    bool shift = false;
};

struct GestureOutcome {
    bool text_cursor = false;
    bool repaint = false;
};

// Multi-click thresholds.
inline constexpr double multi_click_seconds = 0.5;
inline constexpr float multi_click_distance = 6.0f;

// Turns the frame's pointer gestures on one page into selection changes.
GestureOutcome apply_page_gestures(
    TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry, const PagePointerFrame& frame);

// Moves the focus of a dragged selection to the drawn page nearest the
// pointer; ends the drag once no button is held. True when a repaint is due.
bool update_drag_selection(TextSelectionState& state, std::optional<ui::Vec2> pointer, bool any_button_down);

// What one page paints over its image, in order.
struct HighlightShape {
    enum class Kind : std::uint8_t { SearchHit, CurrentHit, CurrentHitOutline, Selection };
    Kind kind = Kind::Selection;
    ui::Rect rect{};
};

[[nodiscard]] std::vector<HighlightShape> page_highlights(
    TextSelectionState& state,
    std::uint64_t page,
    const PageGeometry& geometry,
    const search::TextSearch* search);

// The selected object's outline on the screen when it lies on this page.
[[nodiscard]] std::optional<std::array<ui::Vec2, 4>>
selected_object_outline(const TextSelectionState& state, std::uint64_t page, const PageGeometry& geometry);

} // namespace quorvane::app::text_selection
