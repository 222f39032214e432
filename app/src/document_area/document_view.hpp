// What a tab keeps for its page view between frames.
#pragma once

#include "app/src/viewer/page_layout.hpp"
#include "app/src/viewer/page_view.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::document_area {

// The wheel page flip of the single-page mode: wheel movement gathered at
// the top or bottom edge of the page, and when the last flip happened
// (seconds of the input clock).
struct WheelFlipState {
    float edge_accumulator = 0.0f;
    std::optional<double> last_flip_time{};
};

// A page the page view drew in this frame, for the layers that act on the
// drawn pages after it.
struct DrawnPage {
    ui::Rect rect{};
    std::uint64_t page = 0;
    viewer::PageExtent size{}; // in points, unturned
};

struct DocumentView {
    viewer::PageViewState page_view{};
    // The page sizes of the document the layout was built for.
    std::vector<viewer::PageExtent> page_sizes{};
    std::uint64_t sizes_of_serial = 0;
    bool sizes_known = false;
    // A zoom change waiting for the layout at the new zoom.
    std::optional<viewer::ZoomAnchor> pending_anchor{};
    // The offset that the anchor asked for, given again in the next frame:
    // the scrolling area clamps an offset to the content size it last saw,
    // which is the size before the zoom.
    std::optional<ui::Vec2> anchored_offset{};
    WheelFlipState wheel_flip{};
    // A backward flip shows its page from the bottom once it is laid out.
    bool show_from_bottom = false;
    std::vector<DrawnPage> drawn_pages{};
    // A fit of the whole page asked to centre the shown page's row once the
    // pages are laid out at the fitted zoom.
    bool recentre_after_fit = false;
    // The page shown as current after the last frame.
    std::optional<std::uint64_t> recorded_shown_page{};
};

} // namespace quorvane::app::document_area
