// What a tab keeps for its page view between frames.
#pragma once

#include "app/src/viewer/page_layout.hpp"
#include "app/src/viewer/page_view.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::document_area {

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
};

} // namespace quorvane::app::document_area
