// What lies over each page the page view draws: the page view calls back
// right after painting a page, and this draws and handles the page's
// overlays (search hits and the text selection) and records the page among
// those drawn in the frame, for the layers that act on the drawn pages
// after the page view. Interface thread only; keeps nothing between calls.
#pragma once

#include "app/src/app/form_filling/widget_overlay.hpp"
#include "app/src/document_area/document_view.hpp"
#include "app/src/search/text_search.hpp"
#include "app/src/text_selection/selection_state.hpp"
#include "app/src/viewer/page_layout.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Painter;
}

namespace quorvane::app::document_area {

// Prepared once a frame by the document area and shared by the calls of
// that frame.
struct PageInteractionCaptures {
    const std::vector<viewer::PageExtent>& page_sizes; // points, unturned
    text_selection::TextSelectionState& selection;
    const search::TextSearch* search = nullptr;
    // The text selection may take the pointer: no hand tool holds it, the
    // mode selects text.
    bool selection_may_react = true;
    // The window's temporary pan or zoom gesture holds the pointer.
    bool pan = false;
    std::vector<DrawnPage>& pages_drawn; // out, in drawing order
    // The form's widgets, while the form is being filled.
    app::form_filling::WidgetOverlay* form_widgets = nullptr;
};

// The overlays of one drawn page, at `page_rect` on the screen.
void page_interaction_actions(
    PageInteractionCaptures& captures, ui::Painter& painter, std::uint64_t page, ui::Rect page_rect);

} // namespace quorvane::app::document_area
