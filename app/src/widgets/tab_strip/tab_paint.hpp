// How one document tab looks (background by state, separator, icon or
// spinner, the name fitted to the room, close glyph or unsaved dot), and the
// gradients that soften the row where scrolling cuts it.
#pragma once

#include "app/src/ui/color.hpp"
#include "app/src/ui/fonts.hpp"
#include "app/src/ui/types.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Painter;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

struct TabEntry;

struct TabPaintParams {
    ui::Rect rect{}; // x, top, x + w, bottom; tabs are 28 pt high
    ui::Vec2 close_center{};
    float hover_progress = 0.0f;
    float appear_progress = 1.0f; // applied by the strip as opacity
    bool active = false;
    bool drop_highlight = false;
    bool close_shown = false;
    bool close_hovered = false;
    bool close_on_left = false;
};

void paint_tab(
    ui::Ui& ui,
    ui::Painter& painter,
    const TabEntry& entry,
    const TabPaintParams& params,
    bool no_separator,
    bool is_active);

// A horizontal gradient over `rect`: `color` on one side, transparent on
// the other.
void paint_edge_fade(ui::Painter& painter, ui::Rect rect, ui::Color32 color, bool opaque_on_left);

// The text laid out on one unwrapped row is at most `max_width` wide.
[[nodiscard]] bool text_fits_width(
    ui::Ui& ui, std::string_view text, const ui::FontId& font, ui::Color32 color, float max_width);

// The first floor(k/3) characters, "…", and the last k − floor(k/3) ones
// (k < count of characters).
[[nodiscard]] std::string shorten_middle(std::u32string_view chars, std::size_t keep);

// The name as shown in `width`: whole when it fits, else the longest
// middle-shortened form that fits (found by binary search).
[[nodiscard]] std::string fit_tab_name(
    ui::Ui& ui, std::string_view name, const ui::FontId& font, ui::Color32 color, float width);

} // namespace quorvane::app::widgets
