// The first free spot for a floating element among candidate positions: it
// must lie inside the area (with a margin), keep clear of one rectangle and
// stay near another.
#pragma once

#include "app/src/ui/types.hpp"

#include <functional>
#include <optional>

namespace quorvane::app::app {

// Margin kept inside the area on every side, and the largest distance to the
// target rectangle on each axis, in points.
inline constexpr float free_spot_margin = 7.5f;
inline constexpr float free_spot_reach = 96.0f;

// Takes candidates (top-left corners) from `next_candidate` until one fits or
// the sequence ends (none): the element's box lies inside `area` shrunk by the
// margin; a box of `avoid_size` there does not touch or overlap `avoid`; a box
// of `target_size` there is at most the reach away from `target` on each axis.
std::optional<ui::Vec2> find_free_spot(
    const std::function<std::optional<ui::Vec2>()>& next_candidate,
    ui::Rect area,
    ui::Vec2 element_size,
    ui::Rect avoid,
    ui::Vec2 avoid_size,
    ui::Rect target,
    ui::Vec2 target_size);

} // namespace quorvane::app::app
