// Icons of the icon font and the keyboard focus ring of the application's
// controls.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/types.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Painter;
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// The icon font's two families: outline glyphs and filled glyphs.
inline constexpr std::string_view icon_family = "phosphor";
inline constexpr std::string_view icon_family_filled = "phosphor-fill";

// Paints one glyph (a one-character text) centred on `center` at `size`
// points; returns the rectangle it occupies.
ui::Rect paint_icon_glyph(
    ui::Painter& painter,
    std::string_view glyph,
    bool filled,
    ui::Color32 color,
    ui::Vec2 center,
    float size);

// After a focusable control's content: notes the focused widget and, while
// keyboard navigation shows rings, draws a 2-pt accent ring 1 pt outside it.
void paint_keyboard_focus_ring(ui::Ui& ui, const ui::Response& response, float corner_radius);

} // namespace quorvane::app::widgets
