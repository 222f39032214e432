// Scroll areas: a viewport onto content that may be larger, scrolled by the
// wheel, by dragging the (floating) bars and by scroll-to-rectangle requests
// of the content (Ui::scroll_to_rect, Response::scroll_to_me). The offset is
// kept under the area's id.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <cstddef>
#include <optional>

namespace quorvane::app::ui {

class Ui;

struct ScrollAreaOutput {
    Id id{};
    Vec2 offset{}; // of the content's top-left from the viewport's
    Vec2 content_size{};
    Rect inner_rect{}; // the viewport on screen
};

struct ScrollArea {
    Id id{};
    bool vertical = true;
    bool horizontal = false;
    std::optional<float> max_height{};
    std::optional<float> max_width{};
    float min_scrolled_height = 64.0f;
    float min_scrolled_width = 64.0f;
    // Shrink the viewport to content smaller than the room there is.
    bool auto_shrink_x = true;
    bool auto_shrink_y = true;
    // Forces the offset (per axis, when set) in this pass.
    std::optional<float> scroll_offset_x{};
    std::optional<float> scroll_offset_y{};
    bool animated = true;
    bool stick_to_bottom = false;

    ScrollAreaOutput show(Ui& ui, FunctionRef<void(Ui&)> content) const;
    // The content gets the visible part of the content space.
    ScrollAreaOutput show_viewport(Ui& ui, FunctionRef<void(Ui&, Rect)> content) const;
    // Only the visible rows of `total_rows` rows of `row_height` are laid
    // out: the content gets the first visible row and one past the last.
    ScrollAreaOutput show_rows(
        Ui& ui,
        float row_height,
        std::size_t total_rows,
        FunctionRef<void(Ui&, std::size_t, std::size_t)> content) const;
};

// The offset that brings `target` into the viewport (both in content
// coordinates on one axis): aligned as asked, or the least move that shows
// it whole (its start when it is larger than the viewport).
[[nodiscard]] float scroll_offset_for(
    float offset, float viewport, float target_min, float target_max, std::optional<Align> align);

} // namespace quorvane::app::ui
