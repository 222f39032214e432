// The selection on the pages as the window draws them: the page widget that
// takes the pointer's gestures, the painting of search hits, the selection
// and the selected object, and the per-frame end of a drag across pages.
#pragma once

#include "app/src/search/text_search.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/response.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Painter;
} // namespace quorvane::app::ui

namespace quorvane::app::text_selection {

// The screen positions of this frame's pointer presses, in event order.
[[nodiscard]] std::vector<ui::Vec2> pointer_presses_this_frame(const ui::Context& ctx);

// One drawn page: takes its gestures when `interactive`, then paints. The
// painter is the page's (its layer and clip).
// Publishes the page's text lines for screen readers while a client listens.
// Reduced; left out:
// - press times from the pointer events' own clock (the frame's input time is used);
// - layers with a transform (the layer scale is taken as 1).
ui::Response show_page_text_selection(
    TextSelectionState& state,
    ui::Painter& painter,
    std::uint64_t page,
    ui::Rect page_rect,
    const search::TextSearch* search,
    float page_width,
    float page_height,
    bool interactive);

// The end of the frame's selection drag, after every page was drawn.
void update_drag_selection(TextSelectionState& state, ui::Context& ctx);

} // namespace quorvane::app::text_selection
