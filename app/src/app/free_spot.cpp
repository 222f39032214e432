#include "app/src/app/free_spot.hpp"

#include <algorithm>

namespace quorvane::app::app {
namespace {

bool inside_inclusive(ui::Rect area, ui::Vec2 p) {
    return p.x >= area.min.x && p.x <= area.max.x && p.y >= area.min.y && p.y <= area.max.y;
}

// Touching edges count as overlap.
bool touches_or_overlaps(ui::Rect a, ui::Rect b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Gap between two boxes on one axis; negative when they overlap there.
float axis_gap(float a_min, float a_max, float b_min, float b_max) {
    return std::max(b_min - a_max, a_min - b_max);
}

bool fits(
    ui::Vec2 at,
    ui::Rect area,
    ui::Vec2 element_size,
    ui::Rect avoid,
    ui::Vec2 avoid_size,
    ui::Rect target,
    ui::Vec2 target_size) {
    const ui::Rect inner = area.shrink(free_spot_margin);
    const ui::Rect element = ui::Rect::from_min_size(at, element_size);
    if (!inside_inclusive(inner, element.min) || !inside_inclusive(inner, element.max)) {
        return false;
    }
    if (touches_or_overlaps(ui::Rect::from_min_size(at, avoid_size), avoid)) {
        return false;
    }
    const ui::Rect near = ui::Rect::from_min_size(at, target_size);
    return axis_gap(near.min.x, near.max.x, target.min.x, target.max.x) <= free_spot_reach &&
           axis_gap(near.min.y, near.max.y, target.min.y, target.max.y) <= free_spot_reach;
}

} // namespace

std::optional<ui::Vec2> find_free_spot(
    const std::function<std::optional<ui::Vec2>()>& next_candidate,
    ui::Rect area,
    ui::Vec2 element_size,
    ui::Rect avoid,
    ui::Vec2 avoid_size,
    ui::Rect target,
    ui::Vec2 target_size) {
    while (auto candidate = next_candidate()) {
        if (fits(*candidate, area, element_size, avoid, avoid_size, target, target_size)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace quorvane::app::app
