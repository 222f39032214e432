// The two sides of the window around the document area, laid out once a
// pass after the status bar's place: the side rail on the left and the one
// right-hand panel that the work mode, the task panel and the inspector
// call for. A window narrower than 900 points gives a task panel the rail's
// place, and closes it once a text recognition has finished; the inspector
// opens by itself when the selection turns to something it can show.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

inline constexpr float narrow_side_panels_width = 900.0f;

void show_side_panels(App& app, ui::Context& ctx);

// Draws the right-hand panel numbered as right_panel_kind numbers it.
void show_right_panel(App& app, ui::Context& ctx, std::uint8_t kind);

} // namespace quorvane::app::app
