// Labels that head a group of controls, and the look of the menus that open
// from the menu bar.
#pragma once

#include <string_view>

namespace quorvane::app::ui {
class Response;
class Ui;
struct Style;
} // namespace quorvane::app::ui

namespace quorvane::app::widgets {

// The vertical gap left under a heading label.
inline constexpr float heading_label_gap = 4.0f;

// The label followed by a gap of 4 pt, whatever the area's item spacing.
ui::Response add_heading_label(std::string_view text, ui::Ui& ui);

// The menu bar's menus: no outlines on resting, hovered, pressed or open
// widgets, a transparent resting fill, buttons padded 9 x 3.
void menu_bar_menu_style(ui::Style& style);

} // namespace quorvane::app::widgets
